#pragma once
// The result box a command works on, apart from the menus that offer the commands, so that
// each menu's commands can be declared without the other menu.

#include <windows.h>

#include "main_window_ids.h"

struct ResultOrigin;

// The box the menu was opened on, and the window that owns any dialog a command shows. A
// list box's own commands (lists/list_menu.h) take the same.
struct ResultsBox {
    HWND owner = nullptr;
    HWND edit = nullptr;
};

// Where the results the owner's boxes show came from (kResultOriginMessage), or null from a
// window that does not say.
inline const ResultOrigin* OriginOf(const ResultsBox& box) {
    return reinterpret_cast<const ResultOrigin*>(
        ::SendMessageW(box.owner, kResultOriginMessage, 0, 0));
}
