#pragma once
// The program's own words: its name on every message it shows, and the texts of the generic
// window layer's messages.

#include <windows.h>

#include <string_view>

// The program's name, as the captions of its messages show it.
inline constexpr std::string_view kAppCaption = "Lexiweave";

// Installs the generic layer's texts; the application calls it before its first window.
void UseApplicationTexts();

// The program's message boxes, under its name with an OK button: Warn when something the
// user asked for went wrong, Inform when there is only something to know.
void Warn(HWND owner, std::string_view text);
void Inform(HWND owner, std::string_view text);
// A warning that asks before going on: Yes or No, with No the default so that Enter does
// nothing rash. True for Yes.
bool WarnAndAsk(HWND owner, std::string_view text);
