#pragma once
// The standard dialog that asks where to save a file. Tests put their own function in place,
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

// The chosen path in UTF-8, or the empty text when the user cancelled. The user has already
// agreed to replace a file that exists.
std::string AskSaveFileName(HWND owner, const SaveFileQuestion& question);

// Returns the handler it replaces; nullptr restores the real dialog.
SaveFileDialogHandler SetSaveFileDialogHandler(SaveFileDialogHandler handler) noexcept;
