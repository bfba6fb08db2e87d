#pragma once
// The question asked when a list file is a table: which column holds the keywords, whether
// the first row names the columns rather than holding keywords, and whether only the rows
// whose figure in a column of numbers reaches one are taken. Tests put their own function
// in place of the dialog, as with the message box (win/hooks.h).

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list_table.h"
#include "win/dialog.h"

// fileName: the file's own name, for the question; text: the file's list text, which the
// table was told from. Nothing when the user cancelled.
using ListColumnQuestionHandler = std::optional<TableChoice> (*)(
    HWND owner, const std::string& fileName, std::string_view text, const ListTable& table);

std::optional<TableChoice> AskListColumn(HWND owner, const std::string& fileName,
                                         std::string_view text, const ListTable& table);

// Returns the handler it replaces; nullptr restores the real dialog.
ListColumnQuestionHandler SetListColumnQuestionHandler(ListColumnQuestionHandler handler) noexcept;

// "Column 2: Keyword" where the first row names the columns, "Column 2: red shoes, blue
// shoes, …" where it does not: the first cells, as the file has them, the title left out.
std::string DescribeColumn(const ListTable& table, std::size_t column, bool headerNamesColumns);

// "12 keywords; left out: 2 title lines, the header, 3 below the figure": what a choice
// takes, for the person choosing.
std::string DescribeTableCounts(const TableCounts& counts);

class CColumnDialog : public CMessageMapped<CColumnDialog, CDialog> {
public:
    CColumnDialog(HWND owner, const std::string& fileName, std::string_view text,
                  const ListTable& table);
    static std::span<const MessageEntry<CColumnDialog>> MessageMap();

    // Valid once the dialog ended with OK.
    const TableChoice& Choice() const noexcept { return m_choice; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    void OnHeaderClicked();
    void OnFilterClicked();
    void OnChoiceChanged();

    // The list box's rows, the column of keywords first, each with its column.
    void ShowColumns();
    void ShowNumberColumns();
    void EnableFilter();
    // What the controls choose; nothing, with why, when the figure is no number.
    std::optional<TableChoice> ChoiceShown(std::string* why);
    void ShowCounts();

    const std::string m_fileName;
    const std::string_view m_text;
    const ListTable& m_table;
    TableChoice m_choice;
    std::string m_strQuestion;
    bool m_bHeader = false;
    bool m_bFilter = false;
    int m_nFilterColumn = 0;  // a row of the drop-down, an index of m_numberColumns
    std::string m_strMinimum;
    std::vector<std::size_t> m_numberColumns;
};
