#pragma once
// What the three list boxes offer beyond typing: their right-click menu (the usual edit
// commands, then Open List… and Save List As…), and files dropped on them. A list read from a
// file replaces the box's list, or follows it with Ctrl held while dropping, in one step the
// box's Undo takes back.

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "boxes/box_commands.h"
#include "main_window_ids.h"

// A list box may hold a list too long to show, kept out of sight and whole until it is saved
// elsewhere: its owner answers kHeldListMessage (WPARAM the box) with a const std::string* to
// that list, valid until the owner next handles a message, or 0 when the box holds none; and
// kHeldListSavedMessage tells it the list is saved to a file, so the box may let it go
// (main_window_ids.h).

// Save List As… for a held list writes that list; Open List… and dropped files are refused
// while the box holds one, which they would otherwise lose.
// Open List… and Save List As…, for the box's menu and the window's menu bar.
std::span<const BoxCommand> ListCommandItems();

void ShowListMenu(EditBox box, POINT at);

void OpenListInto(EditBox& box);
void SaveListAs(EditBox& box);

// The files' lists, in the order given, replace the box's list or with append follow it. A
// file that cannot be taken is said, and the box is left as it was.
void DropListFiles(EditBox box, const std::vector<std::string>& paths, bool append);
