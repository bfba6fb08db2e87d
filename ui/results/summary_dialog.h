#pragma once
// What an export wrote, said after saving in a small dialog whose text can be selected and
// copied with a button, for a note to a colleague or a check before the upload. Tests put
// their own function in place of the dialog, as with the message box (win/hooks.h).

#include <windows.h>

#include <string>
#include <string_view>

#include "win/resizable_dialog.h"

using SummaryHandler = void (*)(HWND owner, std::string_view caption, std::string_view text);

// Lines of text end in "\n".
void ShowSummary(HWND owner, std::string_view caption, std::string_view text);

// Returns the handler it replaces; nullptr restores the real dialog.
SummaryHandler SetSummaryHandler(SummaryHandler handler) noexcept;

class CSummaryDialog : public CMessageMapped<CSummaryDialog, CResizableDialog> {
public:
    CSummaryDialog(HWND owner, std::string_view caption, std::string_view text);
    static std::span<const MessageEntry<CSummaryDialog>> MessageMap();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnCopy();

private:
    std::string m_strCaption;
    std::string m_strText;  // lines ended by CR LF, as the edit box shows them
};
