#pragma once
// The small dialog asked before a result box is exported: the campaign and ad group its rows
// belong to, whether every line goes out as a negative keyword, and for an editor's table how
// its ad groups are made and what each keyword carries. Tests put their own
// function in place of the dialog, as with the message box (win/hooks.h).

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "keyword_export.h"
#include "win/dialog.h"

struct ExportAnswers {
    std::string campaign{kDefaultCampaign};
    std::string adGroup{kDefaultAdGroup};
    bool negatives = false;
    // One ad group per keyword, named after it; adGroup is then not used.
    bool groupPerKeyword = false;
    // 1 to 3: one ad group per keyword of that list, named after it, and adGroup for the
    // lines made without one; 0: not so.
    int adGroupList = 0;
    // Keywords in one ad group before the next part starts; 0 for no split, none for the
    // format's own limit (MaxKeywordsPerAdGroup).
    std::optional<std::uint64_t> splitAt{};
    bool sculpt = false;          // the other ad groups' keywords as negative exact keywords
    bool adGroupRecords = false;  // Microsoft Advertising: an Ad Group record, paused
    std::string maxCpc{};         // empty: no bid column
    std::string finalUrl{};       // empty: no landing page column
};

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
    static std::span<const MessageEntry<CExportDialog>> MessageMap();

    // The names trimmed; valid once the dialog ended with OK.
    ExportAnswers Answers() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;
    void OnNegativeClicked();
    void OnAdGroupsClicked();

private:
    void ShowNote();
    void EnableControls();
    // Says what is wrong with the typed answers and puts the caret there; false when none is.
    bool RefuseAnswers();
    // The first field, top to bottom, that the table cannot take, and why; an empty text
    // when all will do.
    std::pair<int, std::string> FirstProblem() const;
    bool NamesNeeded() const noexcept { return NamesRows(m_format); }

    ExportFormat m_format;
    std::string m_strCampaign;
    std::string m_strAdGroup;
    bool m_bNegative = false;
    bool m_bOneAdGroup = true;
    bool m_bGroupPerList = false;
    int m_nList;  // the row of the list chosen: 0 for list 1
    bool m_bGroupPerKeyword = false;
    std::string m_strSplitAt;
    std::optional<std::uint64_t> m_splitAt;  // as given, until OK reads the field
    bool m_bSculpt = false;
    bool m_bAdGroupRecords = false;
    std::string m_strMaxCpc;
    std::string m_strFinalUrl;
};
