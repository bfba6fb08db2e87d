#include "combinations/combinations_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "text.h"
#include "os/unicode.h"
#include "win/raw_message.h"
#include "resource.h"
#include "saturating.h"

namespace {

// Posted when a row was ticked or cleared: the list moves it once the list has handled the
// key or click, which leaves its own selection where the row was.
constexpr UINT kPlaceTickedMessage = WM_APP + 1;

enum Column { kListsColumn, kExampleColumn, kLinesColumn };

// Widths in dialog units; together they fill the list beside its scroll bar at the template's
// size. The example's column takes what the list gains or loses.
constexpr struct {
    const wchar_t* title;
    int width;
} kColumns[] = {
    {L"Lists", 90},
    {L"First line, for example", 132},
    {L"Lines, at most", 104},
};

constexpr float kThird = 1.0f / 3, kTwoThirds = 2.0f / 3;

// The controls without an id, in template order.
enum Unnamed { kIntroduction, kReadyMadeLabel, kListLabel, kEveryLineGroup };

constexpr LayoutAnchor kAnchors[] = {
    AnchorUnnamed(kIntroduction, 0, 0, 1, 0),
    AnchorUnnamed(kReadyMadeLabel, 0, 0, 1, 0),
    AnchorId(IDC_PRODUCTS_IN_LIST1, 0, 0, kThird, 0),
    AnchorId(IDC_PRODUCTS_IN_LIST2, kThird, 0, kTwoThirds, 0),
    AnchorId(IDC_PRODUCTS_IN_LIST3, kTwoThirds, 0, 1, 0),
    AnchorUnnamed(kListLabel, 0, 0, 1, 0),
    AnchorId(IDC_COMBINATION_LIST, 0, 0, 1, 1),
    AnchorId(IDC_MOVE_UP, 0, 1, 0, 1),
    AnchorId(IDC_MOVE_DOWN, 0, 1, 0, 1),
    AnchorId(IDC_COMBINATION_TOTAL, 0, 1, 1, 1),
    AnchorUnnamed(kEveryLineGroup, 0, 1, 1, 1),
    AnchorId(IDC_JOIN_SPACE, 0, 1, 0.5f, 1),
    AnchorId(IDC_JOIN_NONE, 0.5f, 1, 1, 1),
    AnchorId(IDC_LOWERCASE, 0, 1, 0.5f, 1),
    AnchorId(IDC_SQUEEZE_SPACES, 0.5f, 1, 1, 1),
    AnchorId(IDC_NO_REPEATED_WORDS, 0, 1, 1, 1),
    AnchorId(IDOK, 1, 1, 1, 1),
    AnchorId(IDCANCEL, 1, 1, 1, 1),
};

// The template's size, and the least the dialog may be made, in dialog units below it: a list
// of a few rows, and the texts as the template wraps them.
constexpr int kTemplateWidth = 360, kTemplateHeight = 312;
constexpr int kNarrowerBy = 24, kShorterBy = 55;

void SetCell(HWND list, int row, int column, const std::string& text) {
    std::wstring wide = Widen(text);
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
}

void SetTicked(HWND list, int row, bool ticked) {
    ListView_SetCheckState(list, row, ticked ? TRUE : FALSE);
}

// "list 3 is empty", "lists 1 and 3 are empty", "lists 1, 2 and 3 are empty".
std::string EmptyListsText(const std::vector<int>& lists) {
    std::string text = lists.size() == 1 ? "list " : "lists ";
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (i > 0) text += i + 1 == lists.size() ? " and " : ", ";
        text += std::to_string(lists[i]);
    }
    return text + (lists.size() == 1 ? " is empty" : " are empty");
}

// The lists of both orders that have a keyword, in order: the first line of both orders is
// theirs, a list without keywords joining as nothing.
KeywordPattern ListsWithKeywords(const std::array<ListMeasure, kWindowLists>& measures) {
    KeywordPattern pattern;
    for (std::size_t list = 0; list < kWindowLists; ++list)
        if (measures[list].keywords > 0) pattern.lists.push_back(static_cast<int>(list) + 1);
    return pattern;
}

}  // namespace

std::optional<CombinationChoice> AskCombination(HWND owner, const CombinationSample& sample,
                                                const CombinationChoice& current) {
    CCombinationsDialog dialog(owner, sample, current);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.Choice();
}

CCombinationsDialog::CCombinationsDialog(HWND owner, const CombinationSample& sample,
                                         const CombinationChoice& current)
    : CMessageMapped(IDD_COMBINATIONS_DIALOG, owner),
      m_sample(sample),
      m_choice(current),
      m_bJoinSpace(current.style.joiner == Joiner::Space),
      m_bJoinNone(current.style.joiner == Joiner::None),
      m_bLowercase(current.style.lowercase),
      m_bSqueezeSpaces(current.style.squeezeSpaces),
      m_bNoRepeatedWords(current.style.noRepeatedWords) {
    for (std::size_t list = 0; list < kWindowLists; ++list)
        m_measures[list] = MeasureList(m_sample.lists[list], LineStyle{});
    m_rows = RowsChoosing(current.patterns);
}

