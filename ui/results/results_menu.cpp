#include "results/results_menu.h"

#include "results/campaign_menu.h"
#include "run/result_files.h"
#include "win/clipboard.h"
#include "win/file_dialog.h"
#include "win/hooks.h"
#include "win/wnd.h"

namespace {

bool HasSelection(const ResultsBox& box) {
    DWORD start = 0, end = 0;
    ::SendMessageW(box.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return start != end;
}

bool HasText(const ResultsBox& box) { return ::GetWindowTextLengthW(box.edit) > 0; }

bool CanUndo(const ResultsBox& box) { return ::SendMessageW(box.edit, EM_CANUNDO, 0, 0) != 0; }

bool CanPaste(const ResultsBox&) { return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0; }

template <UINT Message, WPARAM wParam = 0, LPARAM lParam = 0>
void Send(ResultsBox& box) {
    ::SendMessageW(box.edit, Message, wParam, lParam);
}

constexpr ResultsMenuItem kItems[] = {
    {"&Undo", &Send<WM_UNDO>, &CanUndo},
    {},
    {"Cu&t", &Send<WM_CUT>, &HasSelection},
    {"&Copy", &Send<WM_COPY>, &HasSelection},
    {"&Paste", &Send<WM_PASTE>, &CanPaste},
    {"&Delete", &Send<WM_CLEAR>, &HasSelection},
    {},
    {"Select &All", &Send<EM_SETSEL, 0, -1>, &HasText},
    {},
    {"Copy A&ll", &CopyAllOf, &HasText},
    {"&Save As\u2026", &SaveBoxAs, &HasText},
    {},
    // Always enabled: on an empty box they say why there is nothing to do.
    {"C&heck Against Platform Rules\u2026", &CheckAgainstPlatformRules},
    {"Export for &Google Ads Editor\u2026", &ExportForGoogleAdsEditor},
    {"Export for &Microsoft Advertising\u2026", &ExportForMicrosoftAdvertising},
    {"Export as CS&V\u2026", &ExportAsCsv},
};

constexpr std::size_t kFirstCommand = 9;
static_assert(kItems[kFirstCommand].run == &CopyAllOf, "the box's own commands start at Copy All");

}  // namespace

std::span<const ResultsMenuItem> ResultsMenuItems() { return kItems; }

std::span<const ResultsMenuItem> ResultsCommandItems() {
    return std::span(kItems).subspan(kFirstCommand);
}

std::span<const ResultsMenuItem> ResultsEditItems() { return std::span(kItems).first(kFirstCommand); }

void ShowResultsMenu(ResultsBox box, POINT at) { ShowBoxMenu(box, at, ResultsMenuItems()); }

void ShowBoxMenu(ResultsBox box, POINT at, std::span<const ResultsMenuItem> items) {
    if (at.x == -1 && at.y == -1) {
        ::GetCaretPos(&at);
        ::ClientToScreen(box.edit, &at);
    }
    ::SetFocus(box.edit);
    TrackMenu(box.owner, at, items, box);
}

void CopyAllOf(ResultsBox& box) {
    if (!SetClipboardText(box.owner, CWnd::WideWindowText(box.edit)))
        ShowMessageBox(box.owner, "The results could not be put on the clipboard.", "Lexiweave",
                       MB_OK | MB_ICONWARNING);
}

void SaveBoxAs(ResultsBox& box) {
    SaveBoxText(box, {"Save Results As", "Text files (*.txt)|*.txt|All files (*.*)|*.*|", "txt",
                      "keywords.txt"});
}

void SaveBoxText(ResultsBox& box, const SaveFileQuestion& question) {
    const std::string path = AskSaveFileName(box.owner, question);
    if (path.empty()) return;
    const std::string why = SaveTextFile(path, CWnd::GetWindowText(box.edit));
    if (!why.empty()) ShowMessageBox(box.owner, why, "Lexiweave", MB_OK | MB_ICONWARNING);
}
