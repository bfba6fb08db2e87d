// --drop-invalid made while the results are generated, held to the drop of the finished
// results it stands in for: for every list it is allowed on, the same lines written, the same
// report, messages, counts and refusal, whatever the forms, options, patterns and platform.
#include "prepared_run.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<KeywordPattern> Patterns(std::initializer_list<std::vector<int>> patterns) {
    std::vector<KeywordPattern> out;
    for (const std::vector<int>& p : patterns) out.push_back({p});
    return out;
}

void ExpectSame(const Written& made, const Written& after) {
    EXPECT_EQ(made.results[0], after.results[0]);
    EXPECT_EQ(made.results[1], after.results[1]);
    EXPECT_EQ(made.tables, after.tables);
    EXPECT_EQ(made.report, after.report);
    EXPECT_EQ(made.messages, after.messages);
    EXPECT_EQ(made.summaries, after.summaries);
    EXPECT_EQ(made.count, after.count);
    EXPECT_EQ(made.countByPattern, after.countByPattern);
    EXPECT_EQ(made.refused, after.refused);
}

struct DropCase {
    const char* name;
    std::vector<Text> lists;
    std::vector<KeywordPattern> patterns{};
    MatchForms forms = MatchForm::Broad;
    LineStyle style{};
    Platform platform = Platform::Google;
    bool negatives = false;
    bool results1 = true;
    ExportFormat format = ExportFormat::Lines;
    int adGroupList = 0;
};

const MatchForms kAllForms = MatchForms::All();
const Text kLong(79, 'x');  // 81 characters with " a", over Google's 80

const DropCase kCases[] = {
    {"half of list 1 failing, no list 3", {"shoes!\r\nboots\r\n" + kLong + "\r\n", "red\r\n"}},
    {"every form, with list 3",
     {"a!\r\nb\r\nc\r\n", "d\r\ne?\r\n", "f\r\n"},
     {},
     kAllForms},
    {"two forms written one after the other",
     {"red!\r\nblue\r\n", "shoes\r\n" + kLong + "\r\n"},
     {},
     MatchForms::FromFlags(true, false, true)},
    {"match syntax and quotes at one end of the list lines",
     {"\"red\"\r\n[blue!]\r\n\"\"green\r\n", "shoes\r\nboots]]\r\n"},
     {},
     kAllForms},
    {"lines that repeat, from both lists",
     {"red!\r\nshoes\r\nred!\r\n", "shoes\r\nred!\r\n"},
     {},
     MatchForms::FromFlags(true, true, false)},
    {"blank and empty keywords",
     {"\r\n  \r\nred!\r\nblue\r\n", "\r\nshoes\r\n"},
     {},
     kAllForms},
    {"letter case and spaces made uniform",
     {"Red  Shoes!\r\nRED  shoes!\r\nBlue\u00A0\u00A0Shoes\r\n", "Cheap\r\ncheap\r\n"},
     {},
     kAllForms,
     {.lowercase = true, .squeezeSpaces = true}},
    {"words said twice left out",
     {"red\r\nshoes!\r\n", "red\r\nshoes!\r\nboots\r\n"},
     {},
     MatchForm::Broad,
     {.noRepeatedWords = true}},
    {"joined with nothing",
     {"\u5927!\r\n\u5c0f\r\n", "\u978b\r\n"},
     {},
     kAllForms,
     {.joiner = Joiner::None}},
    {"patterns, Results 1 too",
     {"red!\r\nblue\r\n", "shoes\r\n", "cheap\r\nfree?\r\n"},
     Patterns({{1, 2, 3}, {3, 1}, {2}}),
     MatchForms::FromFlags(true, true, false)},
    {"patterns, no Results 1",
     {"red!\r\nblue\r\n", "shoes\r\n", "cheap\r\n"},
     Patterns({{2, 1}, {1, 2, 3}, {2, 1}}),
     kAllForms,
     {},
     Platform::Google,
     false,
     false},
    {"both orders, no Results 1",
     {"red!\r\nblue\r\n", "shoes\r\n", "cheap\r\n"},
     {},
     MatchForm::Broad,
     {},
     Platform::Google,
     false,
     false},
    {"negatives that Microsoft Advertising takes only as phrase or exact",
     {"red\r\nblue\r\n", "shoes\r\n"},
     {},
     MatchForms::FromFlags(true, false, true),
     {},
     Platform::Microsoft,
     true},
    {"negatives over Amazon's word limit in one form",
     {"one two three four\r\nfive\r\n", "six\r\n"},
     {},
     kAllForms,
     {},
     Platform::Amazon,
     true},
    {"every keyword failing",
     {"red!\r\nblue!\r\n", "shoes\r\n"},
     {},
     kAllForms},
    {"nothing failing",
     {"red\r\nblue\r\n", "shoes\r\n"},
     {},
     kAllForms},
    {"no keywords at all", {"", ""}},
    {"a table with ad groups after list 1",
     {"red!\r\nblue\r\ngreen\r\n", "shoes\r\nboots?\r\n"},
     {},
     MatchForms::FromFlags(true, false, true),
     {},
     Platform::Google,
     false,
     true,
     ExportFormat::GoogleAdsEditor,
     1},
    {"a table of patterns with ad groups after list 2",
     {"red!\r\nblue\r\n", "shoes\r\nboots\r\n"},
     Patterns({{1, 2}, {2}}),
     MatchForm::Exact,
     {},
     Platform::Google,
     false,
     true,
     ExportFormat::MicrosoftAds,
     2},
};

