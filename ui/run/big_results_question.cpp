#include "run/big_results_question.h"

#include <commctrl.h>

#include <string>

#include "app_texts.h"
#include "os/unicode.h"
#include "resource.h"
#include "run/size_check.h"

namespace {

BigResultsAnswer AskWithTaskDialog(HWND owner, std::uint64_t lines) {
    const std::wstring instruction =
        Widen("These lists make up to " + WithThousands(lines) + " keywords.");
    const wchar_t* content =
        L"Showing that many here takes a long time. Save them to a file instead? Results 1 "
        L"is saved beside it, with \u201c-pairs\u201d added to the name.";
    const TASKDIALOG_BUTTON buttons[] = {
        {IDC_SAVE_TO_FILE, L"&Save to File\u2026"},
        {IDC_SHOW_HERE, L"S&how Here"},
        {IDCANCEL, L"Cancel"},
    };
    const std::wstring caption = Widen(kAppCaption);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = TD_INFORMATION_ICON;
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = content;
    config.cButtons = static_cast<UINT>(std::size(buttons));
    config.pButtons = buttons;
    config.nDefaultButton = IDC_SAVE_TO_FILE;
    int pressed = IDCANCEL;
    if (FAILED(::TaskDialogIndirect(&config, &pressed, nullptr, nullptr)))
        return BigResultsAnswer::Cancel;
    switch (pressed) {
        case IDC_SAVE_TO_FILE:
            return BigResultsAnswer::SaveToFile;
        case IDC_SHOW_HERE:
            return BigResultsAnswer::ShowHere;
        default:
            return BigResultsAnswer::Cancel;
    }
}

BigResultsQuestionHandler g_question = &AskWithTaskDialog;

}  // namespace

BigResultsAnswer AskAboutBigResults(HWND owner, std::uint64_t lines) {
    return g_question(owner, lines);
}

BigResultsQuestionHandler SetBigResultsQuestionHandler(BigResultsQuestionHandler handler) noexcept {
    const BigResultsQuestionHandler previous = g_question;
    g_question = handler ? handler : &AskWithTaskDialog;
    return previous;
}
