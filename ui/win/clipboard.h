#pragma once
// The clipboard as text.

#include <windows.h>

#include <string_view>

// Puts text on the clipboard as Unicode text; false if the clipboard could not be opened or
// the memory for the copy could not be had.
bool SetClipboardText(HWND owner, std::wstring_view text);
