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
#include "win/gdi.h"

// "Combinations: 2, 1 2, 2 3, 1 2 3"; where that is too wide for the link, as many patterns
// as fit and how many more there are: "Combinations: 1 2 3, 2 3 and 5 more".
std::wstring CMainDialog::CombinationLinkText(HWND link, const CombinationChoice& choice) {
    constexpr std::wstring_view kLead = L"Combinations: ";
    if (choice.BothOrders()) return std::wstring(kLead) + L"both orders (as before)";
    const std::vector<KeywordPattern>& patterns = choice.patterns;
    std::wstring text;
    for (std::size_t shown = patterns.size(); shown > 0; --shown) {
        text = std::wstring(kLead) +
               Widen(FormatPatterns({patterns.begin(), patterns.begin() +
                                                           static_cast<std::ptrdiff_t>(shown)}));
        if (shown < patterns.size())
            text += L" and " + std::to_wstring(patterns.size() - shown) + L" more";
        if (TextFitsControl(link, text)) break;
    }
    return text;
}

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

// Each change of the choice or of the link's width shows the text again, fitted to the width.
void CMainDialog::FitCombinationLink() {
    const HWND link = GetDlgItem(IDC_COMBINATION_LINK);
    if (!link) return;
    const std::wstring text = L"<a>" + CombinationLinkText(link, m_combination) + L"</a>";
    ::SetWindowTextW(link, text.c_str());
}
