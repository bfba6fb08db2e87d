#include "results/campaign_menu.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "app_texts.h"
#include "results/export_dialog.h"
#include "results/result_sources.h"
#include "results/summary_dialog.h"
#include "keyword_export.h"
#include "keyword_rules.h"
#include "main_window_ids.h"
#include "resource.h"
#include "run/result_files.h"
#include "text.h"
#include "table_export.h"
#include "utf8.h"
#include "win/file_dialog.h"
#include "win/hooks.h"
#include "os/unicode.h"
#include "win/wnd.h"

namespace {

constexpr std::size_t kExamples = 2;
// An example is shown as long as the platform lets a keyword be, with room for the syntax
// around it (-"..."), so the character it names is there to be seen; a platform without a
// limit gets the longest any of them allows.
constexpr std::size_t kSyntaxCharacters = 3;
constexpr std::size_t kLongestLimit = 100;
// Each example stands on a line of its own below its rule: at a platform's length, one fills
// a line.
constexpr std::string_view kRuleIndent = "\n      ";
constexpr std::string_view kExampleIndent = "\n            ";

// Where the results the owner's boxes show came from, or null from a window that does not say.
const ResultOrigin* OriginOf(const EditBox& box) {
    return reinterpret_cast<const ResultOrigin*>(
        ::SendMessageW(box.owner, kResultOriginMessage, 0, 0));
}

// 1 for Results 1, 2 for Results 2.
int BoxNumber(const EditBox& box) { return ::GetDlgCtrlID(box.edit) == IDC_RESULTS1 ? 1 : 2; }

std::string BoxName(const EditBox& box) {
    switch (::GetDlgCtrlID(box.edit)) {
        case IDC_RESULTS1:
            return "Results 1";
        case IDC_RESULTS2:
            return "Results 2";
        default:
            return "This box";
    }
}

bool HoldsKeywords(std::string_view text) {
    bool found = false;
    ForEachBoxLine(text, [&](std::string_view line) {
        found = found || ParseKeywordLine(line).has_value();
    });
    return found;
}

// The first `characters` code points, and an ellipsis when there were more.
std::string Shortened(std::string_view text, std::size_t characters) {
    const std::size_t cut = PrefixOfCharacters(text, characters);
    if (cut == text.size()) return std::string(text);
    return std::string(TrimRight(text.substr(0, cut))) + "\u2026";
}

// Text the user gave, in quotes, as long as the longest keyword a platform allows, its control
// characters shown as their codes.
std::string Quoted(std::string_view text) {
    std::string quoted = "\u201c";
    AppendVisibly(quoted, Shortened(text, kLongestLimit + kSyntaxCharacters));
    return quoted + "\u201d";
}

std::string Lines(std::uint64_t count) {
    return Counted(count, "line", "lines");
}

// "Google Ads: 2 of 10 lines fail", then each failing rule and below it its examples, each
// with where it breaks the rule:
//       1 line: characters other than letters, digits, space and # $ & _ - " [ ] ' + . / :
//             “shoes, red” (',' at 6)
std::string PlatformReport(const CKeywordChecker& checker) {
    const Platform platform = checker.GetPlatform();
    std::string out(PlatformTitle(platform));
    if (checker.FailingLines() == 0) {
        out += checker.LinesChecked() == 1 ? ": the line passes"
                                           : ": all " + Lines(checker.LinesChecked()) + " pass";
        return out;
    }
    out += ": " + WithThousands(checker.FailingLines()) + " of " +
           Lines(checker.LinesChecked()) + (checker.FailingLines() == 1 ? " fails" : " fail");
    const std::size_t limit = RulesOf(platform).maxCharacters;
    const std::size_t shown = (limit ? limit : kLongestLimit) + kSyntaxCharacters;
    for (const CKeywordChecker::RuleResult& result : checker.Results()) {
        if (result.failingLines == 0) continue;
        out += std::string(kRuleIndent) + Lines(result.failingLines) + ": " +
               DescribeRule(platform, result.rule);
        for (const std::string& example : result.examples) {
            const std::string breach = DescribeBreach(platform, result.rule, example);
            // A control character in a keyword is shown as its code, not let loose in the box.
            out += std::string(kExampleIndent) + "\u201c";
            AppendVisibly(out, Shortened(example, shown));
            out += "\u201d" + (breach.empty() ? std::string() : " (" + breach + ")");
        }
        if (result.failingLines > result.examples.size())
            out += std::string(kExampleIndent) + "\u2026 and " +
                   WithThousands(result.failingLines - result.examples.size()) + " more";
    }
    return out;
}

// The text without every keyword that fails on any platform: a list meant for several
// platforms must pass all of them, and one question is easier to answer than three.
// Dropped in the text's own buffer, so a long box is not copied once more for each platform.
DropResult DropFailingOnAnyPlatform(std::string text) {
    DropResult all;
    for (const Platform platform : kPlatforms) {
        const DropCounts step = DropFailingKeywordsInPlace(platform, text);
        all.dropped += step.dropped;
        all.kept = step.kept;
    }
    all.text = std::move(text);
    return all;
}

// The export commands, in menu order: the file name offered, and the letter of the menu
// item's access key.
struct ExportCommand {
    ExportFormat format;
    const char* fileName;
    char accessKey;
};
constexpr ExportCommand kExportCommands[] = {
    {ExportFormat::GoogleAdsEditor, "keywords-google-ads.csv", 'G'},
    {ExportFormat::MicrosoftAds, "keywords-microsoft-advertising.csv", 'M'},
    {ExportFormat::Csv, "keywords.csv", 'V'},
};

const ExportCommand& CommandOf(ExportFormat format) {
    for (const ExportCommand& command : kExportCommands)
        if (command.format == format) return command;
    return kExportCommands[std::size(kExportCommands) - 1];
}

std::string Megabytes(std::uint64_t bytes) {
    constexpr std::uint64_t kMegabyte = 1'000'000;
    return WithThousands((bytes + kMegabyte - 1) / kMegabyte) + " MB";
}

// Why the platform would refuse the table, in the window's words, with the figures.
std::string Refusal(ExportFormat format, const TableLimitBreach& breach) {
    const std::string platform(ExportFormatLabel(format));
    switch (breach.limit) {
    case TableLimit::NegativesPerAdGroup:
        return "one ad group would hold " + WithThousands(breach.figure) +
               " negative keywords, and " + platform + " takes at most " +
               WithThousands(breach.allowed) +
               " in an ad group. Split the ad groups at fewer keywords, or leave the other ad "
               "groups' keywords out.";
    case TableLimit::Rows:
    case TableLimit::BulkFileRows:
        return "the table would hold " + WithThousands(breach.figure) + " rows, and " +
               platform + " takes a bulk file of at most " + WithThousands(breach.allowed) +
               " rows.";
    case TableLimit::BulkFileBytes:
        return "the table would be about " + Megabytes(breach.figure) + ", and " + platform +
               " takes a bulk file of at most " + Megabytes(breach.allowed) + ".";
    case TableLimit::FinalUrlLength:
        return "the landing page of the ad group " + Quoted(breach.adGroup) + " would be " +
               WithThousands(breach.figure) + " characters, and " + platform +
               " takes at most " + WithThousands(breach.allowed) +
               ". Shorten the Final URL or the ad group names.";
    }
    return {};
}

std::string SculptingQuestion(const ExportSummary& counted) {
    return "The other ad groups' keywords add " +
           Counted(counted.negativesAdded, "negative exact keyword", "negative exact keywords") +
           " to " + WithThousands(counted.adGroups) + " ad groups (at most " +
           WithThousands(counted.mostNegativesInAGroup) +
           " in one ad group).\n\nWrite the table with them?";
}

// The ad groups of an export by the keywords of a list: which keyword of the list each line
// of the box was made with, found again from the lists that made the results.
struct ListGroups {
    std::optional<CKeywordSources> sources;
    LineSources lines;

