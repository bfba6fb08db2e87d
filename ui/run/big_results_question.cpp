#include "run/big_results_question.h"

#include <commctrl.h>

#include <string>

#include "app_texts.h"
#include "os/unicode.h"
#include "resource.h"
#include "run/showing_time.h"
#include "run/size_check.h"
#include "win/wnd.h"

namespace {

BigResultsAnswer AskWithTaskDialog(HWND owner, const BigResults& results) {
    const std::wstring instruction = Widen(BigResultsInstruction(results));
    const std::wstring content =
        Widen("Showing them here takes " + DescribeDuration(results.showing) +
              " on this computer; Save to File takes seconds. Results 1 is saved beside the "
              "file, with \u201c-pairs\u201d added to its name.");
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
    config.pszContent = content.c_str();
    config.cButtons = static_cast<UINT>(std::size(buttons));
    config.pButtons = buttons;
    config.nDefaultButton = IDC_SAVE_TO_FILE;
    // The task dialog places itself relative to the window only now and then under Wine; it is
    // placed again once made.
    config.pfCallback = [](HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR) -> HRESULT {
        if (notification == TDN_CREATED) CenterWindowOver(dialog, ::GetWindow(dialog, GW_OWNER));
        return S_OK;
    };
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

std::string BigResultsInstruction(const BigResults& results) {
    if (results.results1Lines <= results.lines)
        return "These lists make up to " + WithThousands(results.lines) + " lines in Results 2.";
    return "These lists make up to " + WithThousands(results.results1Lines) +
           " lines in Results 1 and " + WithThousands(results.lines) + " in Results 2.";
}

BigResultsAnswer AskAboutBigResults(HWND owner, const BigResults& results) {
    return g_question(owner, results);
}

BigResultsQuestionHandler SetBigResultsQuestionHandler(BigResultsQuestionHandler handler) noexcept {
    const BigResultsQuestionHandler previous = g_question;
    g_question = handler ? handler : &AskWithTaskDialog;
    return previous;
}
