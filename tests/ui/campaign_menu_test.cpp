// The result boxes' commands for the ad platforms: the check against each platform's rules
// with its offer to remove the failing keywords, and the exports, each taking the box's text
// as the user left it.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "os/unicode.h"
#include "results/campaign_menu.h"
#include "results/export_dialog.h"
#include "results/summary_dialog.h"
#include "main_dialog.h"
#include "resource.h"
#include "ui_test_support.h"
#include "win/file_dialog.h"
#include "win/hooks.h"

namespace {

using namespace ui_test;

std::string JoinLines(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return text;
}

std::string Lines(std::initializer_list<std::string> lines) {
    return JoinLines({lines.begin(), lines.size()});
}

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// A table's bytes as saved, from its lines; none for no lines: no file.
std::optional<std::string> TableOf(const std::vector<std::string>& lines) {
    if (lines.empty()) return std::nullopt;
    return std::string(kMark) + JoinLines(lines);
}

// What the test answers, and what it was asked.
struct Answers {
    ExportAnswers give;
    bool cancelExport = false;
    std::vector<std::pair<ExportFormat, ExportAnswers>> offered;
    std::string saveTo;
    std::vector<SaveFileQuestion> saveQuestions;
    int messageAnswer = IDOK;
    std::vector<std::pair<std::string, UINT>> messages;
};
Answers* g_answers = nullptr;

bool AnswerExport(HWND, ExportFormat format, ExportAnswers& answers) {
    g_answers->offered.emplace_back(format, answers);
    if (g_answers->cancelExport) return false;
    answers = g_answers->give;
    return true;
}

std::string AnswerSave(HWND, const SaveFileQuestion& question) {
    g_answers->saveQuestions.push_back(question);
    return g_answers->saveTo;
}

int AnswerMessage(HWND, std::string_view text, std::string_view, UINT type) {
    g_answers->messages.emplace_back(std::string(text), type);
    return g_answers->messageAnswer;
}

// Said among the messages, in order, as "caption|text".
void RecordSummary(HWND, std::string_view caption, std::string_view text) {
    g_answers->messages.emplace_back(std::string(caption) + "|" + std::string(text),
                                     MB_OK | MB_ICONINFORMATION);
}

class CampaignMenuTest : public testing::Test {
protected:
    void SetUp() override {
        g_answers = &m_answers;
        m_previousExport = SetExportQuestionHandler(&AnswerExport);
        m_previousSave = SetSaveFileDialogHandler(&AnswerSave);
        m_previousMessage = SetMessageBoxHandler(&AnswerMessage);
        m_previousSummary = SetSummaryHandler(&RecordSummary);
        m_folder = MakeTestFolder("campaign");
        m_dialog = std::make_unique<CMainDialog>();
        ASSERT_TRUE(m_dialog->Create());
        m_hwnd = m_dialog->GetSafeHwnd();
    }
    void TearDown() override {
        m_dialog.reset();
        PumpMessages();
        SetExportQuestionHandler(m_previousExport);
        SetSaveFileDialogHandler(m_previousSave);
        SetMessageBoxHandler(m_previousMessage);
        SetSummaryHandler(m_previousSummary);
        g_answers = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    EditBox Box(int id) const { return {m_hwnd, ::GetDlgItem(m_hwnd, id)}; }
    void Run(void (*command)(EditBox&), int id = IDC_RESULTS2) {
        EditBox box = Box(id);
        command(box);
    }
    // What an export wrote (none: no file) and said, in order.
    struct Exported {
        std::optional<std::string> table;
        std::vector<std::string> said;
    };
    // Puts text in the box and exports it with the answers given, answering every question
    // with answer.
    Exported Export(void (*command)(EditBox&), int box, const ExportAnswers& give,
                    const std::string& text, int answer) {
        const std::filesystem::path file = m_folder / "table.csv";
        std::filesystem::remove(file);
        m_answers.messages.clear();
        m_answers.messageAnswer = answer;
        m_answers.give = give;
        m_answers.saveTo = file.string();
        SetText(m_hwnd, box, text);
        Run(command, box);
        Exported got;
        if (std::filesystem::exists(file)) got.table = FileBytes(file);
        for (const auto& [said, type] : m_answers.messages) got.said.push_back(said);
        return got;
    }
    int FilesWritten() const {
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder))
            ++files;
        return files;
    }

    Answers m_answers;
    std::unique_ptr<CMainDialog> m_dialog;
    HWND m_hwnd = nullptr;
    std::filesystem::path m_folder;
    ExportQuestionHandler m_previousExport = nullptr;
    SaveFileDialogHandler m_previousSave = nullptr;
    MessageBoxHandler m_previousMessage = nullptr;
    SummaryHandler m_previousSummary = nullptr;
};

// On an empty box too: the commands say why there is nothing to do rather than stay grey.
TEST_F(CampaignMenuTest, BothBoxesMenusEndWithThePlatformCommands) {
    for (const int id : {IDC_RESULTS1, IDC_RESULTS2}) {
        SCOPED_TRACE(id);
        std::vector<std::string> items;
        for (const auto& [text, enabled] : ReadContextMenu(::GetDlgItem(m_hwnd, id)))
            items.push_back(text + (text.empty() || enabled ? "" : " (off)"));
        ASSERT_GE(items.size(), 6u);
        const std::vector<std::string> last(items.end() - 6, items.end());
        const std::vector<std::string> expected = {
            "&Save As\u2026 (off)",
            "",
            "C&heck Against Platform Rules\u2026",
            "Export for &Google Ads Editor\u2026",
            "Export for &Microsoft Advertising\u2026",
            "Export as CS&V\u2026",
        };
        EXPECT_EQ(last, expected);
    }
}

// A box the user edited: a blank line, a line with a comma and quotes, negatives typed in.
const std::string kEdited =
    Lines({"red shoes", "\"red shoes\"", "[red shoes]", "", "-blue shoes", "-\"blue shoes\"",
           "shoes, \"best\""}) +
    "-[cheap shoes]";

TEST_F(CampaignMenuTest, EachExportWritesTheBoxAsShownInItsTable) {
    const std::string names = "\"Shoes, \"\"Spring\"\"\",Red,";
    const struct {
        void (*command)(EditBox&);
        ExportFormat format;
        std::string file;
        std::string expected;
        std::string message;  // shown after the export
    } cases[] = {
        {&ExportForGoogleAdsEditor, ExportFormat::GoogleAdsEditor, "google.csv",
         Lines({"Campaign,Ad group,Keyword,Criterion Type", names + "red shoes,Broad",
                names + "red shoes,Phrase", names + "red shoes,Exact",
                names + "blue shoes,Negative Broad", names + "blue shoes,Negative Phrase",
                names + "\"shoes, \"\"best\"\"\",Broad", names + "cheap shoes,Negative Exact"}),
         "Export for Google Ads Editor|Saved as google.csv.\n\n"
         "1 ad group: 2 broad, 1 phrase, 1 exact keywords, 3 negatives."},
        {&ExportForMicrosoftAdvertising, ExportFormat::MicrosoftAds, "microsoft.csv",
         Lines({"Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,"
                "Match Type,Name",
                "Format Version,,,,,,,,,,6.0",
                "Keyword,Active,,," + names + ",,red shoes,Broad,",
                "Keyword,Active,,," + names + ",,red shoes,Phrase,",
                "Keyword,Active,,," + names + ",,red shoes,Exact,",
                "Ad Group Negative Keyword,Active,,," + names + ",,blue shoes,Phrase,",
                "Keyword,Active,,," + names + ",,\"shoes, \"\"best\"\"\",Broad,",
                "Ad Group Negative Keyword,Active,,," + names + ",,cheap shoes,Exact,"}),
         "Export for Microsoft Advertising|Saved as microsoft.csv.\n\n"
         "1 ad group: 2 broad, 1 phrase, 1 exact keywords, 2 negatives.\n"
         "1 line left out: Microsoft Advertising takes negative keywords as phrase or exact "
         "only."},
        {&ExportAsCsv, ExportFormat::Csv, "plain.csv",
         Lines({"Keyword,Match Type", "red shoes,Broad", "red shoes,Phrase", "red shoes,Exact",
                "blue shoes,Negative Broad", "blue shoes,Negative Phrase",
                "\"shoes, \"\"best\"\"\",Broad", "cheap shoes,Negative Exact"}),
         ""},
    };
    SetText(m_hwnd, IDC_RESULTS2, kEdited);
    m_answers.give = {"Shoes, \"Spring\"", "Red", false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_answers.messages.clear();
        m_answers.offered.clear();
        m_answers.saveTo = (m_folder / c.file).string();
        Run(c.command);
        ASSERT_EQ(m_answers.offered.size(), 1u);
        EXPECT_EQ(m_answers.offered[0].first, c.format);
        EXPECT_EQ(m_answers.saveQuestions.back().defaultExtension, "csv");
        EXPECT_EQ(FileBytes(m_folder / c.file), std::string(kMark) + c.expected);
        if (c.message.empty()) {
            EXPECT_TRUE(m_answers.messages.empty());
        } else {
            ASSERT_EQ(m_answers.messages.size(), 1u);
            EXPECT_EQ(m_answers.messages[0].first, c.message);
        }
    }
    EXPECT_EQ(FilesWritten(), 3) << "no temporary file is left behind";
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), kEdited) << "an export leaves the box alone";
}

