/*
 * Builds a temporary menu from the entries, shows it until the user is done and turns the returned
 * command id back into an index, with -1 for no menu or no choice.
 */
#include "popup_menu.h"

#include "os/unicode.h"

namespace {

struct CMenuHandle {
    HMENU menu = ::CreatePopupMenu();
    ~CMenuHandle() {
        if (menu) ::DestroyMenu(menu);
    }
};

}  // namespace

int TrackPopupEntries(HWND owner, POINT at, std::span<const PopupEntry> entries) {
    CMenuHandle handle;
    if (!handle.menu) return -1;
    // Command ids are the entries' positions plus one, since 0 means no choice.
    UINT id = 0;
    for (const PopupEntry& entry : entries) {
        ++id;
        // A separator uses up an id as well, so ids keep matching positions: with Copy, a
        // separator and Paste, choosing Paste returns 3 and yields index 2.
        if (entry.text.empty()) {
            ::AppendMenuW(handle.menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::wstring text = Widen(entry.text);
        ::AppendMenuW(handle.menu, MF_STRING | (entry.enabled ? 0u : MF_GRAYED), id, text.c_str());
    }
    const BOOL chosen = ::TrackPopupMenu(handle.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                         at.x, at.y, 0, owner, nullptr);
    return chosen > 0 ? chosen - 1 : -1;
}
