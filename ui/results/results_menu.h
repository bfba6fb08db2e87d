#pragma once
// The right-click menu of the two result boxes: the usual edit commands, then Copy All, Save As
// and the ad platforms' commands (campaign_menu.h). Another feature adds its command with one
// more row in ResultsMenuItems.

#include <windows.h>

#include <span>

#include "results/results_box.h"
#include "win/file_dialog.h"
#include "win/popup_menu.h"

using ResultsMenuItem = MenuItem<ResultsBox>;

std::span<const ResultsMenuItem> ResultsMenuItems();
// The rows after the usual edit commands: what a result box offers of its own (Copy All, Save
// As, the platforms' commands), for the window's menu bar.
std::span<const ResultsMenuItem> ResultsCommandItems();

// The usual edit commands the rows start with (Undo, Cut, Copy, Paste, Delete, Select All),
// and a separator, for a list box's menu.
std::span<const ResultsMenuItem> ResultsEditItems();

// Shows the menu for box at a point on the screen; (-1, -1), as WM_CONTEXTMENU gives for
// the keyboard's menu key, puts it at the box's caret.
void ShowResultsMenu(ResultsBox box, POINT at);
// The same for another box with its own rows.
void ShowBoxMenu(ResultsBox box, POINT at, std::span<const ResultsMenuItem> items);

// The commands of their own, for the menu and for tests.
void CopyAllOf(ResultsBox& box);
void SaveBoxAs(ResultsBox& box);

// Asks where, then writes the box's text as SaveTextFile does; says why when it cannot.
void SaveBoxText(ResultsBox& box, const SaveFileQuestion& question);
