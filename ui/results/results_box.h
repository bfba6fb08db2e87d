#pragma once
// The result box a command works on, apart from the menus that offer the commands, so that
// each menu's commands can be declared without the other menu.

#include <windows.h>

// The box the menu was opened on, and the window that owns any dialog a command shows. A
// list box's own commands (lists/list_menu.h) take the same.
struct ResultsBox {
    HWND owner = nullptr;
    HWND edit = nullptr;
};
