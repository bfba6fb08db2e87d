#pragma once
// The result box a command works on, apart from the menus that offer the commands, so that
// each menu's commands can be declared without the other menu.

#include <windows.h>

struct ResultOrigin;

// The box the menu was opened on, and the window that owns any dialog a command shows. A
// list box's own commands (lists/list_menu.h) take the same.
struct ResultsBox {
    HWND owner = nullptr;
    HWND edit = nullptr;
};

// Sent to a box's owner to learn where the results its boxes show came from; the answer is
// a const ResultOrigin* (results/result_sources.h), valid until the owner next handles a
// message, or 0 from a window that does not say.
inline constexpr UINT kResultOriginMessage = WM_APP + 3;

inline const ResultOrigin* OriginOf(const ResultsBox& box) {
    return reinterpret_cast<const ResultOrigin*>(
        ::SendMessageW(box.owner, kResultOriginMessage, 0, 0));
}
