#pragma once
// The question asked before a generation whose Results 2 would take long to show in the
// window: save it to a file instead, show it anyway, or do nothing. Tests put their own
// function in place, as with the message box (win/hooks.h).

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>

enum class BigResultsAnswer { SaveToFile, ShowHere, Cancel };

struct BigResults {
    std::uint64_t lines = 0;          // how many lines Results 2 may have
    std::chrono::seconds showing{0};  // how long showing them here may take (showing_time.h)
    // How many Results 1 may have: with patterns chosen it can hold the most.
    std::uint64_t results1Lines = 0;
};

// The question's first sentence: Results 2's lines, and Results 1's when they are more.
std::string BigResultsInstruction(const BigResults& results);

using BigResultsQuestionHandler = BigResultsAnswer (*)(HWND owner, const BigResults& results);

// Save to File is the default: it takes seconds where showing takes minutes.
BigResultsAnswer AskAboutBigResults(HWND owner, const BigResults& results);

// Returns the handler it replaces; nullptr restores the real question.
BigResultsQuestionHandler SetBigResultsQuestionHandler(BigResultsQuestionHandler handler) noexcept;