// The patterns chosen come first, in the order they run; the others follow in the order
// WindowPatterns gives. None chosen is both orders.
std::vector<CCombinationsDialog::Row> CCombinationsDialog::RowsChoosing(
    const std::vector<KeywordPattern>& chosen) {
    std::vector<Row> rows;
    rows.push_back({std::nullopt, chosen.empty()});
    for (const KeywordPattern& pattern : chosen) rows.push_back({pattern, true});
    for (KeywordPattern& pattern : WindowPatterns())
        if (std::find(chosen.begin(), chosen.end(), pattern) == chosen.end())
            rows.push_back({std::move(pattern), false});
    return rows;
}

std::span<const MessageEntry<CCombinationsDialog>> CCombinationsDialog::MessageMap() {
    static constexpr MessageEntry<CCombinationsDialog> kMap[] = {
        OnMessage<WM_NOTIFY, &CCombinationsDialog::OnNotify>(),
        OnRawMessage<kPlaceTickedMessage, &CCombinationsDialog::OnPlaceTicked>(),
        OnCommand<IDC_JOIN_SPACE, &CCombinationsDialog::OnStyleClicked>(),
        OnCommand<IDC_JOIN_NONE, &CCombinationsDialog::OnStyleClicked>(),
        OnCommand<IDC_LOWERCASE, &CCombinationsDialog::OnStyleClicked>(),
        OnCommand<IDC_SQUEEZE_SPACES, &CCombinationsDialog::OnStyleClicked>(),
        OnCommand<IDC_NO_REPEATED_WORDS, &CCombinationsDialog::OnStyleClicked>(),
        OnCommand<IDC_MOVE_UP, &CCombinationsDialog::OnMoveUp>(),
        OnCommand<IDC_MOVE_DOWN, &CCombinationsDialog::OnMoveDown>(),
        OnCommand<IDC_PRODUCTS_IN_LIST1, &CCombinationsDialog::OnProductsInList1>(),
        OnCommand<IDC_PRODUCTS_IN_LIST2, &CCombinationsDialog::OnProductsInList2>(),
        OnCommand<IDC_PRODUCTS_IN_LIST3, &CCombinationsDialog::OnProductsInList3>(),
    };
    return kMap;
}

HWND CCombinationsDialog::List() const noexcept { return GetDlgItem(IDC_COMBINATION_LIST); }

// The list has the focus first, though the ready-made choices come before it from the top.
BOOL CCombinationsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    ListView_SetExtendedListViewStyle(List(), LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    AddColumns();
    FillRows();
    ShowTotal();
    RECT placed{0, 0, kTemplateWidth, kTemplateHeight}, less{0, 0, kNarrowerBy, kShorterBy};
    ::MapDialogRect(m_hWnd, &placed);
    ::MapDialogRect(m_hWnd, &less);
    m_layout.Init(m_hWnd, kAnchors, {placed.right, placed.bottom});
    RECT window{}, client{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    const SIZE frame{window.right - window.left - client.right, window.bottom - window.top - client.bottom};
    m_layout.SetLeastSize({placed.right - less.right + frame.cx, placed.bottom - less.bottom + frame.cy});
    m_layout.Apply(client.right, client.bottom);
    LayoutApplied();
    FitIntoWorkArea(m_hWnd, window);
    CenterWindow();
    ::SetFocus(List());
    return FALSE;
}

// The other columns keep their widths; the example's fills the rest of the list.
void CCombinationsDialog::LayoutApplied() {
    RECT client{};
    ::GetClientRect(List(), &client);
    const int others = ListView_GetColumnWidth(List(), kListsColumn) +
                       ListView_GetColumnWidth(List(), kLinesColumn);
    RECT least{0, 0, 60, 0};
    ::MapDialogRect(m_hWnd, &least);
    ListView_SetColumnWidth(List(), kExampleColumn, std::max<int>(client.right - others, least.right));
}

void CCombinationsDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_JOIN_SPACE, m_bJoinSpace);
    DDX_Check(dx, IDC_JOIN_NONE, m_bJoinNone);
    DDX_Check(dx, IDC_LOWERCASE, m_bLowercase);
    DDX_Check(dx, IDC_SQUEEZE_SPACES, m_bSqueezeSpaces);
    DDX_Check(dx, IDC_NO_REPEATED_WORDS, m_bNoRepeatedWords);
}