CampaignOptions OptionsFor(const DropCase& c) {
    CampaignOptions options;
    options.table.format = c.format;
    options.table.negatives = c.negatives;
    options.table.adGroupList = c.adGroupList;
    options.check = c.platform;
    options.dropInvalid = true;
    return options;
}

GenerationRequest RequestFor(const DropCase& c) {
    return {.lists = c.lists,
            .forms = c.forms,
            .combination = {c.patterns, c.style},
            .results1 = c.results1,
            .adGroupList = c.adGroupList};
}

TEST(DropWhileGenerating, WritesWhatTheDropOfTheFinishedResultsWrites) {
    for (const DropCase& c : kCases) {
        for (const bool withReport : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (withReport ? ", with a report" : ""));
            const CampaignOptions options = OptionsFor(c);
            ASSERT_TRUE(DropsWhileGenerating(RequestFor(c)));
            const DroppedBothWays written = DropBothWays(options, RequestFor(c), withReport);
            ExpectSame(written.whileMade, written.afterwards);
        }
    }
}

// Where a line could read back as another keyword than the one it was made from, or as a
// negative one, only the finished results can be judged: such lists are refused, and a
// generation asked to drop anyway stops before any work.
TEST(DropWhileGenerating, IsRefusedWhereALineMayReadAsAnotherKeyword) {
    const struct {
        const char* name;
        std::vector<Text> lists;
        LineStyle style{};
    } cases[] = {
        // A list line loses one marker at each end: ""red is the keyword "red.
        {"a line that begins and ends with quotes", {"\"\"red\r\n", "shoes\"\"\r\n"}},
        {"a line that begins and ends with brackets",
         {"[[red\r\n", "blue\r\n", "shoes]]\r\n"}},
        {"a keyword beginning with '-'", {"-red\r\nblue\r\n", "shoes\r\n"}},
        {"a keyword that spaces made uniform begin with '-'",
         {"\u00A0-red\r\n", "shoes\r\n"},
         {.squeezeSpaces = true}},
        {"bytes that are not UTF-8, squeezed and joined with nothing",
         {"\xC2\r\n", "\xA0-red\r\n"},
         {.joiner = Joiner::None, .squeezeSpaces = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GenerationRequest request{.lists = c.lists, .combination = {{}, c.style}};
        EXPECT_FALSE(DropsWhileGenerating(request));
        request.drop = KeywordDrop{};
        EXPECT_THROW(CGenerator().Generate(std::move(request)), std::invalid_argument);
    }
}

}  // namespace
