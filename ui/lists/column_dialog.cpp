#include "lists/column_dialog.h"

#include <algorithm>

#include "app_texts.h"
#include "report_numbers.h"
#include "resource.h"
#include "win/hooks.h"
#include "text.h"
#include "os/unicode.h"

namespace {

// How many of a column's cells its line in the list shows.
constexpr std::size_t kCellsShown = 3;

std::optional<TableChoice> AskWithDialog(HWND owner, const std::string& fileName,
                                         std::string_view text, const ListTable& table) {
    CColumnDialog dialog(owner, fileName, text, table);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.Choice();
}

CReplaceable<ListColumnQuestionHandler> g_question{&AskWithDialog};

// A cell on one line of a list box: a quoted cell's line breaks become spaces.
std::string OnOneLine(std::string_view cell) {
    std::string line(Trim(cell));
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

// The name a drop-down gives a column: the header's, or its number.
std::string ColumnLabel(const ListTable& table, std::size_t column, bool headerNamesColumns) {
    const std::string_view name = headerNamesColumns ? table.ColumnName(column) : "";
    return name.empty() ? "Column " + std::to_string(column + 1) : OnOneLine(name);
}

void AddCount(std::string& text, std::uint64_t count, std::string_view one, std::string_view many) {
    if (count == 0) return;
    text += text.empty() ? "" : ", ";
    text += Counted(count, one, many);
}

}  // namespace

std::string DescribeColumn(const ListTable& table, std::size_t column, bool headerNamesColumns) {
    std::string text = "Column " + std::to_string(column + 1) + ":";
    if (headerNamesColumns) {
        const std::string_view name = table.ColumnName(column);
        return text + " " + (name.empty() ? std::string("(no name)") : OnOneLine(name));
    }
    std::size_t shown = 0;
    for (std::size_t r = table.headerRow; r < table.rows.size(); ++r) {
        const TableRow& row = table.rows[r];
        if (column >= row.size() || Trim(row[column]).empty()) continue;
        if (shown == kCellsShown) return text + ", \u2026";
        text += shown++ ? ", " : " ";
        text += OnOneLine(row[column]);
    }
    return text;
}

std::string DescribeTableCounts(const TableCounts& counts) {
    std::string leftOut;
    AddCount(leftOut, counts.titles, "title line", "title lines");
    if (counts.header > 0) leftOut += leftOut.empty() ? "the header" : ", the header";
    AddCount(leftOut, counts.totals, "totals row", "totals rows");
    AddCount(leftOut, counts.blank, "without a keyword", "without a keyword");
    AddCount(leftOut, counts.belowFilter, "below the figure", "below the figure");
    const std::string keywords = Counted(counts.keywords, "keyword", "keywords");
    return leftOut.empty() ? keywords : keywords + "; left out: " + leftOut;
}

std::optional<TableChoice> AskListColumn(HWND owner, const std::string& fileName,
                                         std::string_view text, const ListTable& table) {
    return g_question(owner, fileName, text, table);
}

ListColumnQuestionHandler SetListColumnQuestionHandler(ListColumnQuestionHandler handler) noexcept {
    return g_question.Replace(handler);
}

CColumnDialog::CColumnDialog(HWND owner, const std::string& fileName, std::string_view text,
                             const ListTable& table)
    : CMessageMapped(IDD_COLUMN_DIALOG, owner),
      m_fileName(fileName),
      m_text(text),
      m_table(table),
      m_choice(OfferedChoice(table)),
      m_strQuestion(fileName + " is a table. Take the keywords from:"),
      m_bHeader(m_choice.headerNamesColumns) {}

std::span<const MessageEntry<CColumnDialog>> CColumnDialog::MessageMap() {
    static constexpr MessageEntry<CColumnDialog> kMap[] = {
        OnControlNotify<IDC_COLUMN_LIST, LBN_DBLCLK, &CColumnDialog::OnOK>(),
        OnControlNotify<IDC_COLUMN_LIST, LBN_SELCHANGE, &CColumnDialog::OnChoiceChanged>(),
        OnCommand<IDC_FIRST_ROW_NAMES, &CColumnDialog::OnHeaderClicked>(),
        OnCommand<IDC_ROW_FILTER, &CColumnDialog::OnFilterClicked>(),
        OnControlNotify<IDC_FILTER_COLUMN, CBN_SELCHANGE, &CColumnDialog::OnChoiceChanged>(),
        OnControlNotify<IDC_FILTER_MINIMUM, EN_CHANGE, &CColumnDialog::OnChoiceChanged>(),
    };
    return kMap;
}

BOOL CColumnDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    ShowColumns();
    ShowNumberColumns();
    EnableFilter();
    ShowCounts();
    CenterWindow();
    return result;
}

void CColumnDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_COLUMN_QUESTION, m_strQuestion);
    DDX_Check(dx, IDC_FIRST_ROW_NAMES, m_bHeader);
    DDX_Check(dx, IDC_ROW_FILTER, m_bFilter);
    DDX_CBIndex(dx, IDC_FILTER_COLUMN, m_nFilterColumn);
    DDX_Text(dx, IDC_FILTER_MINIMUM, m_strMinimum);
}

