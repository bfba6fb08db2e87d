#pragma once
// The question asked before a generation whose Results 2 would take long to show in the
// window: save it to a file instead, show it anyway, or do nothing. Tests put their own
// function in place, as with the message box (win/hooks.h).

#include <windows.h>

#include <cstdint>

enum class BigResultsAnswer { SaveToFile, ShowHere, Cancel };

using BigResultsQuestionHandler = BigResultsAnswer (*)(HWND owner, std::uint64_t lines);

// lines: how many lines Results 2 may have.
BigResultsAnswer AskAboutBigResults(HWND owner, std::uint64_t lines);

// Returns the handler it replaces; nullptr restores the real question.
BigResultsQuestionHandler SetBigResultsQuestionHandler(BigResultsQuestionHandler handler) noexcept;
