#pragma once
// What every text box's menu offers, the lists' and the results' alike: the usual edit
// commands, Copy All and saving the box's text, and showing the menu itself.

#include <windows.h>

#include <span>
#include <vector>

#include "boxes/edit_box.h"
#include "win/file_dialog.h"

// The usual edit commands a box's menu starts with (Undo, Cut, Copy, Paste, Delete, Select
// All), and a separator.
std::span<const BoxCommand> EditCommands();

// The edit commands, then a box's own.
std::vector<BoxCommand> WithEditCommands(std::span<const BoxCommand> own);

// Shows commands as box's menu at a point on the screen; (-1, -1), as WM_CONTEXTMENU gives for
// the keyboard's menu key, puts it at the box's caret.
void ShowBoxMenu(EditBox box, POINT at, std::span<const BoxCommand> commands);

// Whether the box holds any text: when the commands on all of it are enabled.
bool BoxHasText(const EditBox& box);

void CopyAllOf(EditBox& box);

// Asks where, then writes the box's text as SaveTextFile does; says why when it cannot.
void SaveBoxText(EditBox& box, const SaveFileQuestion& question);
