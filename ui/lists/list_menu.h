#pragma once
// What the three list boxes offer beyond typing: their right-click menu (the usual edit
// commands, then Open List… and Save List As…), and files dropped on them. A list read from a
// file replaces the box's list, or follows it with Ctrl held while dropping, in one step the
// box's Undo takes back.

#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "results/results_menu.h"

// Open List… and Save List As…, for the box's menu and the window's menu bar.
std::span<const ResultsMenuItem> ListCommandItems();

void ShowListMenu(ResultsBox box, POINT at);

void OpenListInto(ResultsBox& box);
void SaveListAs(ResultsBox& box);

// The files' lists, in the order given, replace the box's list or with append follow it. A
// file that cannot be taken is said, and the box is left as it was.
void DropListFiles(ResultsBox box, const std::vector<std::string>& paths, bool append);
