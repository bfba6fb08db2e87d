#pragma once
// The two ways the program reaches outside its window: opening a web address through the
// shell and showing a message box. Tests put their own functions in place, so they can see
// the address or the message without a browser starting or a box waiting for a click.

#include <windows.h>

#include <string_view>

using OpenUrlHandler = void (*)(std::string_view url);
using MessageBoxHandler = int (*)(HWND owner, std::string_view text, std::string_view caption,
                                  UINT type);

// Asks the shell to open url with the "open" verb; the outcome is not examined.
void OpenUrl(std::string_view url);
int ShowMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

// Return the handler they replace; nullptr restores the real one.
OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler) noexcept;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) noexcept;
