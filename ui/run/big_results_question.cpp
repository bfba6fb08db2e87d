#include "run/big_results_question.h"

#include <commctrl.h>

#include <string>

#include "run/showing_time.h"
#include "run/size_check.h"
#include "win/unicode.h"

namespace {

BigResultsAnswer AskWithTaskDialog(HWND owner, const BigResults& results) {
    const std::wstring instruction =
        Widen("These lists make up to " + WithThousands(results.lines) + " lines in Results 2.");
    const std::wstring content =
        Widen("Showing them here takes " + DescribeDuration(results.showing) +
              " on this computer; Save to File takes seconds. Results 1 is saved beside the "
              "file, with \u201c-pairs\u201d added to its name.");
    const TASKDIALOG_BUTTON buttons[] = {
        {kSaveToFileButton, L"&Save to File\u2026"},
        {kShowHereButton, L"S&how Here"},
        {IDCANCEL, L"Cancel"},
    };
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = L"Lexiweave";
    config.pszMainIcon = TD_INFORMATION_ICON;
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = content.c_str();
    config.cButtons = static_cast<UINT>(std::size(buttons));
    config.pButtons = buttons;
    config.nDefaultButton = kSaveToFileButton;
    int pressed = IDCANCEL;
    if (FAILED(::TaskDialogIndirect(&config, &pressed, nullptr, nullptr)))
        return BigResultsAnswer::Cancel;
    switch (pressed) {
        case kSaveToFileButton:
            return BigResultsAnswer::SaveToFile;
        case kShowHereButton:
            return BigResultsAnswer::ShowHere;
        default:
            return BigResultsAnswer::Cancel;
    }
}

BigResultsQuestionHandler g_question = &AskWithTaskDialog;

}  // namespace

BigResultsAnswer AskAboutBigResults(HWND owner, const BigResults& results) {
    return g_question(owner, results);
}

BigResultsQuestionHandler SetBigResultsQuestionHandler(BigResultsQuestionHandler handler) noexcept {
    const BigResultsQuestionHandler previous = g_question;
    g_question = handler ? handler : &AskWithTaskDialog;
    return previous;
}
