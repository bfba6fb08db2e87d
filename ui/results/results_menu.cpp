#include "results/results_menu.h"

#include <string>

#include "app_texts.h"
#include "results/campaign_menu.h"
#include "run/result_files.h"
#include "win/clipboard.h"
#include "win/file_dialog.h"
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

// Undo to Select All edit the box's text; the box's own commands follow.
constexpr std::size_t kFirstCommand = 9;

}  // namespace

std::span<const ResultsMenuItem> ResultsMenuItems() {
    // The export items are named after the formats, so their texts are made once, here.
    static const std::string google = ExportMenuText(ExportFormat::GoogleAdsEditor);
    static const std::string microsoft = ExportMenuText(ExportFormat::MicrosoftAds);
    static const std::string csv = ExportMenuText(ExportFormat::Csv);
    static const ResultsMenuItem items[] = {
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
        {google, &ExportForGoogleAdsEditor},
        {microsoft, &ExportForMicrosoftAdvertising},
        {csv, &ExportAsCsv},
    };
    static_assert(sizeof items / sizeof items[0] > kFirstCommand);
    return items;
}

std::span<const ResultsMenuItem> ResultsCommandItems() {
    return ResultsMenuItems().subspan(kFirstCommand);
}

std::span<const ResultsMenuItem> ResultsEditItems() { return ResultsMenuItems().first(kFirstCommand); }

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
        Warn(box.owner, "The results could not be put on the clipboard.");
}

void SaveBoxAs(ResultsBox& box) {
    SaveBoxText(box, {"Save Results As", "Text files (*.txt)|*.txt|All files (*.*)|*.*|", "txt",
                      "keywords.txt"});
}

void SaveBoxText(ResultsBox& box, const SaveFileQuestion& question) {
    const std::string path = AskSaveFileName(box.owner, question);
    if (path.empty()) return;
    const std::string why = SaveTextFile(path, CWnd::GetWindowText(box.edit));
    if (!why.empty()) Warn(box.owner, why);
}
