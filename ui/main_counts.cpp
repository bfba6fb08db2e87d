// The counts beside each list's title, following what is typed: its keywords, and its blank
// lines and repeats when it has any.
#include <iterator>
#include <string>

#include "line_list_tools.h"
#include "lists/list_file.h"
#include "main_dialog.h"
#include "os/unicode.h"
#include "resource.h"
#include "text.h"
#include "win/gdi.h"

namespace {

constexpr int kLists[] = {IDC_LIST1, IDC_LIST2, IDC_LIST3};
constexpr int kCounts[] = {IDC_LIST1_COUNT, IDC_LIST2_COUNT, IDC_LIST3_COUNT};
static_assert(std::size(kLists) == std::size(kCounts));

// A list this long is counted at each key; a longer one once typing pauses.
constexpr int kCountAtOnceCharacters = 20'000;

// "12 keywords", "12 keywords, 2 blank, 1 repeat"; nothing for a list with no lines. Short,
// for a title with little room: "12 + 2 blank + 1 repeat", the lines the list holds.
std::string DescribeListCounts(const KeywordCounts& counts, bool shortForm) {
    if (counts.keywords + counts.blank + counts.repeats == 0) return {};
    const bool extras = counts.blank || counts.repeats;
    const char* joint = shortForm && extras ? " + " : ", ";
    std::string text = shortForm && extras ? WithThousands(counts.keywords)
                                           : Counted(counts.keywords, "keyword", "keywords");
    if (counts.blank) text += joint + WithThousands(counts.blank) + " blank";
    if (counts.repeats) text += joint + Counted(counts.repeats, "repeat", "repeats");
    return text;
}

}  // namespace

void CMainDialog::OnList1Changed() { ListChanged(0); }
void CMainDialog::OnList2Changed() { ListChanged(1); }
void CMainDialog::OnList3Changed() { ListChanged(2); }

void CMainDialog::ListChanged(std::size_t list) {
    if (::GetWindowTextLengthW(GetDlgItem(kLists[list])) <= kCountAtOnceCharacters) {
        m_countsDue[list] = false;
        ShowListCounts(list);
        return;
    }
    m_countsDue[list] = true;
    ::SetTimer(m_hWnd, kCountTimer, kCountMilliseconds, nullptr);
}

void CMainDialog::OnCountTimer() {
    ::KillTimer(m_hWnd, kCountTimer);
    for (std::size_t list = 0; list < std::size(kLists); ++list) {
        if (!m_countsDue[list]) continue;
        m_countsDue[list] = false;
        ShowListCounts(list);
    }
}

void CMainDialog::ShowAllListCounts() {
    for (std::size_t list = 0; list < std::size(kLists); ++list) ShowListCounts(list);
}

void CMainDialog::ShowListCounts(std::size_t list) {
    m_listCounts[list] = CountKeywords(GetWindowText(GetDlgItem(kLists[list])));
    FitListCounts(list);
}

// A list held out of its box says so where its counts would be.
void CMainDialog::ShowHeldListSize(std::size_t list) {
    SetWindowText(GetDlgItem(kCounts[list]),
                  "not shown: " + ListSizeText(m_heldLists[list]->size()));
}

// The full form where the title has room for it, the short one where it has not; the static
// cuts even that with an ellipsis in a very narrow window.
void CMainDialog::FitListCounts(std::size_t list) {
    if (m_heldLists[list]) {
        ShowHeldListSize(list);
        return;
    }
    const HWND label = GetDlgItem(kCounts[list]);
    const std::string full = DescribeListCounts(m_listCounts[list], false);
    SetWindowText(label, TextFitsControl(label, Widen(full))
                             ? full
                             : DescribeListCounts(m_listCounts[list], true));
}