void CColumnDialog::ShowColumns() {
    const HWND list = GetDlgItem(IDC_COLUMN_LIST);
    const LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    const std::size_t chosen = selected == LB_ERR
                                   ? m_choice.column
                                   : static_cast<std::size_t>(
                                         ::SendMessageW(list, LB_GETITEMDATA, selected, 0));
    std::vector<std::size_t> order;
    if (m_table.keywordColumn) order.push_back(*m_table.keywordColumn);
    for (std::size_t column = 0; column < m_table.Columns(); ++column)
        if (column != m_table.keywordColumn) order.push_back(column);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const std::size_t column : order) {
        const LRESULT row = ::SendMessageW(
            list, LB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(Widen(DescribeColumn(m_table, column, m_bHeader)).c_str()));
        ::SendMessageW(list, LB_SETITEMDATA, row, static_cast<LPARAM>(column));
        if (column == chosen) ::SendMessageW(list, LB_SETCURSEL, row, 0);
    }
}

void CColumnDialog::ShowNumberColumns() {
    const std::size_t chosen = m_nFilterColumn >= 0 && static_cast<std::size_t>(m_nFilterColumn) <
                                                           m_numberColumns.size()
                                   ? m_numberColumns[static_cast<std::size_t>(m_nFilterColumn)]
                                   : 0;
    m_numberColumns = NumberColumns(m_table, m_bHeader);
    const HWND columns = GetDlgItem(IDC_FILTER_COLUMN);
    ::SendMessageW(columns, CB_RESETCONTENT, 0, 0);
    m_nFilterColumn = 0;
    for (std::size_t i = 0; i < m_numberColumns.size(); ++i) {
        ::SendMessageW(columns, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(
                           Widen(ColumnLabel(m_table, m_numberColumns[i], m_bHeader)).c_str()));
        if (m_numberColumns[i] == chosen) m_nFilterColumn = static_cast<int>(i);
    }
    UpdateControls(false, {IDC_FILTER_COLUMN});
}

// A table without numbers has nothing to keep rows by.
void CColumnDialog::EnableFilter() {
    const bool numbers = !m_numberColumns.empty();
    ::EnableWindow(GetDlgItem(IDC_ROW_FILTER), numbers);
    for (const int id : {IDC_FILTER_COLUMN, IDC_FILTER_LABEL, IDC_FILTER_MINIMUM})
        ::EnableWindow(GetDlgItem(id), numbers && m_bFilter);
}

void CColumnDialog::OnHeaderClicked() {
    UpdateControls(true, {IDC_FIRST_ROW_NAMES, IDC_FILTER_COLUMN});
    ShowColumns();
    ShowNumberColumns();
    EnableFilter();
    ShowCounts();
}

void CColumnDialog::OnFilterClicked() {
    UpdateControls(true, {IDC_ROW_FILTER});
    EnableFilter();
    if (m_bFilter) ::SetFocus(GetDlgItem(IDC_FILTER_MINIMUM));
    ShowCounts();
}

void CColumnDialog::OnChoiceChanged() { ShowCounts(); }

std::optional<TableChoice> CColumnDialog::ChoiceShown(std::string* why) {
    UpdateControls(true, {IDC_FIRST_ROW_NAMES, IDC_ROW_FILTER, IDC_FILTER_COLUMN, IDC_FILTER_MINIMUM});
    TableChoice choice;
    const HWND list = GetDlgItem(IDC_COLUMN_LIST);
    const LRESULT selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    choice.column = selected == LB_ERR ? m_choice.column
                                       : static_cast<std::size_t>(
                                             ::SendMessageW(list, LB_GETITEMDATA, selected, 0));
    choice.headerNamesColumns = m_bHeader;
    if (!m_bFilter || m_numberColumns.empty() || m_nFilterColumn < 0) return choice;
    const std::size_t column = m_numberColumns[static_cast<std::size_t>(m_nFilterColumn)];
    const std::optional<double> least = ParseReportNumber(m_strMinimum, m_table.decimalMark);
    if (!least) {
        if (why)
            *why = (Trim(m_strMinimum).empty() ? std::string("No figure was typed")
                                               : "\u201C" + std::string(Trim(m_strMinimum)) +
                                                     "\u201D is not a number") +
                   ": type the least " + ColumnLabel(m_table, column, m_bHeader) +
                   " a row must have to be kept, such as 1000, or untick \u201COnly rows "
                   "whose\u201D.";
        return std::nullopt;
    }
    choice.filters.push_back({column, *least});
    return choice;
}

void CColumnDialog::ShowCounts() {
    const std::optional<TableChoice> choice = ChoiceShown(nullptr);
    SetWindowText(GetDlgItem(IDC_TABLE_COUNTS),
                  choice ? DescribeTableCounts(KeywordsOfTable(m_text, m_table, *choice).counts)
                         : std::string("Type the least figure a row must have."));
}

void CColumnDialog::OnOK() {
    std::string why;
    const std::optional<TableChoice> choice = ChoiceShown(&why);
    if (!choice) {
        Warn(m_hWnd, why);
        ::SetFocus(GetDlgItem(IDC_FILTER_MINIMUM));
        return;
    }
    m_choice = *choice;
    EndDialog(IDOK);
}
