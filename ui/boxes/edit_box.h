#pragma once
// The text box a command of a box's menu works on, the lists' and the results' alike, apart
// from the menus that offer the commands, so that each menu's commands can be declared
// without the others.

#include <windows.h>

#include "win/popup_menu.h"

// The box the menu was opened on, and the window that owns any dialog a command shows.
struct EditBox {
    HWND owner = nullptr;
    HWND edit = nullptr;
};

// One row of a box's menu: its text, what it does to the box, when it is enabled.
using BoxCommand = MenuItem<EditBox>;
