#pragma once
// The ways the program reaches outside its window: opening a web address through the shell,
// and showing a message box or a question with buttons of its own. Tests put their own
// functions in place, so they can see the address or the message without a browser starting
// or a box waiting for a click.

#include <windows.h>

#include <span>
#include <string_view>

using OpenUrlHandler = void (*)(std::string_view url);
using MessageBoxHandler = int (*)(HWND owner, std::string_view text, std::string_view caption,
                                  UINT type);

// A button of a question whose answers Yes and No cannot say (AskChoice).
struct ChoiceButton {
    int id;
    std::wstring_view label;  // with '&' before its access key
};
enum class ChoiceIcon { Information, Warning };
using ChoiceHandler = int (*)(HWND owner, std::string_view caption, ChoiceIcon icon,
                              std::string_view instruction, std::string_view text,
                              std::span<const ChoiceButton> buttons, int defaultButton);

// Asks the shell to open url with the "open" verb; the outcome is not examined.
void OpenUrl(std::string_view url);
int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);
// A question with buttons of its own, the instruction above the text: the id of the button
// pressed, or IDCANCEL when the question is closed with Escape or its close box.
int AskChoice(HWND owner, std::string_view caption, ChoiceIcon icon, std::string_view instruction,
              std::string_view text, std::span<const ChoiceButton> buttons, int defaultButton);

// Return the handler they replace; nullptr restores the real one.
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler) noexcept;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) noexcept;
ChoiceHandler SetChoiceHandler(ChoiceHandler handler) noexcept;
