#pragma once
// The small dialog asked before a result box is exported: the campaign and ad group its rows
// belong to, and whether every line goes out as a negative keyword. Tests put their own
// function in place of the dialog, as with the message box (win/hooks.h).

#include <windows.h>

#include <string>

#include "keyword_export.h"
#include "win/dialog.h"

struct ExportAnswers {
    std::string campaign{kDefaultCampaign};
    std::string adGroup{kDefaultAdGroup};
    bool negatives = false;
};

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
    static std::span<const MessageEntry<CExportDialog>> MessageMap();

    // The names trimmed; valid once the dialog ended with OK.
    ExportAnswers Answers() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnNegativeClicked();

private:
    void ShowNote();
    bool NamesNeeded() const noexcept { return NamesRows(m_format); }

    ExportFormat m_format;
    std::string m_strCampaign;
    std::string m_strAdGroup;
    bool m_bNegative = false;
};
