#pragma once
// The right-click menu of the two result boxes: the usual edit commands, then Copy All, Save As
// and the ad platforms' commands (campaign_menu.h). Another feature adds its command with one
// more row in ResultsMenuItems.

#include <windows.h>

#include <span>

#include "results/results_box.h"
#include "win/popup_menu.h"

using ResultsMenuItem = MenuItem<ResultsBox>;

std::span<const ResultsMenuItem> ResultsMenuItems();
// The rows after the usual edit commands: what a result box offers of its own (Copy All, Save
// As, the platforms' commands), for the window's menu bar.
std::span<const ResultsMenuItem> ResultsCommandItems();

// Shows the menu for box at a point on the screen; (-1, -1), as WM_CONTEXTMENU gives for
// the keyboard's menu key, puts it at the box's caret.
void ShowResultsMenu(ResultsBox box, POINT at);

// The commands of their own, for the menu and for tests.
void CopyAllOf(ResultsBox& box);
void SaveBoxAs(ResultsBox& box);