    const CKeywordList* Groups() const { return sources ? &sources->Groups() : nullptr; }
    // Lines that go to the ad group named in the dialog for want of a keyword of the list.
    std::uint64_t WithoutKeyword() const { return lines.withoutKeyword + lines.notMade; }
};

std::string ListName(int list) { return "list " + std::to_string(list); }

// Why no line can be grouped by the list: none of them is the last generation's, or the
// combinations that made them leave the list out.
std::string NoListKeywords(const EditBox& box, const ListGroups& groups, int list) {
    const std::string name = BoxName(box);
    if (groups.lines.withoutKeyword == 0)
        return "none of the lines of " + name +
               " was made from the lists by the last Generate, so none has a keyword of " +
               ListName(list) +
               " to name an ad group after. Generate again, or choose one ad group.";
    return "no line of " + name + " was made with a keyword of " + ListName(list) +
           ". Choose another list, or one ad group.";
}

std::string NotMadeQuestion(const EditBox& box, const ListGroups& groups,
                            const ExportAnswers& answers) {
    const LineSources& lines = groups.lines;
    const std::uint64_t total = lines.sources.size();
    return WithThousands(lines.notMade) + " of " + Lines(total) + " of " + BoxName(box) +
           (lines.notMade == 1 ? " was" : " were") +
           " not made from the lists by the last Generate (typed or changed since), such as " +
           Quoted(lines.firstNotMade) + ", so " + (lines.notMade == 1 ? "it has" : "they have") +
           " no keyword of " + ListName(answers.adGroupList) + ". " +
           (lines.notMade == 1 ? "It goes" : "They go") + " to the ad group " +
           Quoted(answers.adGroup) + ".\n\nWrite the table anyway?";
}

// False, having said why, when the lines cannot be grouped by the list or the user would
// rather not have some of them in the named ad group.
bool FindListGroups(const EditBox& box, std::string_view text, const ExportAnswers& answers,
                    ListGroups& groups) {
    const ResultOrigin* origin = OriginOf(box);
    const ResultOrigin none;
    groups.sources.emplace(FindResultSources(origin ? *origin : none, BoxNumber(box),
                                             answers.adGroupList));
    groups.lines = groups.sources->Find(text);
    if (groups.lines.withKeyword == 0) {
        Warn(box.owner,
             "No file was written: " + NoListKeywords(box, groups, answers.adGroupList));
        return false;
    }
    return groups.lines.notMade == 0 ||
           WarnAndAsk(box.owner, NotMadeQuestion(box, groups, answers));
}

std::string WithoutKeywordNote(const ListGroups& groups, const ExportAnswers& answers) {
    const std::uint64_t lines = groups.WithoutKeyword();
    if (lines == 0) return {};
    return "\n" + Lines(lines) + " without a keyword of " + ListName(answers.adGroupList) +
           (lines == 1 ? " is" : " are") + " in the ad group " + Quoted(answers.adGroup) + ".";
}

// The bids the dialog checked, for every form or per form.
FormBids BidsOf(std::string_view typed) {
    std::string ignored;
    return typed.empty() ? FormBids() : ParseBids(typed, ignored).value_or(FormBids());
}

// The dialog's answers as the engine's choices for a table of the format.
TableChoices ChoicesOf(const ExportAnswers& answers, ExportFormat format) {
    TableChoices choices{.format = format,
                         .campaign = answers.campaign,
                         .adGroup = answers.adGroup,
                         .negatives = answers.negatives,
                         .groupPerKeyword = answers.groupPerKeyword,
                         .adGroupList = answers.adGroupList,
                         .nameTemplate = answers.nameTemplate,
                         .splitAt = answers.splitAt,
                         .sculpting = answers.sculpt,
                         .adGroupRecords = answers.adGroupRecords,
                         .extras = {BidsOf(answers.maxCpc), answers.finalUrl},
                         .campaignNegatives = ReadNegativeList(answers.campaignNegatives)};
    if (answers.createCampaign) choices.campaignRecord = CampaignRecord{answers.dailyBudget};
    return choices;
}

// Keywords a negative of their own campaign or ad group blocks: said, with the offer to
// leave them out. False when the user would rather not export; leaveOut tells the answer.
bool AskAboutConflicts(const EditBox& box, ExportFormat format,
                       const NegativeConflicts& conflicts, bool& leaveOut) {
    leaveOut = false;
    if (conflicts.blocked == 0) return true;
    const std::string platform(PlatformTitle(*EditorPlatform(format)));
    const std::string question =
        BoxName(box) + ": " + DescribeConflicts(conflicts, platform) +
        "\n\nLeave the blocked keywords out of the table? Yes leaves " +
        (conflicts.blocked == 1 ? "it" : "them") + " out, No writes " +
        (conflicts.blocked == 1 ? "it" : "them") + " all the same.";
    switch (ShowMessageBox(box.owner, question, kAppCaption,
                           MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON1)) {
    case IDYES: leaveOut = true; return true;
    case IDNO: return true;
    default: return false;
    }
}

// An editor's table keeps keywords a spreadsheet would run as they are, for the platform's
// import, the campaign's negatives among them; a spreadsheet the table passes through on its
// way would run them. False when the user would rather not write such a table.
bool KeepFormulasAsked(const EditBox& box, ExportFormat format, std::string_view text,
                       std::string_view campaignNegatives) {
    if (!NamesRows(format)) return true;
    const FormulaKeywords inBox = FindFormulaKeywords(text);
    const FormulaKeywords negatives = FindFormulaKeywords(campaignNegatives);
    if (inBox.lines + negatives.lines == 0) return true;
    std::string which;
    if (inBox.lines != 0) which = Lines(inBox.lines) + " of " + BoxName(box);
    if (negatives.lines != 0)
        which += (which.empty() ? "" : " and ") +
                 Counted(negatives.lines, "campaign negative keyword", "campaign negative keywords");
    const bool one = inBox.lines + negatives.lines == 1;
    const std::string question =
        which + (one ? " begins" : " begin") + " with = or @, such as " +
        Quoted(inBox.lines != 0 ? inBox.first : negatives.first) +
        ": a spreadsheet runs such a field as a formula. The " +
        std::string(ExportFormatLabel(format)) +
        " table keeps keywords as they are.\n\nWrite the table anyway?";
    return WarnAndAsk(box.owner, question);
}

// The table measured first, as it will be written, so that one the platform would refuse,
// or one without a row, is never written, and the negatives sculpting adds are asked about.
// False, having said why, when it is not to be written.
bool TableFits(const EditBox& box, ExportFormat format, const TableChoices& choices,
               const TableLines& lines) {
    const TableMeasure measure = MeasureTable(choices, lines);
    if (const std::optional<TableLimitBreach> breach = CheckTableLimits(choices, measure)) {
        Warn(box.owner, "No file was written: " + Refusal(format, *breach));
        return false;
    }
    if (measure.summary.negativesAdded > 0 &&
        !WarnAndAsk(box.owner, SculptingQuestion(measure.summary)))
        return false;
    // The campaign's own rows alone are no table of these lines.
    const ExportSummary& counted = measure.summary;
    if (counted.Keywords() + counted.negatives == 0 && counted.blockedLeftOut > 0) {
        Inform(box.owner, "No file was written: a negative blocks every keyword of " +
                              BoxName(box) + ", and the blocked keywords were to be left out.");
        return false;
    }
    if (counted.Keywords() + counted.negatives == 0) {
        Inform(box.owner, "No file was written: every line is a negative broad keyword. " +
                              LeftOutNegativesReason(format));
        return false;
    }
    return true;
}

// After saving: an editor's table summed up, or what a CSV table left out.
void SayWhatWasSaved(const EditBox& box, ExportFormat format, const std::string& path,
                     const TableWritten& written, const ListGroups& groups,
                     const ExportAnswers& answers, const TableChoices& choices,
                     const NegativeConflicts& conflicts) {
    if (NamesRows(format)) {
        std::string reason = LeftOutNegativesReason(format);
        if (reason.ends_with('.')) reason.pop_back();
        const std::string fileName(FileNameOf(path));
        ShowSummary(box.owner, ExportTitle(format),
                    "Saved as " + fileName + ".\n\n" +
                        DescribeTable(choices, written, conflicts, reason) +
                        WithoutKeywordNote(groups, answers));
    } else if (written.summary.leftOut > 0) {
        Inform(box.owner, WithThousands(written.lines) + " keywords were exported; " +
                              Lines(written.summary.leftOut) + " of negative broad keywords " +
                              (written.summary.leftOut == 1 ? "was" : "were") + " left out. " +
                              LeftOutNegativesReason(format));
    }
}

// Asks where, then writes the table to the file as it is made; says why when it cannot.
void SaveTable(const EditBox& box, ExportFormat format, const TableChoices& choices,
               const TableLines& lines, const ListGroups& groups, const ExportAnswers& answers,
               const NegativeConflicts& conflicts) {
    const SaveFileQuestion question{ExportTitle(format),
                                    "CSV files (*.csv)|*.csv|All files (*.*)|*.*|", "csv",
                                    CommandOf(format).fileName};
    const std::string path = AskSaveFileName(box.owner, question);
    if (path.empty()) return;
    TableWritten written;
    const std::string why = SaveFileInPieces(
        path, [&](const PieceSink& sink) { written = WriteTable(choices, lines, sink); });
    if (!why.empty()) {
        Warn(box.owner, why);
        return;
    }
    SayWhatWasSaved(box, format, path, written, groups, answers, choices, conflicts);
}

void ExportBox(EditBox& box, ExportFormat format) {
    const std::string text = CWnd::GetWindowText(box.edit);
    if (!HoldsKeywords(text)) {
        Inform(box.owner, BoxName(box) + " is empty: there are no keywords to export.");
        return;
    }
    ExportAnswers answers = RememberedExportAnswers();
    if (!AskExportAnswers(box.owner, format, answers)) return;
    RememberedExportAnswers() = answers;
    if (!KeepFormulasAsked(box, format, text, answers.campaignNegatives)) return;

    ListGroups groups;
    if (NamesRows(format) && answers.adGroupList != 0 && !answers.groupPerKeyword &&
        !FindListGroups(box, text, answers, groups))
        return;
    const TableChoices choices = ChoicesOf(answers, format);
    TableLines lines{.text = text, .adGroups = groups.Groups()};
    if (groups.sources) lines.sources = groups.lines.sources;
    const NegativeConflicts conflicts = FindNegativeConflicts(choices, lines);
    bool leaveOut = false;
    if (!AskAboutConflicts(box, format, conflicts, leaveOut)) return;
    if (leaveOut) lines.leaveOut = &conflicts.blockedLines;
    if (TableFits(box, format, choices, lines))
        SaveTable(box, format, choices, lines, groups, answers, conflicts);
}

}  // namespace