void CCombinationsDialog::OnOK() {
    OnPlaceTicked(0, 0);
    UpdateData(true);
    m_choice.patterns.clear();
    for (const Row& row : m_rows)
        if (row.ticked && row.pattern) m_choice.patterns.push_back(*row.pattern);
    m_choice.style = StyleShown();
    EndDialog(IDOK);
}

void CCombinationsDialog::AddColumns() {
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        RECT width{0, 0, kColumns[column].width, 0};
        ::MapDialogRect(m_hWnd, &width);
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        info.cx = width.right;
        info.pszText = const_cast<wchar_t*>(kColumns[column].title);
        info.iSubItem = column;
        ::SendMessageW(List(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&info));
    }
}

void CCombinationsDialog::FillRows() {
    m_showing = true;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(List(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        ShowRow(row);
    }
    m_showing = false;
    // The first choice in use is where the user starts: both orders, or the first pattern.
    const int first = m_rows.front().ticked ? 0 : 1;
    ListView_SetItemState(List(), first, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnableMoves();
}

void CCombinationsDialog::ShowRow(int index) {
    const Row& row = m_rows[static_cast<std::size_t>(index)];
    const bool wasShowing = std::exchange(m_showing, true);
    SetCell(List(), index, kListsColumn,
            row.pattern ? FormatPattern(*row.pattern) : "Both orders (as before)");
    SetCell(List(), index, kLinesColumn, LinesText(row));
    SetTicked(List(), index, row.ticked);
    m_showing = wasShowing;
    const std::string_view lists[] = {m_sample.lists[0], m_sample.lists[1], m_sample.lists[2]};
    SetCell(List(), index, kExampleColumn,
            ExampleLine(lists, row.pattern ? *row.pattern : ListsWithKeywords(m_measures),
                        StyleShown()));
}

void CCombinationsDialog::ShowExamples() {
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) ShowRow(row);
}

std::uint64_t CCombinationsDialog::LinesOf(const Row& row) const {
    if (row.pattern) {
        const KeywordPattern patterns[] = {*row.pattern};
        return EstimatePatterns(m_measures, patterns, m_sample.forms, LineStyle{}).lines;
    }
    // Both orders as the fixed combination makes them: every line of a list with keywords
    // is a keyword, a blank one an empty slot; next to a list without any, a pair is the
    // other list's keyword alone, and in both orders the same line.
    std::uint64_t lines[kWindowLists] = {};
    for (std::size_t list = 0; list < kWindowLists; ++list) {
        if (m_measures[list].keywords == 0) continue;
        const std::string_view text = TrimRight(m_sample.lists[list]);
        lines[list] = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    }
    const auto both = [](std::uint64_t a, std::uint64_t b) {
        return a == 0 || b == 0 ? a + b : SatMul(2, SatMul(a, b));
    };
    return SatMul(both(both(lines[0], lines[1]), lines[2]), m_sample.forms.Count());
}

std::string CCombinationsDialog::LinesText(const Row& row) const {
    if (const std::uint64_t lines = LinesOf(row)) return WithThousands(lines);
    std::vector<int> empty;
    for (std::size_t list = 0; list < kWindowLists; ++list) {
        const int number = static_cast<int>(list) + 1;
        const bool named = !row.pattern || std::find(row.pattern->lists.begin(),
                                                     row.pattern->lists.end(),
                                                     number) != row.pattern->lists.end();
        if (named && m_measures[list].keywords == 0) empty.push_back(number);
    }
    if (!empty.empty()) return "none: " + EmptyListsText(empty);
    return "none: no match type is ticked";
}

void CCombinationsDialog::ShowTotal() {
    std::uint64_t lines = 0;
    for (const Row& row : m_rows)
        if (row.ticked) lines = SatAdd(lines, LinesOf(row));
    SetWindowText(GetDlgItem(IDC_COMBINATION_TOTAL),
                  lines == 0 ? std::string("Results 2 will be empty.")
                             : "Results 2 will hold at most " + WithThousands(lines) +
                                   (lines == 1 ? " line." : " lines."));
}

LRESULT CCombinationsDialog::OnNotify(const NMHDR* header) {
    if (header->idFrom != IDC_COMBINATION_LIST || header->code != LVN_ITEMCHANGED) return 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (!(change->uChanged & LVIF_STATE) || change->iItem < 0) return 0;
    const UINT changed = change->uNewState ^ change->uOldState;
    if ((changed & LVIS_STATEIMAGEMASK) && !m_showing) TickedChanged(change->iItem);
    if (changed & LVIS_SELECTED) EnableMoves();
    return 0;
}

// Both orders and patterns exclude each other, and one of them is always chosen: ticking
// one side clears the other, and clearing the last pattern gives both orders back.
void CCombinationsDialog::TickedChanged(int index) {
    const bool ticked = ListView_GetCheckState(List(), index) != FALSE;
    Row& row = m_rows[static_cast<std::size_t>(index)];
    if (row.ticked == ticked) return;
    row.ticked = ticked;
    const bool anyPattern = std::any_of(m_rows.begin(), m_rows.end(), [](const Row& r) {
        return r.pattern && r.ticked;
    });
    if (!row.pattern && ticked) {
        for (Row& other : m_rows) other.ticked = !other.pattern;
    } else {
        m_rows.front().ticked = !anyPattern;
    }
    m_showing = true;
    for (int other = 0; other < static_cast<int>(m_rows.size()); ++other)
        SetTicked(List(), other, m_rows[static_cast<std::size_t>(other)].ticked);
    m_showing = false;
    if (row.pattern) {
        m_toPlace.push_back(*row.pattern);
        ::PostMessageW(m_hWnd, kPlaceTickedMessage, 0, 0);
    }
    ShowTotal();
}

LRESULT CCombinationsDialog::OnPlaceTicked(WPARAM, LPARAM) {
    for (const KeywordPattern& pattern : std::exchange(m_toPlace, {})) {
        const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                      [&](const Row& r) { return r.pattern == pattern; });
        if (row != m_rows.end()) PlaceTicked(static_cast<int>(row - m_rows.begin()));
    }
    return 0;
}

