#pragma once
// The standard dialogs that ask where to save a file and which file to open. Tests put their own function in place,
// as with the message box (hooks.h), so no dialog waits for a click.

#include <windows.h>

#include <string>

struct SaveFileQuestion {
    std::string title;
    // Pairs of description and pattern, each part ended by '|':
    // "Text files (*.txt)|*.txt|All files (*.*)|*.*|"
    std::string filter;
    std::string defaultExtension;  // added to a name typed without one: "txt"
    std::string fileName;          // offered at first
};

using SaveFileDialogHandler = std::string (*)(HWND owner, const SaveFileQuestion& question);

struct OpenFileQuestion {
    std::string title;
    std::string filter;  // as SaveFileQuestion's
};

using OpenFileDialogHandler = std::string (*)(HWND owner, const OpenFileQuestion& question);

// The chosen path in UTF-8, or the empty text when the user cancelled. The user has already
// agreed to replace a file that exists.
std::string AskSaveFileName(HWND owner, const SaveFileQuestion& question);

// Returns the handler it replaces; nullptr restores the real dialog.
SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler) noexcept;

// The chosen file's path in UTF-8, or the empty text when the user cancelled. The file exists.
std::string AskOpenFileName(HWND owner, const OpenFileQuestion& question);

// Returns the handler it replaces; nullptr restores the real dialog.
OpenFileDialogHandler SetOpenFileDialogHandler(OpenFileDialogHandler handler) noexcept;
