/*
 * Carries out a list box's Open and Save As commands and takes files dropped on the box. Opening
 * ends in the same function as dropping, so both read every file into one string before the box is
 * touched, then replace or extend its text in a single edit. Each path first asks the owner
 * window, by message, whether it holds a list for this box: a held list blocks opening and
 * dropping, and is what gets saved in place of the box's own text.
 */
#include "lists/list_menu.h"

#include <string_view>

#include "app_texts.h"
#include "lists/list_file.h"
#include "resource.h"
#include "run/result_files.h"
#include "win/file_dialog.h"
#include "win/hooks.h"
#include "os/unicode.h"
#include "win/wnd.h"

namespace {

constexpr BoxCommand kCommands[] = {
    {"&Open List\u2026", &OpenListInto},
    {"&Save List As\u2026", &SaveListAs},
};

const char* DefaultFileName(const EditBox& box) {
    switch (::GetDlgCtrlID(box.edit)) {
        case IDC_LIST2:
            return "list-2.txt";
        case IDC_LIST3:
            return "list-3.txt";
        default:
            return "list-1.txt";
    }
}

// Replaced or added as a selection, so the box's Undo brings the list before back. The box
// would take a list added right after what it last took for more of the same typing, and
// undo both together: its undo starts afresh.
void PutList(HWND edit, std::string_view list, bool append) {
    // The edit control works in UTF-16, so the text is widened first and the selection positions
    // below count wide characters.
    std::wstring text = Widen(list);
    ::SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    if (append) {
        const std::wstring shown = CWnd::WideWindowText(edit);
        // A last line without a line end would run into the first new keyword: "red" followed by
        // "blue" would become "redblue". An empty box needs no break, which would leave a blank
        // first line.
        if (!shown.empty() && shown.back() != L'\n') text.insert(0, L"\r\n");
        ::SendMessageW(edit, EM_SETSEL, shown.size(), static_cast<LPARAM>(shown.size()));
    } else {
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
    }
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// All the files read, or nothing when one of them cannot be.
bool ReadAll(HWND owner, const std::vector<std::string>& paths, std::string& list,
             std::string& notices) {
    for (const std::string& path : paths) {
        ListFile file = ReadListFile(owner, path);
        // Nothing is said, as the user has just cancelled the question. The list may already hold
        // earlier files' text, so the caller must drop it when this returns false.
        if (file.outcome == ListFile::Outcome::Cancelled) return false;
        if (file.outcome == ListFile::Outcome::Refused) {
            Warn(owner, file.refusal);
            return false;
        }
        // Each text ends its lines with CR LF, so the next file's first keyword starts on a line
        // of its own.
        list += file.text;
        if (!file.notice.empty()) notices += (notices.empty() ? "" : "\n\n") + file.notice;
    }
    return true;
}

// Null when the owner holds no list for this box. Use the pointer at once and ask again after
// anything that lets the owner handle messages, such as a dialog.
const std::string* HeldListOf(const EditBox& box) {
    return reinterpret_cast<const std::string*>(::SendMessageW(
        box.owner, kHeldListMessage, reinterpret_cast<WPARAM>(box.edit), 0));
}

// A held list is kept from being replaced, and said why.
bool RefuseWhileHeld(const EditBox& box) {
    const std::string* held = HeldListOf(box);
    if (!held) return false;
    Warn(box.owner, "This list box holds the list of " + ListSizeText(held->size()) +
                        " saved when Lexiweave last closed, which is too long to show. Save "
                        "it to a file first (Save List As\u2026 in the box's menu); then the "
                        "box takes other lists again.");
    return true;
}

}  // namespace

std::span<const BoxCommand> ListCommandItems() { return kCommands; }

void ShowListMenu(EditBox box, POINT at) { ShowBoxMenu(box, at, WithEditCommands(kCommands)); }

void OpenListInto(EditBox& box) {
    if (RefuseWhileHeld(box)) return;
    const OpenFileQuestion question{
        "Open List", "Lists (*.txt;*.csv;*.tsv)|*.txt;*.csv;*.tsv|All files (*.*)|*.*|"};
    const std::string path = AskOpenFileName(box.owner, question);
    // An empty path means no file was chosen. The held list is checked again in this call, after
    // the dialog has closed.
    if (!path.empty()) DropListFiles(box, {path}, false);
}

void SaveListAs(EditBox& box) {
    const SaveFileQuestion question{"Save List As",
                                    "Text files (*.txt)|*.txt|All files (*.*)|*.*|", "txt",
                                    DefaultFileName(box)};
    const std::string* held = HeldListOf(box);
    if (!held) {
        SaveBoxText(box, question);
        return;
    }
    const std::string path = AskSaveFileName(box.owner, question);
    held = HeldListOf(box);  // asked again: the window went on while the dialog was open
    if (path.empty() || !held) return;
    // An empty string means the file was written. On failure the owner is not told of a save, so
    // it goes on holding the list.
    if (const std::string why = SaveTextFile(path, *held); !why.empty()) {
        Warn(box.owner, why);
        return;
    }
    ::SendMessageW(box.owner, kHeldListSavedMessage, reinterpret_cast<WPARAM>(box.edit), 0);
}

void DropListFiles(EditBox box, const std::vector<std::string>& paths, bool append) {
    if (RefuseWhileHeld(box)) return;
    std::string list;
    std::string notices;
    if (!ReadAll(box.owner, paths, list, notices)) return;
    PutList(box.edit, list, append);
    // Comes after the text is in the box, because a notice describes what is shown there and how
    // to undo it.
    if (!notices.empty()) Inform(box.owner, notices);
}
