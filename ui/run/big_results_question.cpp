#include "run/big_results_question.h"

#include <string>

#include "app_texts.h"
#include "os/unicode.h"
#include "resource.h"
#include "win/hooks.h"
#include "run/showing_time.h"
#include "text.h"
#include "win/hooks.h"

namespace {

BigResultsAnswer AskWithTaskDialog(HWND owner, const BigResults& results) {
    constexpr ChoiceButton kButtons[] = {
        {IDC_SAVE_TO_FILE, L"&Save to File\u2026"},
        {IDC_SHOW_HERE, L"S&how Here"},
        {IDCANCEL, L"Cancel"},
    };
    const int pressed = AskChoice(
        owner, kAppCaption, ChoiceIcon::Information, BigResultsInstruction(results),
        "Showing them here takes " + DescribeDuration(results.showing) +
            " on this computer; Save to File takes seconds. Results 1 is saved beside the "
            "file, with \u201c-pairs\u201d added to its name.",
        kButtons, IDC_SAVE_TO_FILE);
    switch (pressed) {
        case IDC_SAVE_TO_FILE:
            return BigResultsAnswer::SaveToFile;
        case IDC_SHOW_HERE:
            return BigResultsAnswer::ShowHere;
        default:
            return BigResultsAnswer::Cancel;
    }
}

CReplaceable<BigResultsQuestionHandler> g_question{&AskWithTaskDialog};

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
    return g_question.Replace(handler);
}
