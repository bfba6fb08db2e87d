#pragma once
// The program's own words: its name on every message it shows, and the texts of the generic
// window layer's messages.

#include <windows.h>

#include <span>
#include <string_view>

#include "win/hooks.h"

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
// A warning with buttons of its own (AskChoice), under the program's name: the id of the one
// pressed, or IDCANCEL for Escape.
int WarnAndChoose(HWND owner, std::string_view instruction, std::string_view text,
                  std::span<const ChoiceButton> buttons, int defaultButton);
