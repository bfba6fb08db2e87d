#pragma once
// The dialog asked before a result box is exported: the campaign and ad group its rows
// belong to, and for an editor's table, on three pages, how its ad groups are made and named,
// what each keyword carries (negative or not, bids, landing page), and what the campaign
// holds itself (negative keywords, and for Microsoft Advertising a record that creates it).
// Tests put their own function in place of the dialog, as with the message box (win/hooks.h).

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "keyword_export.h"
#include "results/export_answers.h"
#include "win/dialog.h"
#include "win/dialog_pages.h"

// What splitAt comes to for a format: the format's limit when the user set none.
std::uint64_t SplitAtFor(const ExportAnswers& answers, ExportFormat format) noexcept;

// "Export for Google Ads Editor", "Export as CSV": the command, as its dialogs name it.
std::string ExportTitle(ExportFormat format);

// Why a table of the format leaves some negative keywords out, as the window says it:
// "Microsoft Advertising takes negative keywords as phrase or exact only."; empty for a
// format that holds them all.
std::string LeftOutNegativesReason(ExportFormat format);

// Shows answers and lets the user change them; false when the user cancelled, and answers
// are then as they were. A CSV table has no campaign or ad group, so only the check box asks.
using ExportQuestionHandler = bool (*)(HWND owner, ExportFormat format, ExportAnswers& answers);

bool AskExportAnswers(HWND owner, ExportFormat format, ExportAnswers& answers);

// Returns the handler it replaces; nullptr restores the real dialog.
ExportQuestionHandler SetExportQuestionHandler(ExportQuestionHandler handler) noexcept;

class CExportDialog : public CMessageMapped<CExportDialog, CDialog> {
public:
    CExportDialog(HWND owner, ExportFormat format, const ExportAnswers& answers);
    ~CExportDialog() override;
    static std::span<const MessageEntry<CExportDialog>> MessageMap();

    // The answers trimmed; valid once the dialog ended with OK.
    ExportAnswers Answers() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnNegativeClicked();
    void OnAdGroupsClicked();
    void OnCreateCampaignClicked();
    void OnOpenNegatives();
    LRESULT OnNotify(const NMHDR* header);

private:
    void ShowNote();
    void EnableControls();
    // Says what is wrong with the typed answers, shows its page and puts the caret there;
    // false when nothing is.
    bool RefuseAnswers();
    // The first field, page by page and top to bottom, that the table cannot take, and why;
    // an empty text when all will do. A campaign negative is selected where it stands.
    struct Problem {
        int id = 0;
        std::string said;
        std::optional<int> line{};  // of a box, the line meant; none: the whole field
    };
    Problem FirstProblem() const;
    Problem NamesProblem(const ExportAnswers& answers) const;
    Problem CampaignProblem(const ExportAnswers& answers) const;
    bool NamesNeeded() const noexcept { return NamesRows(m_format); }

    ExportFormat m_format;
    std::string m_strCampaign;
    std::string m_strAdGroup;
    bool m_bNegative = false;
    bool m_bOneAdGroup = true;
    bool m_bGroupPerList = false;
    int m_nList;  // the row of the list chosen: 0 for list 1
    bool m_bGroupPerKeyword = false;
    std::string m_strNameTemplate;
    std::string m_strSplitAt;
    std::optional<std::uint64_t> m_splitAt;  // as given, until OK reads the field
    bool m_bSculpt = false;
    bool m_bAdGroupRecords = false;
    std::string m_strMaxCpc;
    std::string m_strFinalUrl;
    std::string m_strCampaignNegatives;
    bool m_bCreateCampaign = false;
    std::string m_strDailyBudget;
    std::unique_ptr<CDialogPages> m_pages;
};
