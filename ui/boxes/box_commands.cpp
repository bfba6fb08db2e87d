/*
 * Builds and runs the context menu of an edit box. Each command pairs a label with an action and a
 * test for whether it applies, and both work on the EditBox handed to them. The standard editing
 * commands come first, a box's own follow, and ShowBoxMenu tracks the joined list.
 */
#include "boxes/box_commands.h"

#include <string>

#include "app_texts.h"
#include "run/result_files.h"
#include "win/clipboard.h"
#include "win/wnd.h"

namespace {

bool HasSelection(const EditBox& box) {
    // EM_GETSEL packs 16-bit positions into its return value, so the full ones are taken through
    // the pointers.
    DWORD start = 0, end = 0;
    ::SendMessageW(box.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return start != end;
}

bool CanUndo(const EditBox& box) { return ::SendMessageW(box.edit, EM_CANUNDO, 0, 0) != 0; }

bool CanPaste(const EditBox&) { return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }

template <UINT Message, WPARAM wParam = 0, LPARAM lParam = 0>
void Send(EditBox& box) {
    ::SendMessageW(box.edit, Message, wParam, lParam);
}

}  // namespace

// An empty entry is a separator; the last one divides these commands from those WithEditCommands
// appends.
std::span<const BoxCommand> EditCommands() {
    static constexpr BoxCommand kCommands[] = {
        {"&Undo", &Send<WM_UNDO>, &CanUndo},
        {},
        {"Cu&t", &Send<WM_CUT>, &HasSelection},
        {"&Copy", &Send<WM_COPY>, &HasSelection},
        {"&Paste", &Send<WM_PASTE>, &CanPaste},
        {"&Delete", &Send<WM_CLEAR>, &HasSelection},
        {},
        {"Select &All", &Send<EM_SETSEL, 0, -1>, &BoxHasText},
        {},
    };
    return kCommands;
}

std::vector<BoxCommand> WithEditCommands(std::span<const BoxCommand> own) {
    std::vector<BoxCommand> commands(EditCommands().begin(), EditCommands().end());
    commands.insert(commands.end(), own.begin(), own.end());
    return commands;
}

void ShowBoxMenu(EditBox box, POINT at, std::span<const BoxCommand> commands) {
    // WM_CONTEXTMENU gives (-1, -1) when the menu is opened from the keyboard; it then opens at
    // the caret.
    if (at.x == -1 && at.y == -1) {
        ::GetCaretPos(&at);
        ::ClientToScreen(box.edit, &at);
    }
    ::SetFocus(box.edit);
    TrackMenu(box.owner, at, commands, box);
}

bool BoxHasText(const EditBox& box) { return ::GetWindowTextLengthW(box.edit) > 0; }

void CopyAllOf(EditBox& box) {
    if (!SetClipboardText(box.owner, CWnd::WideWindowText(box.edit)))
        Warn(box.owner, "The results could not be put on the clipboard.");
}

void SaveBoxText(EditBox& box, const SaveFileQuestion& question) {
    const std::string path = AskSaveFileName(box.owner, question);
    // An empty path means no file was chosen, which is no error. SaveTextFile, in contrast,
    // returns an empty string for success.
    if (path.empty()) return;
    const std::string why = SaveTextFile(path, CWnd::GetWindowText(box.edit));
    if (!why.empty()) Warn(box.owner, why);
}
