#include "lists/column_dialog.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "match_forms.h"
#include "resource.h"
#include "text.h"
#include "os/unicode.h"

namespace {

// The names ad platforms and keyword tools give the column of keywords.
constexpr std::array<std::string_view, 6> kKeywordColumnNames = {
    "keyword", "keywords", "search term", "search terms", "query", "search query"};

// How many of a column's cells its line in the list shows.
constexpr std::size_t kCellsShown = 3;

bool IsKeywordColumnName(std::string_view cell) {
    return std::any_of(kKeywordColumnNames.begin(), kKeywordColumnNames.end(),
                       [&](std::string_view name) {
                           return EqualsIgnoringAsciiCase(Trim(cell), name);
                       });
}

// "Column 2: Keyword, red shoes, blue shoes, …": the first cells, as the file has them.
std::string DescribeColumn(const ListTable& table, std::size_t column) {
    std::string text = "Column " + std::to_string(column + 1) + ":";
    std::size_t shown = 0;
    for (const auto& row : table.rows) {
        if (column >= row.size() || Trim(row[column]).empty()) continue;
        if (shown == kCellsShown) return text + ", \u2026";
        text += shown++ ? ", " : " ";
        text += Trim(row[column]);
    }
    return text;
}

std::optional<ListColumnChoice> AskWithDialog(HWND owner, const std::string& fileName,
                                              const ListTable& table) {
    CColumnDialog dialog(owner, fileName, table);
    if (dialog.DoModal() != IDOK) return std::nullopt;
    return dialog.Choice();
}

ListColumnQuestionHandler g_question = &AskWithDialog;

}  // namespace

ListColumnChoice FirstChoiceFor(const ListTable& table) {
    ListColumnChoice choice;
    if (table.rows.size() < 2) return choice;
    const auto& names = table.rows[0];
    choice.firstRowNames = std::any_of(names.begin(), names.end(), &IsKeywordColumnName);
    if (choice.firstRowNames) {
        choice.column = static_cast<std::size_t>(
            std::find_if(names.begin(), names.end(), &IsKeywordColumnName) - names.begin());
    }
    return choice;
}

std::optional<ListColumnChoice> AskListColumn(HWND owner, const std::string& fileName,
                                              const ListTable& table) {
    return g_question(owner, fileName, table);
}

ListColumnQuestionHandler SetListColumnQuestionHandler(ListColumnQuestionHandler handler) noexcept {
    const ListColumnQuestionHandler previous = g_question;
    g_question = handler ? handler : &AskWithDialog;
    return previous;
}

CColumnDialog::CColumnDialog(HWND owner, const std::string& fileName, const ListTable& table)
    : CMessageMapped(IDD_COLUMN_DIALOG, owner),
      m_fileName(fileName),
      m_table(table),
      m_choice(FirstChoiceFor(table)),
      m_strQuestion(fileName + " is a table. Take the keywords from:") {}

std::span<const MessageEntry<CColumnDialog>> CColumnDialog::MessageMap() {
    static constexpr MessageEntry<CColumnDialog> kMap[] = {
        OnControlNotify<IDC_COLUMN_LIST, LBN_DBLCLK, &CColumnDialog::OnOK>(),
    };
    return kMap;
}

BOOL CColumnDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    const HWND list = GetDlgItem(IDC_COLUMN_LIST);
    for (std::size_t column = 0; column < m_table.Columns(); ++column)
        ::SendMessageW(list, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(Widen(DescribeColumn(m_table, column)).c_str()));
    ::SendMessageW(list, LB_SETCURSEL, m_choice.column, 0);
    CenterWindow();
    return result;
}

void CColumnDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_COLUMN_QUESTION, m_strQuestion);
    DDX_Check(dx, IDC_FIRST_ROW_NAMES, m_choice.firstRowNames);
}

void CColumnDialog::OnOK() {
    UpdateData(true);
    const LRESULT selected = ::SendMessageW(GetDlgItem(IDC_COLUMN_LIST), LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR) m_choice.column = static_cast<std::size_t>(selected);
    EndDialog(IDOK);
}
