#pragma once
// The question asked when a list file is a table: which column holds the keywords, and whether
// the first row names the columns rather than holding keywords. Tests put their own function
// in place of the dialog, as with the message box (win/hooks.h).

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

#include "list_table.h"
#include "win/dialog.h"

struct ListColumnChoice {
    std::size_t column = 0;   // from 0
    bool firstRowNames = false;
};

// What is offered at first: the first column, and the first row left out when one of its cells
// is a name such tables give their keywords ("Keyword", "Search term"...).
ListColumnChoice FirstChoiceFor(const ListTable& table);

// fileName: the file's own name, for the question. Nothing when the user cancelled.
using ListColumnQuestionHandler = std::optional<ListColumnChoice> (*)(
    HWND owner, const std::string& fileName, const ListTable& table);

std::optional<ListColumnChoice> AskListColumn(HWND owner, const std::string& fileName,
                                              const ListTable& table);

// Returns the handler it replaces; nullptr restores the real dialog.
ListColumnQuestionHandler SetListColumnQuestionHandler(ListColumnQuestionHandler handler) noexcept;

class CColumnDialog : public CMessageMapped<CColumnDialog, CDialog> {
public:
    CColumnDialog(HWND owner, const std::string& fileName, const ListTable& table);
    static std::span<const MessageEntry<CColumnDialog>> MessageMap();

    // Valid once the dialog ended with OK.
    ListColumnChoice Choice() const noexcept { return m_choice; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    const std::string m_fileName;
    const ListTable& m_table;
    ListColumnChoice m_choice;
    std::string m_strQuestion;
};
