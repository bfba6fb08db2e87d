// What Results 2 holds: the Combinations dialog as the window opens it, the link beside
// Generate that names the choice and opens the dialog, and the note beside Results 2's title
// that names the patterns while they are in use.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "combinations/combinations_dialog.h"
#include "line_breaks.h"
#include "main_dialog.h"
#include "os/unicode.h"
#include "resource.h"

namespace {

RECT RectInParent(HWND parent, HWND control) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// How wide the group box's title is drawn, the underlined letter's '&' not counted.
int TitleWidth(HWND group) {
    const std::wstring title = CWnd::WideWindowText(group);
    const HDC dc = ::GetDC(group);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(group, WM_GETFONT, 0, 0)));
    RECT extent{};
    ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &extent,
                DT_CALCRECT | DT_SINGLELINE);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(group, dc);
    // The frame leaves about a character before the title; after it, as after a list's title,
    // a little of the frame's line shows before the note.
    return extent.right + 3 * metrics.tmAveCharWidth;
}

// How wide text is drawn in the control's font.
int TextWidth(HWND control, const std::wstring& text) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return size.cx;
}

// "Combinations: 2, 1 2, 2 3, 1 2 3"; where that is too wide for the link, as many patterns
// as fit and how many more there are: "Combinations: 1 2 3, 2 3 and 5 more".
std::wstring CombinationLinkText(HWND link, const CombinationChoice& choice) {
    constexpr std::wstring_view kLead = L"Combinations: ";
    if (choice.BothOrders()) return std::wstring(kLead) + L"both orders (as before)";
    RECT client{};
    ::GetClientRect(link, &client);
    const std::vector<KeywordPattern>& patterns = choice.patterns;
    std::wstring text;
    for (std::size_t shown = patterns.size(); shown > 0; --shown) {
        text = std::wstring(kLead) +
               Widen(FormatPatterns({patterns.begin(), patterns.begin() +
                                                           static_cast<std::ptrdiff_t>(shown)}));
        if (shown < patterns.size())
            text += L" and " + std::to_wstring(patterns.size() - shown) + L" more";
        if (TextWidth(link, text) <= client.right) break;
    }
    return text;
}

}  // namespace

LRESULT CMainDialog::OnNotify(const NMHDR* header) {
    if (header->idFrom == IDC_COMBINATION_LINK && (header->code == NM_CLICK || header->code == NM_RETURN))
        OnCombinations();
    else
        Default();
    return 0;
}

// The lists as they stand and the match types ticked give the dialog its examples and counts;
// the choice takes effect at the next Generate.
void CMainDialog::OnCombinations() {
    if (IsRunning()) return;
    UpdateControls(true, {IDC_BROAD, IDC_PHRASE, IDC_EXACT});
    CombinationSample sample;
    const int lists[] = {IDC_LIST1, IDC_LIST2, IDC_LIST3};
    for (std::size_t list = 0; list < kWindowLists; ++list)
        sample.lists[list] = NormaliseLineBreaks(GetWindowText(GetDlgItem(lists[list])));
    sample.forms = MatchForms::FromFlags(m_bBroad, m_bPhrase, m_bExact);
    if (std::optional<CombinationChoice> chosen = AskCombination(m_hWnd, sample, m_combination)) {
        m_combination = std::move(*chosen);
        ShowCombination();
    }
}

// The link always names the choice; the note beside Results 2 only while patterns are chosen,
// since in both orders Results 2's title says it all.
void CMainDialog::ShowCombination() {
    FitCombinationLink();
    const HWND note = GetDlgItem(IDC_PATTERNS_NOTE);
    SetWindowText(note, m_combination.BothOrders()
                            ? std::string()
                            : "Patterns: " + FormatPatterns(m_combination.patterns));
    ::ShowWindow(note, m_combination.BothOrders() ? SW_HIDE : SW_SHOW);
}

// On Results 2's title line, from just after the title to the box's right edge, whatever the
// font and scale make of the title; the layout keeps it there from then on.
void CMainDialog::PlacePatternsNote() {
    const HWND note = GetDlgItem(IDC_PATTERNS_NOTE);
    // The template puts the note just before the group box whose title it follows.
    const HWND group = note ? ::GetWindow(note, GW_HWNDNEXT) : nullptr;
    const HWND box = GetDlgItem(IDC_RESULTS2);
    if (!group || !box) return;
    const RECT groupRect = RectInParent(m_hWnd, group);
    const RECT noteRect = RectInParent(m_hWnd, note);
    const LONG right = RectInParent(m_hWnd, box).right;
    const LONG left = std::min<LONG>(groupRect.left + TitleWidth(group), right);
    ::SetWindowPos(note, nullptr, left, noteRect.top, right - left, noteRect.bottom - noteRect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each change of the choice or of the link's width shows the text again, fitted to the width.
void CMainDialog::FitCombinationLink() {
    const HWND link = GetDlgItem(IDC_COMBINATION_LINK);
    if (!link) return;
    const std::wstring text = L"<a>" + CombinationLinkText(link, m_combination) + L"</a>";
    ::SetWindowTextW(link, text.c_str());
}
