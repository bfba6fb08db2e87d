#pragma once
// The question asked before a generation whose Results 2 would take long to show in the
// window: save it to a file instead, show it anyway, or do nothing. Tests put their own
// function in place, as with the message box (win/hooks.h).

#include <windows.h>

#include <chrono>
#include <cstdint>

enum class BigResultsAnswer { SaveToFile, ShowHere, Cancel };

struct BigResults {
    std::uint64_t lines = 0;          // how many lines Results 2 may have
    std::chrono::seconds showing{0};  // how long showing them here may take (showing_time.h)
};

using BigResultsQuestionHandler = BigResultsAnswer (*)(HWND owner, const BigResults& results);

// Save to File is the default: it takes seconds where showing takes minutes.
BigResultsAnswer AskAboutBigResults(HWND owner, const BigResults& results);

// Returns the handler it replaces; nullptr restores the real question.
BigResultsQuestionHandler SetBigResultsQuestionHandler(BigResultsQuestionHandler handler) noexcept;
