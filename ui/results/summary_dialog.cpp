#include "results/summary_dialog.h"

#include "app_texts.h"
#include "line_breaks.h"
#include "os/unicode.h"
#include "resource.h"
#include "win/hooks.h"
#include "win/clipboard.h"

namespace {

void ShowWithDialog(HWND owner, std::string_view caption, std::string_view text) {
    CSummaryDialog dialog(owner, caption, text);
    dialog.DoModal();
}

CReplaceable<SummaryHandler> g_summary{&ShowWithDialog};

}  // namespace

void ShowSummary(HWND owner, std::string_view caption, std::string_view text) {
    g_summary(owner, caption, text);
}

SummaryHandler SetSummaryHandler(SummaryHandler handler) noexcept {
    return g_summary.Replace(handler);
}

CSummaryDialog::CSummaryDialog(HWND owner, std::string_view caption, std::string_view text)
    : CMessageMapped(IDD_SUMMARY_DIALOG, owner),
      m_strCaption(caption),
      m_strText(NormaliseLineBreaks(text)) {}

std::span<const MessageEntry<CSummaryDialog>> CSummaryDialog::MessageMap() {
    static constexpr MessageEntry<CSummaryDialog> kMap[] = {
        OnCommand<IDC_COPY_SUMMARY, &CSummaryDialog::OnCopy>(),
    };
    return kMap;
}

// OK has the focus, so Enter closes the dialog as it would a message box; the text is still
// there to select with the mouse.
BOOL CSummaryDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    // Made larger, the text takes the room; the buttons stay at the corner.
    static constexpr LayoutAnchor kAnchors[] = {
        AnchorId(IDC_SUMMARY_TEXT, 0, 0, 1, 1),
        AnchorId(IDC_COPY_SUMMARY, 1, 1, 1, 1),
        AnchorId(IDOK, 1, 1, 1, 1),
    };
    m_layout.Init(m_hWnd, kAnchors);
    CenterWindow();
    ::SetFocus(GetDlgItem(IDOK));
    return FALSE;
}

void CSummaryDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_SUMMARY_TEXT, m_strText);
}

// The button says it worked, since nothing else on the screen changes.
void CSummaryDialog::OnCopy() {
    if (!SetClipboardText(m_hWnd, Widen(m_strText))) {
        Warn(m_hWnd, "The summary could not be put on the clipboard. Select its text and "
                     "press Ctrl+C, or try again.");
        return;
    }
    ::SetDlgItemTextW(m_hWnd, IDC_COPY_SUMMARY, L"Copied");
}