ExportAnswers& RememberedExportAnswers() {
    static ExportAnswers answers;
    return answers;
}

void CheckAgainstPlatformRules(EditBox& box) {
    std::string text = CWnd::GetWindowText(box.edit);
    const std::string name = BoxName(box);
    if (!HoldsKeywords(text)) {
        Inform(box.owner, name + " is empty: there are no keywords to check.");
        return;
    }
    std::string message = "The keywords of " + name + " against the platforms' rules:\n";
    bool anyFails = false;
    for (const Platform platform : kPlatforms) {
        CKeywordChecker checker(platform, kExamples);
        checker.CheckText(text);
        anyFails = anyFails || checker.FailingLines() > 0;
        message += "\n" + PlatformReport(checker);
    }
    if (!anyFails) {
        Inform(box.owner, message);
        return;
    }
    const DropResult kept = DropFailingOnAnyPlatform(std::move(text));
    message += "\n\nRemove the keywords that fail on any of these platforms from " + name +
               "? " + Lines(kept.dropped) + " would go (every match type of such a keyword), " +
               Lines(kept.kept) + " would stay. Undo brings them back.";
    if (!WarnAndAsk(box.owner, message)) return;
    // Replaced as a selection, so the box's Undo can bring the removed lines back.
    ::SendMessageW(box.edit, EM_SETSEL, 0, -1);
    ::SendMessageW(box.edit, EM_REPLACESEL, TRUE,
                   reinterpret_cast<LPARAM>(Widen(kept.text).c_str()));
    // The kept keywords are read from their first line, as after a generation.
    ::SendMessageW(box.edit, EM_SETSEL, 0, 0);
    ::SendMessageW(box.edit, EM_SCROLLCARET, 0, 0);
}

std::string ExportMenuText(ExportFormat format) {
    std::string text = ExportTitle(format);
    const std::size_t key = text.find(CommandOf(format).accessKey);
    if (key != std::string::npos) text.insert(key, "&");
    return text + "\u2026";
}

void ExportForGoogleAdsEditor(EditBox& box) { ExportBox(box, ExportFormat::GoogleAdsEditor); }

void ExportForMicrosoftAdvertising(EditBox& box) {
    ExportBox(box, ExportFormat::MicrosoftAds);
}

void ExportAsCsv(EditBox& box) { ExportBox(box, ExportFormat::Csv); }