TEST_F(CampaignMenuTest, TheAnswersAreOfferedAgainAndNegativesApplyToEveryLine) {
    SetText(m_hwnd, IDC_RESULTS1, Lines({"red shoes", "[blue shoes]"}));
    m_answers.saveTo = (m_folder / "negatives.csv").string();
    m_answers.give = {"Summer", "Sandals", true};
    Run(&ExportAsCsv, IDC_RESULTS1);
    EXPECT_EQ(FileBytes(m_folder / "negatives.csv"),
              std::string(kMark) + Lines({"Keyword,Match Type", "red shoes,Negative Broad",
                                          "blue shoes,Negative Exact"}));

    // The next export, of another format, starts from the last answers.
    m_answers.saveTo = (m_folder / "negatives-google.csv").string();
    Run(&ExportForGoogleAdsEditor, IDC_RESULTS1);
    ASSERT_EQ(m_answers.offered.size(), 2u);
    EXPECT_EQ(m_answers.offered[1].second.campaign, "Summer");
    EXPECT_EQ(m_answers.offered[1].second.adGroup, "Sandals");
    EXPECT_TRUE(m_answers.offered[1].second.negatives);

    // All negative broad: nothing Microsoft Advertising takes, so no file and no save dialog.
    SetText(m_hwnd, IDC_RESULTS1, Lines({"red shoes", "blue shoes"}));
    m_answers.messages.clear();
    const std::size_t saveDialogs = m_answers.saveQuestions.size();
    m_answers.saveTo = (m_folder / "none.csv").string();
    Run(&ExportForMicrosoftAdvertising, IDC_RESULTS1);
    EXPECT_EQ(m_answers.saveQuestions.size(), saveDialogs);
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_NE(m_answers.messages[0].first.find("No file was written"), std::string::npos);
    EXPECT_EQ(FilesWritten(), 2);
}

TEST_F(CampaignMenuTest, NothingToDoSaysSoAndWritesNothing) {
    for (const char* text : {"", "\r\n   \r\n"}) {
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        SetText(m_hwnd, IDC_RESULTS1, text);
        m_answers.messages.clear();
        m_answers.saveTo = (m_folder / "empty.csv").string();
        Run(&ExportForGoogleAdsEditor, IDC_RESULTS1);
        Run(&CheckAgainstPlatformRules, IDC_RESULTS1);
        ASSERT_EQ(m_answers.messages.size(), 2u);
        EXPECT_EQ(m_answers.messages[0].first,
                  "Results 1 is empty: there are no keywords to export.");
        EXPECT_EQ(m_answers.messages[1].first,
                  "Results 1 is empty: there are no keywords to check.");
    }
    // A cancelled dialog or save dialog writes nothing either.
    SetText(m_hwnd, IDC_RESULTS1, "red shoes");
    m_answers.cancelExport = true;
    Run(&ExportAsCsv, IDC_RESULTS1);
    m_answers.cancelExport = false;
    m_answers.saveTo.clear();
    Run(&ExportAsCsv, IDC_RESULTS1);
    EXPECT_TRUE(m_answers.saveQuestions.size() == 1u);
    EXPECT_EQ(FilesWritten(), 0);
}

TEST_F(CampaignMenuTest, AnEditorsTableAsksBeforeKeepingKeywordsASpreadsheetWouldRun) {
    SetText(m_hwnd, IDC_RESULTS2, Lines({"red shoes", "[=1+1]", "-@home"}));
    m_answers.saveTo = (m_folder / "editor.csv").string();
    const struct {
        void (*command)(EditBox&);
        int answer;
        bool asked;
        bool written;
    } cases[] = {
        {&ExportForGoogleAdsEditor, IDNO, true, false},
        {&ExportForMicrosoftAdvertising, IDYES, true, true},
        {&ExportAsCsv, IDNO, false, true},  // the CSV table writes them as text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::filesystem::remove(m_answers.saveTo);
        m_answers.messages.clear();
        m_answers.messageAnswer = c.answer;
        Run(c.command);
        EXPECT_EQ(!m_answers.messages.empty(), c.asked);
        if (c.asked) {
            const auto& [text, type] = m_answers.messages[0];
            EXPECT_TRUE(text.starts_with("2 lines of Results 2 begin with = or @, such as "
                                         "\u201c[=1+1]\u201d"))
                << text;
            EXPECT_NE(text.find("Write the table anyway?"), std::string::npos);
            EXPECT_EQ(type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
        }
        EXPECT_EQ(std::filesystem::exists(m_answers.saveTo), c.written);
    }
}

// The campaign's negatives are written as they are too, so they are asked about with the box's
// keywords, in one question.
TEST_F(CampaignMenuTest, CampaignNegativesASpreadsheetWouldRunAreAskedAboutToo) {
    const struct {
        const char* box;
        const char* negatives;
        int answer;
        const char* question;  // nullptr: none asked
        bool written;
    } cases[] = {
        {"red shoes", "free\r\n-=cmd\r\n", IDNO,
         "1 campaign negative keyword begins with = or @, such as \u201c-=cmd\u201d", false},
        {"red shoes", "\"@home\"\r\n[=1]\r\n", IDYES,
         "2 campaign negative keywords begin with = or @, such as \u201c\"@home\"\u201d", true},
        {"=red shoes", "@home\r\n", IDYES,
         "1 line of Results 2 and 1 campaign negative keyword begin with = or @, such as "
         "\u201c=red shoes\u201d",
         true},
        {"red shoes", "free\r\n", IDNO, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.negatives);
        const ExportAnswers give{.campaignNegatives = c.negatives};
        const Exported got = Export(&ExportForGoogleAdsEditor, IDC_RESULTS2, give, c.box, c.answer);
        EXPECT_EQ(got.table.has_value(), c.written);
        if (!c.question) {
            for (const std::string& said : got.said)
                EXPECT_EQ(said.find("= or @"), std::string::npos) << said;
            continue;
        }
        ASSERT_FALSE(got.said.empty());
        EXPECT_EQ(got.said[0].rfind(c.question, 0), 0u) << got.said[0];
        EXPECT_NE(got.said[0].find("Write the table anyway?"), std::string::npos);
    }
}

TEST_F(CampaignMenuTest, ASaveThatFailsNamesTheFile) {
    SetText(m_hwnd, IDC_RESULTS2, "red shoes");
    m_answers.saveTo = (m_folder / "missing" / "out.csv").string();
    Run(&ExportForGoogleAdsEditor);
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_NE(m_answers.messages[0].first.find("out.csv"), std::string::npos);
    EXPECT_EQ(m_answers.messages[0].second & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

const std::string kLong(90, 'a');
// Passing everywhere: red shoes in two forms. Failing: shoes! (Google's characters, three
// lines, one more than the examples shown), a 90-character word (Google's and Amazon's length), a negative broad line
// (Microsoft) and a negative phrase of five words (Amazon).
const std::string kChecked =
    Lines({"red shoes", "shoes!", "[red shoes]", "\"shoes!\"", kLong, "-blue shoes", "",
           "-\"one two three four five\"", "[shoes!]"});

TEST_F(CampaignMenuTest, TheCheckCountsEachPlatformsRulesAndOffersTheRemoval) {
    SetText(m_hwnd, IDC_RESULTS2, kChecked);
    m_answers.messageAnswer = IDNO;
    Run(&CheckAgainstPlatformRules);
    ASSERT_EQ(m_answers.messages.size(), 1u);
    // Examples as long as the platform allows (80 characters and room for the syntax).
    const std::string shortLong = std::string(83, 'a') + "\u2026";
    EXPECT_EQ(m_answers.messages[0].first,
              "The keywords of Results 2 against the platforms' rules:\n"
              "\n"
              "Google Ads: 4 of 8 lines fail\n"
              "      1 line: more than 80 characters\n"
              "            \u201c" + shortLong + "\u201d (90 characters)\n"
              "      3 lines: characters other than letters, digits, space and # $ & _ - \" [ ] "
              "' + . / :\n"
              "            \u201cshoes!\u201d ('!' at 6)\n"
              "            \u201c\"shoes!\"\u201d ('!' at 7)\n"
              "            \u2026 and 1 more\n"
              "Microsoft Advertising: 1 of 8 lines fails\n"
              "      1 line: negative broad match is not offered\n"
              "            \u201c-blue shoes\u201d\n"
              "Amazon Ads: 2 of 8 lines fail\n"
              "      1 line: more than 80 characters\n"
              "            \u201c" + shortLong + "\u201d (90 characters)\n"
              "      1 line: negative phrase keyword with more than 4 words\n"
              "            \u201c-\"one two three four five\"\u201d (5 words)\n"
              "\n"
              "Remove the keywords that fail on any of these platforms from Results 2? 6 lines "
              "would go (every match type of such a keyword), 2 lines would stay. Undo brings "
              "them back.");
    EXPECT_EQ(m_answers.messages[0].second,
              static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), kChecked) << "No keeps the box as it was";

    m_answers.messageAnswer = IDYES;
    Run(&CheckAgainstPlatformRules);
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), Lines({"red shoes", "[red shoes]"}));
    DWORD start = 1, end = 1;
    ::SendMessageW(::GetDlgItem(m_hwnd, IDC_RESULTS2), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start + end, 0u) << "what is kept is shown from its first line";
    ::SendMessageW(::GetDlgItem(m_hwnd, IDC_RESULTS2), WM_UNDO, 0, 0);
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), kChecked) << "Undo brings the lines back";
}