// The ticked patterns run in the order they stand, so a pattern ticked goes after those
// ticked before it, whatever place the list gave it; one cleared leaves them, standing just
// after the last still ticked. The row stays selected where it goes.
void CCombinationsDialog::PlaceTicked(int index) {
    int lastTicked = 0;
    for (int other = 1; other < static_cast<int>(m_rows.size()); ++other)
        if (other != index && m_rows[static_cast<std::size_t>(other)].ticked) lastTicked = other;
    const bool ticked = m_rows[static_cast<std::size_t>(index)].ticked;
    const int to = lastTicked > index ? lastTicked : ticked ? lastTicked + 1 : index;
    if (to != index) MoveRow(index, to);
    ListView_SetItemState(List(), to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(List(), to, FALSE);
}

// The rows between the two places each move one place towards from.
void CCombinationsDialog::MoveRow(int from, int to) {
    const auto at = [this](int index) { return m_rows.begin() + index; };
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
    for (int row = std::min(from, to); row <= std::max(from, to); ++row) ShowRow(row);
}

void CCombinationsDialog::OnProductsInList1() { ChooseProductPatterns(1); }
void CCombinationsDialog::OnProductsInList2() { ChooseProductPatterns(2); }
void CCombinationsDialog::OnProductsInList3() { ChooseProductPatterns(3); }

// The ready-made patterns alone are ticked, first and in their order.
void CCombinationsDialog::ChooseProductPatterns(int productList) {
    m_rows = RowsChoosing(ProductPatterns(productList));
    m_toPlace.clear();
    ShowExamples();
    ListView_SetItemState(List(), 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(List(), 0, FALSE);
    EnableMoves();
    ShowTotal();
}

void CCombinationsDialog::OnStyleClicked() {
    UpdateControls(true, {IDC_JOIN_SPACE, IDC_JOIN_NONE, IDC_LOWERCASE, IDC_SQUEEZE_SPACES,
                          IDC_NO_REPEATED_WORDS});
    ShowExamples();
}

LineStyle CCombinationsDialog::StyleShown() const {
    return {m_bJoinNone ? Joiner::None : Joiner::Space, m_bLowercase, m_bSqueezeSpaces,
            m_bNoRepeatedWords};
}

int CCombinationsDialog::Selected() const {
    return static_cast<int>(::SendMessageW(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                           LVNI_SELECTED));
}

void CCombinationsDialog::OnMoveUp() { Move(-1); }
void CCombinationsDialog::OnMoveDown() { Move(1); }

// Both orders stays first: it is never run together with a pattern.
void CCombinationsDialog::Move(int by) {
    const int from = Selected();
    const int to = from + by;
    if (from < 1 || to < 1 || to >= static_cast<int>(m_rows.size())) return;
    std::swap(m_rows[static_cast<std::size_t>(from)], m_rows[static_cast<std::size_t>(to)]);
    ShowRow(from);
    ShowRow(to);
    ListView_SetItemState(List(), to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(List(), to, FALSE);
    EnableMoves();
}

// A button that cannot move the selected row is off; the focus, if it was there, goes to the
// list, where the next row can be chosen.
void CCombinationsDialog::EnableMoves() {
    const int selected = Selected();
    const int last = static_cast<int>(m_rows.size()) - 1;
    const std::pair<int, bool> buttons[] = {{IDC_MOVE_UP, selected >= 2},
                                            {IDC_MOVE_DOWN, selected >= 1 && selected < last}};
    for (const auto& [id, enable] : buttons) {
        const HWND button = GetDlgItem(id);
        if (!enable && ::GetFocus() == button)
            SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(List()), TRUE);
        ::EnableWindow(button, enable);
    }
}
