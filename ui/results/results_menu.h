#pragma once
// The right-click menu of the two result boxes: the usual edit commands, then Copy All, Save As
// and the ad platforms' commands (campaign_menu.h). Another feature adds its command with one
// more row in ResultsCommandItems.

#include <windows.h>

#include <span>

#include "boxes/box_commands.h"

// The whole menu: the edit commands, then the result boxes' own.
std::span<const BoxCommand> ResultsMenuItems();
// The rows after the usual edit commands: what a result box offers of its own (Copy All, Save
// As, the platforms' commands), for the window's menu bar.
std::span<const BoxCommand> ResultsCommandItems();

void ShowResultsMenu(EditBox box, POINT at);

void SaveBoxAs(EditBox& box);