TEST_F(CampaignMenuTest, ABoxThatPassesEverywhereIsOnlyReported) {
    SetText(m_hwnd, IDC_RESULTS1, Lines({"red shoes", "[red shoes]"}));
    Run(&CheckAgainstPlatformRules, IDC_RESULTS1);
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].first,
              "The keywords of Results 1 against the platforms' rules:\n\n"
              "Google Ads: all 2 lines pass\nMicrosoft Advertising: all 2 lines pass\n"
              "Amazon Ads: all 2 lines pass");
    EXPECT_EQ(m_answers.messages[0].second, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

ExportAnswers GroupAnswers(std::string adGroup, bool perKeyword, std::uint64_t splitAt = 0,
                           bool sculpt = false) {
    ExportAnswers answers{.campaign = "Shoes", .adGroup = std::move(adGroup)};
    answers.groupPerKeyword = perKeyword;
    answers.splitAt = splitAt;
    answers.sculpt = sculpt;
    return answers;
}

// The dialog's answers for the ad groups and each keyword's extras, as the saved table shows
// them, and the summary said after saving (which follows any question asked before writing).
TEST_F(CampaignMenuTest, TheAdGroupAnswersShapeTheSavedTable) {
    const std::string google = "Campaign,Ad group,Keyword,Criterion Type";
    const std::string microsoft =
        "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,"
        "Name";
    ExportAnswers records = GroupAnswers("", true);
    records.adGroupRecords = true;
    ExportAnswers extras = GroupAnswers("Red", false);
    extras.maxCpc = "0.75";
    extras.finalUrl = "https://shoes.example/red?a=1,2";
    ExportAnswers googleRecords = records;  // Microsoft's own records ask nothing of Google
    const struct {
        const char* name;
        void (*command)(EditBox&);
        ExportAnswers give;
        std::vector<std::string> box;
        int answer;                         // to the question before writing
        std::vector<std::string> expected;  // the table's lines; none: no file
        std::vector<std::string> said;
    } cases[] = {
        {"every form of a keyword in its own group", &ExportForGoogleAdsEditor,
         GroupAnswers("", true), {"red shoes", "[red shoes]", "\"blue shoes\""}, IDOK,
         {google, "Shoes,red shoes,red shoes,Broad", "Shoes,red shoes,red shoes,Exact",
          "Shoes,blue shoes,blue shoes,Phrase"},
         {"Export for Google Ads Editor|Saved as table.csv.\n\n"
          "2 ad groups: 1 broad, 1 phrase, 1 exact keywords.\n"
          "Largest ad group: \u201cred shoes\u201d, 2 keywords."}},
        {"split at a small limit, the group's negatives in every part",
         &ExportForGoogleAdsEditor, GroupAnswers("Red", false, 2), {"a", "b", "c", "-d"}, IDOK,
         {google, "Shoes,Red,a,Broad", "Shoes,Red,b,Broad", "Shoes,Red (2),c,Broad",
          "Shoes,Red,d,Negative Broad", "Shoes,Red (2),d,Negative Broad"},
         {"Export for Google Ads Editor|Saved as table.csv.\n\n"
          "2 ad groups: 3 broad keywords, 2 negatives.\n"
          "Largest ad group: \u201cRed\u201d, 2 keywords.\n"
          "1 ad group was split to stay within the platform's limit."}},
        {"0 does not split", &ExportForGoogleAdsEditor, GroupAnswers("Red", false, 0),
         {"a", "b", "c"}, IDOK,
         {google, "Shoes,Red,a,Broad", "Shoes,Red,b,Broad", "Shoes,Red,c,Broad"},
         {"Export for Google Ads Editor|Saved as table.csv.\n\n"
          "1 ad group: 3 broad keywords."}},
        {"sculpting, asked first", &ExportForGoogleAdsEditor,
         GroupAnswers("", true, 20'000, true), {"red shoes", "blue shoes", "[blue shoes]"},
         IDYES,
         {google, "Shoes,red shoes,red shoes,Broad", "Shoes,blue shoes,blue shoes,Broad",
          "Shoes,blue shoes,blue shoes,Exact", "Shoes,red shoes,blue shoes,Negative Exact",
          "Shoes,blue shoes,red shoes,Negative Exact"},
         {"The other ad groups' keywords add 2 negative exact keywords to 2 ad groups (at most "
          "1 in one ad group).\n\nWrite the table with them?",
          "Export for Google Ads Editor|Saved as table.csv.\n\n"
          "2 ad groups: 2 broad, 1 exact keywords.\n"
          "Largest ad group: \u201cblue shoes\u201d, 2 keywords.\n"
          "2 negative exact keywords added from the other ad groups (at most 1 in one ad "
          "group)."}},
        {"sculpting declined writes nothing", &ExportForMicrosoftAdvertising,
         GroupAnswers("", true, 20'000, true), {"red shoes", "blue shoes"}, IDNO, {},
         {"The other ad groups' keywords add 2 negative exact keywords to 2 ad groups (at most "
          "1 in one ad group).\n\nWrite the table with them?"}},
        {"Microsoft creates each group, paused", &ExportForMicrosoftAdvertising, records,
         {"red shoes", "[red shoes]", "blue shoes"}, IDOK,
         {microsoft, "Format Version,,,,,,,,,,6.0", "Ad Group,Paused,,,Shoes,red shoes,,,,,",
          "Keyword,Active,,,Shoes,red shoes,,,red shoes,Broad,",
          "Keyword,Active,,,Shoes,red shoes,,,red shoes,Exact,",
          "Ad Group,Paused,,,Shoes,blue shoes,,,,,",
          "Keyword,Active,,,Shoes,blue shoes,,,blue shoes,Broad,"},
         {"Export for Microsoft Advertising|Saved as table.csv.\n\n"
          "2 ad groups: 2 broad, 1 exact keywords.\n"
          "Largest ad group: \u201cred shoes\u201d, 2 keywords."}},
        {"Google has no such records", &ExportForGoogleAdsEditor, googleRecords,
         {"red shoes"}, IDOK, {google, "Shoes,red shoes,red shoes,Broad"},
         {"Export for Google Ads Editor|Saved as table.csv.\n\n"
          "1 ad group: 1 broad keyword."}},
        {"Google's bid and landing page", &ExportForGoogleAdsEditor, extras,
         {"red shoes", "-[cheap]"}, IDOK,
         {google + ",Max CPC,Final URL",
          "Shoes,Red,red shoes,Broad,0.75,\"https://shoes.example/red?a=1,2\"",
          "Shoes,Red,cheap,Negative Exact,,"},
         {"Export for Google Ads Editor|Saved as table.csv.\n\n"
          "1 ad group: 1 broad keyword, 1 negative.\n"
          "Max CPC: 0.75 for every keyword."}},
        {"Microsoft's bid and landing page, a broad negative left out",
         &ExportForMicrosoftAdvertising, extras, {"red shoes", "-cheap"}, IDOK,
         {microsoft + ",Bid,Final Url", "Format Version,,,,,,,,,,6.0,,",
          "Keyword,Active,,,Shoes,Red,,,red shoes,Broad,,0.75,\"https://shoes.example/red?a=1,2\""},
         {"Export for Microsoft Advertising|Saved as table.csv.\n\n"
          "1 ad group: 1 broad keyword.\n"
          "1 line left out: Microsoft Advertising takes negative keywords as phrase or exact "
          "only.\n"
          "Max CPC: 0.75 for every keyword."}},
        {"CSV names no groups and takes no extras", &ExportAsCsv, extras, {"red shoes"}, IDOK,
         {"Keyword,Match Type", "red shoes,Broad"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Exported got = Export(c.command, IDC_RESULTS2, c.give, JoinLines(c.box), c.answer);
        EXPECT_EQ(got.table, TableOf(c.expected));
        EXPECT_EQ(got.said, c.said);
    }
}

// One ad group per keyword of a list: each line goes to the group of the list keyword it was
// made with, found from the lists as Generate took them, so that lines removed, moved or put
// in another form keep their group, and lines the generation did not make are asked about.
TEST_F(CampaignMenuTest, AnAdGroupPerKeywordOfAListFollowsTheLinesAsEdited) {
    const std::string google = "Campaign,Ad group,Keyword,Criterion Type";
    SetLists(m_hwnd, "red\r\nblue", "shoes\r\nboots", "");
    Click(m_hwnd, IDC_GENERATE);
    ASSERT_TRUE(PumpUntil([&] { return !m_dialog->IsRunning(); }));
    ASSERT_EQ(ControlText(m_hwnd, IDC_RESULTS1),
              Lines({"red shoes", "shoes red", "red boots", "boots red", "blue shoes",
                     "shoes blue", "blue boots", "boots blue"}));
    // What Generate took counts, not lists typed since.
    SetText(m_hwnd, IDC_LIST1, "green");

    ExportAnswers byList1 = GroupAnswers("Other", false);
    byList1.adGroupList = 1;
    ExportAnswers byList2 = byList1;
    byList2.adGroupList = 2;
    ExportAnswers byList3 = byList1;
    byList3.adGroupList = 3;
    const struct {
        const char* name;
        int box;
        ExportAnswers give;
        std::vector<std::string> lines;  // none: the box as generated
        int answer;
        std::vector<std::string> expected;  // the table's lines; none: no file
        std::vector<std::string> said;
    } cases[] = {
        {"as generated, by list 2", IDC_RESULTS1, byList2, {}, IDYES,
         {google, "Shoes,shoes,red shoes,Broad", "Shoes,shoes,shoes red,Broad",
          "Shoes,boots,red boots,Broad", "Shoes,boots,boots red,Broad",
          "Shoes,shoes,blue shoes,Broad", "Shoes,shoes,shoes blue,Broad",
          "Shoes,boots,blue boots,Broad", "Shoes,boots,boots blue,Broad"},
         {"Export for Google Ads Editor|Saved as table.csv.\n\n"
          "2 ad groups: 8 broad keywords.\n"
          "Largest ad group: \u201cshoes\u201d, 4 keywords."}},
        {"moved, in other forms, negative", IDC_RESULTS2, byList1,
         {"[boots blue]", "", "\"red shoes\"", "-[shoes red]"}, IDYES,
         {google, "Shoes,blue,boots blue,Exact", "Shoes,red,red shoes,Phrase",
          "Shoes,red,shoes red,Negative Exact"},
         {"Export for Google Ads Editor|Saved as table.csv.\n\n"
          "2 ad groups: 1 phrase, 1 exact keywords, 1 negative.\n"
          "Largest ad group: \u201cblue\u201d, 1 keyword."}},
        {"a typed line goes to the named group, asked first", IDC_RESULTS2, byList1,
         {"red shoes", "green shoes"}, IDYES,
         {google, "Shoes,red,red shoes,Broad", "Shoes,Other,green shoes,Broad"},
         {"1 of 2 lines of Results 2 was not made from the lists by the last Generate (typed "
          "or changed since), such as \u201cgreen shoes\u201d, so it has no keyword of list 1. "
          "It goes to the ad group \u201cOther\u201d.\n\nWrite the table anyway?",
          "Export for Google Ads Editor|Saved as table.csv.\n\n"
          "2 ad groups: 2 broad keywords.\n"
          "Largest ad group: \u201cred\u201d, 1 keyword.\n"
          "1 line without a keyword of list 1 is in the ad group \u201cOther\u201d."}},
        {"declined, nothing is written", IDC_RESULTS2, byList1, {"red shoes", "green shoes"},
         IDNO, {},
         {"1 of 2 lines of Results 2 was not made from the lists by the last Generate (typed "
          "or changed since), such as \u201cgreen shoes\u201d, so it has no keyword of list 1. "
          "It goes to the ad group \u201cOther\u201d.\n\nWrite the table anyway?"}},
        {"Results 1 holds no keyword of list 3", IDC_RESULTS1, byList3, {}, IDYES, {},
         {"No file was written: no line of Results 1 was made with a keyword of list 3. "
          "Choose another list, or one ad group."}},
        {"no line of the last generation", IDC_RESULTS2, byList1, {"green shoes", "pink"},
         IDYES, {},
         {"No file was written: none of the lines of Results 2 was made from the lists by the "
          "last Generate, so none has a keyword of list 1 to name an ad group after. Generate "
          "again, or choose one ad group."}},
    };
    const std::string generated = ControlText(m_hwnd, IDC_RESULTS1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Exported got = Export(&ExportForGoogleAdsEditor, c.box, c.give,
                                    c.lines.empty() ? generated : JoinLines(c.lines), c.answer);
        EXPECT_EQ(got.table, TableOf(c.expected));
        EXPECT_EQ(got.said, c.said);
    }

    // Cleared results were made by no Generate: lines pasted in are looked for in the lists as
    // they stand.
    Click(m_hwnd, IDC_CLEAR);
    const Exported pasted =
        Export(&ExportForGoogleAdsEditor, IDC_RESULTS2, byList1,
               Lines({"green boots", "red shoes"}), IDYES);
    EXPECT_EQ(pasted.table, TableOf({google, "Shoes,green,green boots,Broad",
                                      "Shoes,Other,red shoes,Broad"}));
}

// Microsoft Advertising refuses an ad group with more negative keywords than it takes, and a
// bulk file with too many rows or bytes: the export says so with the figures before anything
// is asked or written. Google sets no such limits.
TEST_F(CampaignMenuTest, AMicrosoftTableOverItsLimitsIsRefusedWithTheFigures) {
    std::string ownNegatives;
    for (int i = 0; i <= 20'000; ++i) ownNegatives += "-[k" + std::to_string(i) + "]\r\n";
    ownNegatives += "red shoes\r\n";
    // Each keyword its own group, every group the others' keywords: n + n(n-1) rows.
    const auto keywords = [](int count, const std::string& stem) {
        std::string box;
        for (int i = 0; i < count; ++i) box += stem + std::to_string(1000 + i) + "\r\n";
        return box;
    };
    const ExportAnswers sculpted = GroupAnswers("", true, 20'000, true);
    const struct {
        const char* name;
        void (*command)(EditBox&);
        std::string box;
        ExportAnswers give;
        bool written;
        std::string saidStart, saidEnd;
    } cases[] = {
        {"negatives in one group", &ExportForMicrosoftAdvertising, ownNegatives,
         GroupAnswers("Red", false, 20'000), false,
         "No file was written: one ad group would hold 20,001 negative keywords, and Microsoft "
         "Advertising takes at most 20,000 in an ad group. Split the ad groups at fewer "
         "keywords, or leave the other ad groups' keywords out.",
         ""},
        {"Google takes them", &ExportForGoogleAdsEditor, ownNegatives,
         GroupAnswers("Red", false, 20'000), true,
         "Export for Google Ads Editor|Saved as large.csv.\n\n1 ad group: 1 broad keyword, "
         "20,001 negatives.",
         ""},
        {"rows", &ExportForMicrosoftAdvertising, keywords(2001, "k"), sculpted, false,
         "No file was written: the table would hold 4,004,001 rows, and Microsoft Advertising "
         "takes a bulk file of at most 4,000,000 rows.",
         ""},
        {"bytes", &ExportForMicrosoftAdvertising,
         keywords(1200, "shoes for the whole family "), sculpted, false,
         "No file was written: the table would be about ",
         " MB, and Microsoft Advertising takes a bulk file of at most 100 MB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(m_hwnd, IDC_RESULTS2, c.box);
        m_answers.give = c.give;
        const std::filesystem::path file = m_folder / "large.csv";
        std::filesystem::remove(file);
        m_answers.saveTo = file.string();
        m_answers.messages.clear();
        m_answers.saveQuestions.clear();
        Run(c.command);
        EXPECT_EQ(std::filesystem::exists(file), c.written);
        EXPECT_EQ(m_answers.saveQuestions.size(), c.written ? 1u : 0u);
        ASSERT_EQ(m_answers.messages.size(), 1u) << "nothing asked";
        const auto& [text, type] = m_answers.messages[0];
        EXPECT_TRUE(text.starts_with(c.saidStart)) << text;
        EXPECT_TRUE(text.ends_with(c.saidEnd)) << text;
        EXPECT_EQ(type & MB_ICONMASK,
                  static_cast<UINT>(c.written ? MB_ICONINFORMATION : MB_ICONWARNING));
    }
}

// The limits are checked on the table as it will be written: negative broad rows, which the
// bulk file leaves out, count for none of them. 10,001 keywords as negatives in broad and exact
// make 10,001 negatives in the one ad group, not 20,002.
TEST_F(CampaignMenuTest, AMicrosoftTableIsMeasuredAsItsBulkFileWillHoldIt) {
    std::string box;
    for (int i = 0; i < 10'001; ++i) box += "shoes " + std::to_string(i) + "\r\n";
    for (int i = 0; i < 10'001; ++i) box += "[shoes " + std::to_string(i) + "]\r\n";
    ExportAnswers negatives;
    negatives.negatives = true;
    const Exported got = Export(&ExportForMicrosoftAdvertising, IDC_RESULTS2, negatives, box, IDOK);
    ASSERT_TRUE(got.table.has_value());
    EXPECT_EQ(std::count(got.table->begin(), got.table->end(), '\n'), 2 + 10'001);
    EXPECT_EQ(got.said, (std::vector<std::string>{
                            "Export for Microsoft Advertising|Saved as table.csv.\n\n1 ad group: "
                            "no keywords, 10,001 negatives.\n10,001 lines left out: Microsoft "
                            "Advertising takes negative keywords as phrase or exact only."}));
}

// The real dialog: the answers go in and come back through its data exchange, trimmed, and
// an editor's export needs both names.
TEST_F(CampaignMenuTest, TheExportDialogShowsTakesAndChecksTheAnswers) {
    CExportDialog dialog(m_hwnd, ExportFormat::MicrosoftAds, {"Shoes", "Red", false});
    std::string shown, noteBefore, noteAfter;
    ASSERT_TRUE(RunModal(dialog, L"Export for Microsoft Advertising", [&](HWND window) {
        shown = ControlText(window, IDC_CAMPAIGN) + "|" + ControlText(window, IDC_AD_GROUP) +
                (IsChecked(window, IDC_NEGATIVE) ? "|negative" : "|");
        noteBefore = ControlText(window, IDC_EXPORT_NOTE);
        SetChecked(window, IDC_NEGATIVE, true);
        Click(window, IDC_NEGATIVE);
        noteAfter = ControlText(window, IDC_EXPORT_NOTE);
        SetText(window, IDC_CAMPAIGN, "  Summer sale ");
        SetText(window, IDC_AD_GROUP, "   ");
        Click(window, IDOK);
        EXPECT_TRUE(::IsWindow(window)) << "a missing ad group keeps the dialog open";
        SetText(window, IDC_AD_GROUP, "Sandals");
        Click(window, IDOK);
    }));
    EXPECT_EQ(shown, "Shoes|Red|");
    EXPECT_NE(noteBefore, noteAfter);
    EXPECT_NE(noteAfter.find("Broad lines are left out"), std::string::npos) << noteAfter;
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].first, "Type the name of the ad group.");
    const ExportAnswers answers = dialog.Answers();
    EXPECT_EQ(answers.campaign, "Summer sale");
    EXPECT_EQ(answers.adGroup, "Sandals");
    EXPECT_TRUE(answers.negatives);

    // A CSV table has no names: the boxes are off, and empty ones are no reason to stop.
    CExportDialog csv(m_hwnd, ExportFormat::Csv, {"", "", false});
    bool namesOff = false;
    ASSERT_TRUE(RunModal(csv, L"Export as CSV", [&](HWND window) {
        namesOff = !::IsWindowEnabled(::GetDlgItem(window, IDC_CAMPAIGN)) &&
                   !::IsWindowEnabled(::GetDlgItem(window, IDC_AD_GROUP));
        Click(window, IDOK);
    }));
    EXPECT_TRUE(namesOff);
    EXPECT_EQ(m_answers.messages.size(), 1u);
}

// A name the table cannot hold keeps the dialog open, says why and puts the caret there.
TEST_F(CampaignMenuTest, TheExportDialogRefusesNamesATableCannotHold) {
    struct Case {
        int box;
        std::string typed;
        const char* said;
    };
    const Case cases[] = {
        {IDC_CAMPAIGN, "=HYPERLINK(\"x\")", "The name of the campaign begins with = or @"},
        {IDC_AD_GROUP, "@group", "The name of the ad group begins with = or @"},
        {IDC_AD_GROUP, "two\r\nlines", "The name of the ad group holds control characters"},
        {IDC_CAMPAIGN, std::string(kMaxNameCharacters + 1, 'a'),
         "The name of the campaign is longer than 255 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        m_answers.messages.clear();
        CExportDialog dialog(m_hwnd, ExportFormat::GoogleAdsEditor, {"Shoes", "Red", false});
        bool stayed = false;
        HWND focused = nullptr;
        ASSERT_TRUE(RunModal(dialog, L"Export for Google Ads Editor", [&](HWND window) {
            SetText(window, c.box, c.typed);
            Click(window, IDOK);
            stayed = ::IsWindow(window);
            focused = ::GetFocus() == ::GetDlgItem(window, c.box) ? window : nullptr;
            SetText(window, c.box, "Fine");
            Click(window, IDOK);
        }));
        EXPECT_TRUE(stayed);
        EXPECT_NE(focused, nullptr);
        ASSERT_EQ(m_answers.messages.size(), 1u);
        EXPECT_EQ(m_answers.messages[0].first.rfind(c.said, 0), 0u) << m_answers.messages[0].first;
    }
}

// What each format's dialog offers for the ad groups, and what comes back: a table without
// groups offers none, only Microsoft Advertising creates groups, and one group per keyword
// needs no ad group name.
TEST_F(CampaignMenuTest, TheExportDialogOffersWhatEachFormatsAdGroupsTake) {
    constexpr int kGroupControls[] = {IDC_ONE_AD_GROUP, IDC_GROUP_PER_LIST, IDC_GROUP_PER_KEYWORD,
                                      IDC_SPLIT_AT,     IDC_SCULPT,         IDC_MAX_CPC,
                                      IDC_FINAL_URL};
    const struct {
        ExportFormat format;
        const wchar_t* caption;
        bool groups, records;
        const char* splitShown;
    } cases[] = {
        {ExportFormat::GoogleAdsEditor, L"Export for Google Ads Editor", true, false, "20000"},
        {ExportFormat::MicrosoftAds, L"Export for Microsoft Advertising", true, true, "20000"},
        {ExportFormat::Csv, L"Export as CSV", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ExportFormatLabel(c.format));
        ExportAnswers given{.campaign = "Shoes", .adGroup = "Red"};
        given.maxCpc = "1.20";
        CExportDialog dialog(m_hwnd, c.format, given);
        std::vector<bool> enabled;
        bool records = false, adGroupOn = true, adGroupOffPerKeyword = false;
        std::string split, cpc, listOffered;
        ASSERT_TRUE(RunModal(dialog, c.caption, [&](HWND window) {
            for (const int id : kGroupControls)
                enabled.push_back(::IsWindowEnabled(::GetDlgItem(window, id)) != FALSE);
            records = ::IsWindowEnabled(::GetDlgItem(window, IDC_AD_GROUP_RECORDS));
            split = ControlText(window, IDC_SPLIT_AT);
            listOffered = ControlText(window, IDC_GROUP_LIST);
            cpc = ControlText(window, IDC_MAX_CPC);
            adGroupOn = IsChecked(window, IDC_ONE_AD_GROUP);
            if (c.groups) {
                SetChecked(window, IDC_ONE_AD_GROUP, false);
                SetChecked(window, IDC_GROUP_PER_KEYWORD, true);
                Click(window, IDC_GROUP_PER_KEYWORD);
                adGroupOffPerKeyword = !::IsWindowEnabled(::GetDlgItem(window, IDC_AD_GROUP));
                SetText(window, IDC_AD_GROUP, "");  // not needed any more
                SetText(window, IDC_SPLIT_AT, " 500 ");
                SetChecked(window, IDC_SCULPT, true);
                SetText(window, IDC_FINAL_URL, " https://shoes.example/ ");
            }
            Click(window, IDOK);
        }));
        EXPECT_EQ(enabled, std::vector<bool>(std::size(kGroupControls), c.groups));
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(split, c.splitShown);
        EXPECT_EQ(listOffered, "2");
        EXPECT_EQ(cpc, "1.20");
        EXPECT_TRUE(adGroupOn);
        EXPECT_TRUE(m_answers.messages.empty()) << m_answers.messages[0].first;
        const ExportAnswers taken = dialog.Answers();
        if (!c.groups) {
            EXPECT_FALSE(taken.splitAt.has_value()) << "the format's limit stays the default";
            continue;
        }
        EXPECT_TRUE(adGroupOffPerKeyword);
        EXPECT_TRUE(taken.groupPerKeyword);
        EXPECT_EQ(taken.splitAt, 500u);
        EXPECT_TRUE(taken.sculpt);
        EXPECT_EQ(taken.maxCpc, "1.20");
        EXPECT_EQ(taken.finalUrl, "https://shoes.example/");
    }
}

// Grouping by a list: its own radio button with the list beside it, the list on only while
// chosen, and the ad group name still asked for the lines made without a keyword of the list.
TEST_F(CampaignMenuTest, TheExportDialogGroupsByTheListChosen) {
    const auto enabled = [](HWND window, int id) {
        return ::IsWindowEnabled(::GetDlgItem(window, id)) != FALSE;
    };
    ExportAnswers given{.campaign = "Shoes", .adGroup = "Red"};
    given.adGroupList = 3;
    CExportDialog dialog(m_hwnd, ExportFormat::MicrosoftAds, given);
    bool offered = false, listOffWithOneGroup = false, adGroupAsked = false;
    std::string listShown;
    ASSERT_TRUE(RunModal(dialog, L"Export for Microsoft Advertising", [&](HWND window) {
        offered = IsChecked(window, IDC_GROUP_PER_LIST) && !IsChecked(window, IDC_ONE_AD_GROUP) &&
                  enabled(window, IDC_GROUP_LIST) && enabled(window, IDC_AD_GROUP);
        listShown = ControlText(window, IDC_GROUP_LIST);
        SetChecked(window, IDC_GROUP_PER_LIST, false);
        SetChecked(window, IDC_ONE_AD_GROUP, true);
        Click(window, IDC_ONE_AD_GROUP);
        listOffWithOneGroup = !enabled(window, IDC_GROUP_LIST);
        SetChecked(window, IDC_ONE_AD_GROUP, false);
        SetChecked(window, IDC_GROUP_PER_LIST, true);
        Click(window, IDC_GROUP_PER_LIST);
        ::SendDlgItemMessageW(window, IDC_GROUP_LIST, CB_SETCURSEL, 0, 0);
        SetText(window, IDC_AD_GROUP, " ");
        Click(window, IDOK);
        adGroupAsked = ::IsWindow(window) != FALSE;
        SetText(window, IDC_AD_GROUP, "Other");
        Click(window, IDOK);
    }));
    EXPECT_TRUE(offered);
    EXPECT_EQ(listShown, "3");
    EXPECT_TRUE(listOffWithOneGroup);
    EXPECT_TRUE(adGroupAsked);
    const ExportAnswers taken = dialog.Answers();
    EXPECT_EQ(taken.adGroupList, 1);
    EXPECT_FALSE(taken.groupPerKeyword);
    EXPECT_EQ(taken.adGroup, "Other");

    // One ad group, or one per keyword, groups by no list.
    CExportDialog perKeyword(m_hwnd, ExportFormat::GoogleAdsEditor, given);
    ASSERT_TRUE(RunModal(perKeyword, L"Export for Google Ads Editor", [&](HWND window) {
        SetChecked(window, IDC_GROUP_PER_LIST, false);
        SetChecked(window, IDC_GROUP_PER_KEYWORD, true);
        Click(window, IDC_GROUP_PER_KEYWORD);
        Click(window, IDOK);
    }));
    EXPECT_EQ(perKeyword.Answers().adGroupList, 0);
    EXPECT_TRUE(perKeyword.Answers().groupPerKeyword);
}

// A number, a bid or an address the table cannot take keeps the dialog open, says which field
// and why, puts the caret there and keeps what was typed.
TEST_F(CampaignMenuTest, TheExportDialogRefusesNumbersBidsAndAddressesItCannotUse) {
    const struct {
        ExportFormat format;
        int box;
        std::string typed;
        const char* said;
        const char* fixed;
    } cases[] = {
        {ExportFormat::GoogleAdsEditor, IDC_SPLIT_AT, "twenty",
         "Split ad groups at: type a whole number of keywords, such as 20000, or 0 not to "
         "split them.",
         ""},
        {ExportFormat::MicrosoftAds, IDC_SPLIT_AT, "-5",
         "Split ad groups at: type a whole number of keywords, such as 20000, or 0 not to "
         "split them.",
         "0"},
        {ExportFormat::GoogleAdsEditor, IDC_SPLIT_AT, "20001",
         "Split ad groups at: Google Ads Editor takes at most 20,000 keywords in one ad group.",
         "20000"},
        {ExportFormat::GoogleAdsEditor, IDC_MAX_CPC, "0,75",
         "The Max CPC has a comma for its decimal point: write 0.75.", "0.75"},
        {ExportFormat::MicrosoftAds, IDC_MAX_CPC, "0", "The Max CPC must be more than 0.", ""},
        {ExportFormat::MicrosoftAds, IDC_FINAL_URL, "shoes.example/red",
         "The Final URL must begin with http:// or https://.", "https://shoes.example/red"},
        {ExportFormat::GoogleAdsEditor, IDC_FINAL_URL, "https://shoes example",
         "The Final URL holds spaces or control characters.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_answers.messages.clear();
        CExportDialog dialog(m_hwnd, c.format, {.campaign = "Shoes", .adGroup = "Red"});
        bool stayed = false, focused = false;
        std::string kept;
        ASSERT_TRUE(RunModal(dialog, Widen(ExportTitle(c.format)), [&](HWND window) {
            SetText(window, c.box, c.typed);
            Click(window, IDOK);
            stayed = ::IsWindow(window);
            focused = ::GetFocus() == ::GetDlgItem(window, c.box);
            kept = ControlText(window, c.box);
            SetText(window, c.box, c.fixed);
            Click(window, IDOK);
        }));
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(focused);
        EXPECT_EQ(kept, c.typed);
        ASSERT_EQ(m_answers.messages.size(), 1u);
        EXPECT_EQ(m_answers.messages[0].first, c.said);
    }
}

// Whether a control of a dialog is shown, whether the dialog itself is yet or not.
bool Shown(HWND control) { return (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0; }

// The dialog's three pages: only the page shown has its controls shown, so that the Tab key
// goes from the names to the tabs, through that page and on to OK; Ctrl+Tab and Ctrl+Page
// Down go on, Ctrl+Page Up back, and Alt with a tab's underlined letter to that page; no two
// controls shown at once, the tabs among them, share an access key.
TEST_F(CampaignMenuTest, TheExportDialogsPagesTakeTheirKeysAndShowTheirOwnControls) {
    CExportDialog dialog(m_hwnd, ExportFormat::MicrosoftAds,
                         {.campaign = "Plumbing", .adGroup = "Other"});
    const auto pageShown = [](HWND window) -> std::string {
        const auto shown = [&](int id) { return Shown(::GetDlgItem(window, id)); };
        std::string page = shown(IDC_ONE_AD_GROUP) ? "ad groups" : "";
        if (shown(IDC_MAX_CPC)) page += "keywords";
        if (shown(IDC_CAMPAIGN_NEGATIVES)) page += "campaign";
        return page;
    };
    const auto tabOrder = [](HWND window) {
        std::vector<int> order;
        HWND control = ::GetDlgItem(window, IDC_CAMPAIGN);
        do {
            order.push_back(::GetDlgCtrlID(control));
            control = ::GetNextDlgTabItem(window, control, FALSE);
        } while (control != ::GetDlgItem(window, IDC_CAMPAIGN) && order.size() < 40);
        return order;
    };
    // The letters of the controls shown, the tabs' titles among them.
    const auto lettersShown = [](HWND window) {
        std::map<wchar_t, std::string> letters;
        const auto add = [&](const std::wstring& text) {
            if (const wchar_t letter = Mnemonic(text)) {
                EXPECT_TRUE(letters.emplace(letter, Narrow(text)).second)
                    << Narrow(text) << " shares its letter with " << letters[letter];
            }
        };
        const HWND tabs = ::GetDlgItem(window, IDC_EXPORT_PAGES);
        for (int i = 0; i < 3; ++i) {
            wchar_t title[64] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = title;
            item.cchTextMax = 64;
            ::SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
            add(title);
        }
        for (HWND child = ::GetWindow(window, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!Shown(child) || (::GetWindowLongW(child, GWL_STYLE) & SS_NOPREFIX))
                continue;
            wchar_t cls[32] = {};
            ::GetClassNameW(child, cls, 32);
            if (std::wstring(cls) == L"Button" || std::wstring(cls) == L"Static")
                add(CWnd::WideWindowText(child));
        }
        return letters.size();
    };
    std::vector<std::string> pages;
    std::vector<std::vector<int>> orders;
    ASSERT_TRUE(RunModal(dialog, L"Export for Microsoft Advertising", [&](HWND window) {
        pages.push_back(pageShown(window));
        orders.push_back(tabOrder(window));
        EXPECT_GT(lettersShown(window), 8u);
        ::SetFocus(::GetDlgItem(window, IDC_EXPORT_PAGES));
        PressCtrl(window, VK_TAB);
        pages.push_back(pageShown(window));
        orders.push_back(tabOrder(window));
        EXPECT_GT(lettersShown(window), 5u);
        PressCtrl(window, VK_NEXT);
        pages.push_back(pageShown(window));
        orders.push_back(tabOrder(window));
        EXPECT_GT(lettersShown(window), 5u);
        PressCtrl(window, VK_TAB);  // round to the first
        pages.push_back(pageShown(window));
        PressCtrl(window, VK_PRIOR);
        pages.push_back(pageShown(window));
        PressAlt(window, L'y');
        pages.push_back(pageShown(window));
        PressAlt(window, L'G');
        pages.push_back(pageShown(window));
        // An access key of the page shown still reaches its control.
        PressAlt(window, L'k');
        EXPECT_TRUE(IsChecked(window, IDC_GROUP_PER_KEYWORD));
        PressKey(window, VK_ESCAPE);
    }));
    EXPECT_EQ(pages, (std::vector<std::string>{"ad groups", "keywords", "campaign", "ad groups",
                                               "campaign", "keywords", "ad groups"}));
    const std::vector<int> names = {IDC_CAMPAIGN, IDC_AD_GROUP, IDC_EXPORT_PAGES};
    const auto withNames = [&](std::vector<int> page) {
        std::vector<int> order = names;
        order.insert(order.end(), page.begin(), page.end());
        order.push_back(IDOK);
        order.push_back(IDCANCEL);
        return order;
    };
    ASSERT_EQ(orders.size(), 3u);
    // The names' template is on only for groups named after keywords.
    EXPECT_EQ(orders[0], withNames({IDC_ONE_AD_GROUP, IDC_SPLIT_AT, IDC_SCULPT,
                                    IDC_AD_GROUP_RECORDS}));
    EXPECT_EQ(orders[1], withNames({IDC_NEGATIVE, IDC_MAX_CPC, IDC_FINAL_URL}));
    EXPECT_EQ(orders[2], withNames({IDC_CAMPAIGN_NEGATIVES, IDC_OPEN_NEGATIVES,
                                    IDC_CREATE_CAMPAIGN}));
}

// The campaign's page: its negatives, typed or opened from a file, each checked as the table
// writes it against the platform's rules, the failing line named and selected; the Campaign
// record only for Microsoft Advertising, with a budget it can take.
TEST_F(CampaignMenuTest, TheCampaignPageChecksItsNegativesAndItsBudget) {
    const std::filesystem::path file = m_folder / "negatives.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "free\r\n-\"diy\"\r\n[jobs]\r\n";
    }
    static std::string s_opened;
    s_opened = file.string();
    const OpenFileDialogHandler previousOpen =
        SetOpenFileDialogHandler([](HWND, const OpenFileQuestion&) { return s_opened; });
    CExportDialog dialog(m_hwnd, ExportFormat::GoogleAdsEditor,
                         {.campaign = "Plumbing", .adGroup = "Other"});
    std::string opened, selected;
    bool stayed = false, onPage = false, recordOff = false;
    ASSERT_TRUE(RunModal(dialog, L"Export for Google Ads Editor", [&](HWND window) {
        recordOff = !::IsWindowEnabled(::GetDlgItem(window, IDC_CREATE_CAMPAIGN));
        Click(window, IDC_OPEN_NEGATIVES);
        opened = ControlText(window, IDC_CAMPAIGN_NEGATIVES);
        // Google refuses a negative holding '!', and says which line.
        SetText(window, IDC_CAMPAIGN_NEGATIVES, "free\r\n\r\ncheap!\r\n[jobs]");
        PressAlt(window, L'g');  // the ad groups' page shown when OK is pressed
        Click(window, IDOK);
        stayed = ::IsWindow(window) != FALSE;
        onPage = Shown(::GetDlgItem(window, IDC_CAMPAIGN_NEGATIVES)) &&
                 ::GetFocus() == ::GetDlgItem(window, IDC_CAMPAIGN_NEGATIVES);
        DWORD start = 0, end = 0;
        ::SendDlgItemMessageW(window, IDC_CAMPAIGN_NEGATIVES, EM_GETSEL,
                              reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        selected = ControlText(window, IDC_CAMPAIGN_NEGATIVES).substr(start, end - start);
        SetText(window, IDC_CAMPAIGN_NEGATIVES, "free\r\n[jobs]\r\n");
        Click(window, IDOK);
    }));
    SetOpenFileDialogHandler(previousOpen);
    EXPECT_TRUE(recordOff) << "Google Ads Editor creates campaigns itself";
    EXPECT_EQ(opened, "free\r\n-\"diy\"\r\n[jobs]\r\n");
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(onPage);
    EXPECT_EQ(selected, "cheap!");
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].first.rfind(
                  "Campaign negative keywords: line 3, \u201ccheap!\u201d, fails Google Ads's rules: ",
                  0),
              0u)
        << m_answers.messages[0].first;
    EXPECT_EQ(dialog.Answers().campaignNegatives, "free\r\n[jobs]\r\n");

    // Microsoft's own record: its budget asked for, then taken.
    m_answers.messages.clear();
    CExportDialog microsoft(m_hwnd, ExportFormat::MicrosoftAds,
                            {.campaign = "Plumbing", .adGroup = "Other"});
    bool budgetOffFirst = false, budgetOn = false;
    ASSERT_TRUE(RunModal(microsoft, L"Export for Microsoft Advertising", [&](HWND window) {
        budgetOffFirst = !::IsWindowEnabled(::GetDlgItem(window, IDC_DAILY_BUDGET));
        PressAlt(window, L'm');
        SetChecked(window, IDC_CREATE_CAMPAIGN, true);
        Click(window, IDC_CREATE_CAMPAIGN);
        budgetOn = ::IsWindowEnabled(::GetDlgItem(window, IDC_DAILY_BUDGET)) &&
                   ::GetFocus() == ::GetDlgItem(window, IDC_DAILY_BUDGET);
        Click(window, IDOK);
        SetText(window, IDC_DAILY_BUDGET, "50,00");
        Click(window, IDOK);
        SetText(window, IDC_DAILY_BUDGET, " 50.00 ");
        Click(window, IDOK);
    }));
    EXPECT_TRUE(budgetOffFirst);
    EXPECT_TRUE(budgetOn);
    ASSERT_EQ(m_answers.messages.size(), 2u);
    EXPECT_EQ(m_answers.messages[0].first, "Type the daily budget of the campaign to create.");
    EXPECT_EQ(m_answers.messages[1].first, "The daily budget has a comma for its decimal point: write 50.00.");
    EXPECT_TRUE(microsoft.Answers().createCampaign);
    EXPECT_EQ(microsoft.Answers().dailyBudget, "50.00");
}

// Keywords a negative blocks are asked about before the file dialog: Yes leaves them out, No
// writes them all the same, Cancel writes nothing; the summary counts them either way.
TEST_F(CampaignMenuTest, BlockedKeywordsAreAskedAboutBeforeTheFile) {
    const ExportAnswers give{.campaign = "Plumbing",
                             .adGroup = "Services",
                             .maxCpc = "exact=2.50",
                             .campaignNegatives = "free\r\n"};
    const std::string box = Lines({"plumber", "free plumber", "[free quote]", "-[plumber jobs]",
                                   "[plumber jobs]"});
    const std::string google = "Campaign,Ad group,Keyword,Criterion Type,Max CPC";
    const struct {
        const char* name;
        int answer;
        std::vector<std::string> rows;  // none: no file
        const char* said;
    } cases[] = {
        {"left out", IDYES,
         {google, "Plumbing,,free,Campaign Negative Broad,", "Plumbing,Services,plumber,Broad,",
          "Plumbing,Services,plumber jobs,Negative Exact,"},
         "3 keywords blocked by a negative were left out."},
        {"written all the same", IDNO,
         {google, "Plumbing,,free,Campaign Negative Broad,", "Plumbing,Services,plumber,Broad,",
          "Plumbing,Services,free plumber,Broad,", "Plumbing,Services,free quote,Exact,2.50",
          "Plumbing,Services,plumber jobs,Negative Exact,",
          "Plumbing,Services,plumber jobs,Exact,2.50"},
         "3 keywords blocked by a negative were written all the same."},
        {"cancelled", IDCANCEL, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_answers.saveQuestions.clear();
        const Exported got = Export(&ExportForGoogleAdsEditor, IDC_RESULTS2, give, box, c.answer);
        EXPECT_EQ(got.table, TableOf(c.rows));
        ASSERT_FALSE(got.said.empty());
        EXPECT_EQ(got.said[0].rfind("Results 2: 3 keywords are blocked by a negative keyword of "
                                    "their campaign or ad group, so Google Ads would never show "
                                    "them:",
                                    0),
                  0u)
            << got.said[0];
        EXPECT_NE(got.said[0].find("\u201cfree\u201d (campaign negative) blocks 2"),
                  std::string::npos);
        EXPECT_NE(got.said[0].find("\u201c[plumber jobs]\u201d (in ad group \u201cServices\u201d) "
                                   "blocks 1"),
                  std::string::npos);
        EXPECT_EQ(m_answers.saveQuestions.empty(), c.answer == IDCANCEL) << "asked first";
        if (!c.said) continue;
        ASSERT_EQ(got.said.size(), 2u);
        EXPECT_NE(got.said[1].find(c.said), std::string::npos) << got.said[1];
        EXPECT_NE(got.said[1].find("Campaign negative keywords: 1."), std::string::npos);
        EXPECT_NE(got.said[1].find("Max CPC: exact 2.50, phrase none, broad none."),
                  std::string::npos);
    }
}

// Escape closes the real dialog as Cancel does: nothing is written and the answers typed into
// The summary said after an export: its lines to read and select, Copy puts them on the
// clipboard and says so, and Enter (OK has the focus) or Escape closes it.
TEST_F(CampaignMenuTest, TheSummaryIsShownToCopy) {
    for (const UINT key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key == VK_RETURN ? "Enter" : "Escape");
        CSummaryDialog dialog(m_hwnd, "Export for Google Ads Editor",
                              "Saved as table.csv.\n\n2 ad groups: 12 broad keywords.");
        std::string shown, button;
        std::wstring copied;
        bool okFocused = false;
        ::OpenClipboard(m_hwnd);
        ::EmptyClipboard();
        ::CloseClipboard();
        ASSERT_TRUE(RunModal(dialog, L"Export for Google Ads Editor", [&](HWND window) {
            shown = ControlText(window, IDC_SUMMARY_TEXT);
            okFocused = ::GetFocus() == ::GetDlgItem(window, IDOK);
            Click(window, IDC_COPY_SUMMARY);
            button = ControlText(window, IDC_COPY_SUMMARY);
            copied = ClipboardText();
            PressKey(window, key);
        }));  // and it has ended
        EXPECT_EQ(shown, "Saved as table.csv.\r\n\r\n2 ad groups: 12 broad keywords.");
        EXPECT_TRUE(okFocused);
        EXPECT_EQ(button, "Copied");
        EXPECT_EQ(copied, L"Saved as table.csv.\r\n\r\n2 ad groups: 12 broad keywords.");
        EXPECT_TRUE(m_answers.messages.empty());
    }
}

// it are not kept for the next export.
TEST_F(CampaignMenuTest, EscapeCancelsTheExport) {
    SetText(m_hwnd, IDC_RESULTS2, Lines({"red shoes"}));
    m_answers.saveTo = (m_folder / "escaped.csv").string();
    SetExportQuestionHandler(nullptr);
    bool shown = false;
    ASSERT_TRUE(WhileModal(
        L"Export for Google Ads Editor",
        [&](HWND window) {
            shown = true;
            SetText(window, IDC_CAMPAIGN, "Typed, then escaped");
            SetText(window, IDC_MAX_CPC, "2");
            ::SetFocus(::GetDlgItem(window, IDC_MAX_CPC));
            PressKey(window, VK_ESCAPE);
        },
        [&] { Run(&ExportForGoogleAdsEditor); }));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_answers.saveQuestions.empty());
    EXPECT_EQ(FilesWritten(), 0);

    SetExportQuestionHandler(&AnswerExport);
    m_answers.cancelExport = true;
    Run(&ExportForGoogleAdsEditor);
    ASSERT_EQ(m_answers.offered.size(), 1u);
    EXPECT_NE(m_answers.offered[0].second.campaign, "Typed, then escaped");
    EXPECT_NE(m_answers.offered[0].second.maxCpc, "2");
}

bool RunOutOfMemory(HWND, ExportFormat, ExportAnswers&) { throw std::bad_alloc(); }

// A command chosen from the menu runs inside Windows' own menu and message frames: an error in
// it is reported at the box, and the window goes on.
TEST_F(CampaignMenuTest, AnErrorInAChosenCommandIsReportedAndTheWindowGoesOn) {
    const HWND box = ::GetDlgItem(m_hwnd, IDC_RESULTS2);
    SetText(m_hwnd, IDC_RESULTS2, Lines({"red shoes"}));
    SetExportQuestionHandler(&RunOutOfMemory);
    ChooseFromContextMenu(box, L'v');  // Export as CS&V
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_NE(m_answers.messages[0].first.find("not enough memory"), std::string::npos)
        << m_answers.messages[0].first;
    EXPECT_EQ(m_answers.messages[0].second, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(::IsWindow(m_hwnd));
    EXPECT_EQ(ControlText(m_hwnd, IDC_RESULTS2), Lines({"red shoes"}));
}

}  // namespace
