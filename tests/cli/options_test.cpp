#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options.h"

namespace {

// Runs the parser on args (the program name is added) with streams that keep what is said.
struct Parse {
    explicit Parse(std::vector<std::string> args, bool outWorks = true) {
        args.insert(args.begin(), "lexiweave");
        result = ParseOptions(args, {[&, outWorks](std::string_view text) {
                                         out.append(text);
                                         return outWorks;
                                     },
                                     [&](std::string_view text) { err.append(text); }});
    }
    ParsedOptions result;
    std::string out;
    std::string err;
};

TEST(Options, ARequestTakesEveryValueAsGiven) {
    const Parse parse({"-pe", "a.txt", "-", "c.txt", "-o", "out.txt", "--pairs=./-p.txt",
                       "--count", "--eol", "crlf", "--max-lines", "012", "--encoding",
                       "Windows-1252"});
    ASSERT_TRUE(parse.result.request) << parse.err;
    const Request& r = *parse.result.request;
    EXPECT_EQ(r.lists[0], "a.txt");
    EXPECT_EQ(r.lists[1], "-");
    EXPECT_EQ(r.lists[2], "c.txt");
    EXPECT_FALSE(r.broad);
    EXPECT_TRUE(r.phrase && r.exact && r.count);
    EXPECT_EQ(r.output, "out.txt");
    EXPECT_EQ(r.pairs, "./-p.txt");
    EXPECT_FALSE(r.lineFeeds);
    EXPECT_EQ(r.maxLines, 12u);  // decimal, not octal
    EXPECT_EQ(r.encoding, ListEncoding::kWindows1252);
    EXPECT_EQ(parse.out + parse.err, "");

    const Parse defaults({"a.txt"});
    ASSERT_TRUE(defaults.result.request);
    EXPECT_TRUE(defaults.result.request->broad);
    EXPECT_EQ(defaults.result.request->maxLines, kDefaultMaxLines);
    EXPECT_EQ(defaults.result.request->encoding, ListEncoding::kDetect);
    EXPECT_EQ(defaults.result.request->output, "-");

    const Parse largest({"a.txt", "--max-lines", "18446744073709551615"});
    ASSERT_TRUE(largest.result.request);
    EXPECT_EQ(largest.result.request->maxLines, UINT64_MAX);
}

TEST(Options, BadUsageIsOneMessageAndStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.txt", "--frobnicate"},
        {"a.txt", "-o", "--count"},
        {"a.txt", "--output=--count"},
        {"a.txt", "-o", ""},
        {"a.txt", "--pairs", ""},
        {"a.txt", "--pairs", "-b"},
        {"a.txt", "--eol", ""},
        {"a.txt", "--eol", "unix"},
        {"a.txt", "--max-lines", "-5"},
        {"a.txt", "--max-lines", "18446744073709551616"},
        {"a.txt", "--max-lines", "99999999999999999999999"},
        {"a.txt", "--max-lines", "+5"},
        {"a.txt", "--max-lines", "0x10"},
        {"a.txt", "--max-lines", ""},
        {"a.txt", "--encoding", "latin1"},
        {"a.txt", "--encoding", "-e"},
        {"-", "b.txt", "-"},
        {"a.txt", "--pairs", "-"},
        {"a", "b", "c", "d"},
        {"a.txt", "--check", "yahoo"},
        {"a.txt", "--check", ""},
        {"a.txt", "--drop-invalid"},
        {"a.txt", "--report", "r.csv"},
        {"a.txt", "--check", "google", "--report", "--negative"},
        {"a.txt", "-o", "-", "--check", "google", "--report", "-"},
        {"a.txt", "--format", "xml"},
        {"a.txt", "--campaign", "Shoes"},
        {"a.txt", "--format", "csv", "--ad-group", "Red"},
        {"a.txt", "--format", "text", "--ad-group-from", "1"},
        {"a.txt", "--format", "google-ads-editor", "--campaign", ""},
        {"a.txt", "--format", "google-ads-editor", "--ad-group-from", "4"},
        {"a.txt", "--format", "google-ads-editor", "--ad-group-from", "2"},
        {"a.txt", "b.txt", "--format", "microsoft-ads", "--ad-group-from", "3"},
        {"a.txt", "--format", "csv", "--drop-blocked"},
        {"a.txt", "--format", "google-ads-editor", "--campaign-negatives", "--drop-blocked"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const std::string& arg : args) shown += "[" + arg + "] ";
        SCOPED_TRACE(shown);
        const Parse parse(args);
        EXPECT_FALSE(parse.result.request);
        EXPECT_EQ(parse.result.exitCode, kBadRequest);
        EXPECT_EQ(parse.out, "");
        EXPECT_TRUE(parse.err.starts_with("lexiweave: ") || parse.err.starts_with("lexiweave-cli: "))
            << parse.err;
    }
}

TEST(Options, CampaignOptionsTakeTheirValues) {
    const Parse parse({"-e", "a.txt", "b.txt", "c.txt", "--check", "Amazon", "--drop-invalid",
                       "--report", "r.csv", "--negative", "--format", "microsoft-ads",
                       "--campaign", "Shoes, \"Best\"", "--ad-group", " \tRed shoes \r\n",
                       "--ad-group-from", "3", "--no-formula-guard"});
    ASSERT_TRUE(parse.result.request) << parse.err;
    const CampaignOptions& c = parse.result.request->campaign;
    EXPECT_EQ(c.check, Platform::Amazon);
    EXPECT_TRUE(c.dropInvalid && c.table.negatives);
    EXPECT_EQ(c.report, "r.csv");
    EXPECT_EQ(c.table.format, ExportFormat::MicrosoftAds);
    EXPECT_EQ(c.table.campaign, "Shoes, \"Best\"");
    EXPECT_EQ(c.table.adGroup, "Red shoes");  // trimmed
    EXPECT_EQ(c.table.adGroupList, 3);
    EXPECT_EQ(c.table.formulas, FormulaFields::AsTheyAre);

    const Parse defaults({"a.txt"});
    ASSERT_TRUE(defaults.result.request);
    const CampaignOptions& d = defaults.result.request->campaign;
    EXPECT_EQ(d.table.format, ExportFormat::Lines);
    EXPECT_FALSE(d.check || d.report || d.dropInvalid || d.table.negatives);
    EXPECT_EQ(d.table.adGroupList, 0);
    EXPECT_EQ(d.table.formulas, FormulaFields::Neutralised);
}

TEST(Options, NamesAnEditorTableCannotHoldAreRefusedNamingTheOption) {
    const struct {
        const char* option;
        std::string name;
        const char* why;  // what the message says after the option; empty: taken
    } cases[] = {
        {"--campaign", "  Shoes, summer  ", ""},
        {"--ad-group", "Обувь 靴", ""},
        {"--ad-group", std::string(255, 'x'), ""},
        {"--campaign", " \t ", "--campaign: the name is blank"},
        {"--ad-group", "Two\nlines", "--ad-group: the name holds control characters"},
        {"--campaign", "a\x1B[2Jb", "--campaign: the name holds control characters"},
        {"--ad-group", "caf\xE9", "--ad-group: the name is not valid UTF-8"},
        {"--campaign", std::string(256, 'x'), "--campaign: the name is longer than 255"},
        {"--ad-group", " =HYPERLINK(1)", "--ad-group: the name begins with = or @"},
        {"--campaign", "@home", "--campaign: the name begins with = or @"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.name);
        const Parse parse({"a.txt", "--format", "google-ads-editor", c.option, c.name});
        if (*c.why == 0) {
            ASSERT_TRUE(parse.result.request) << parse.err;
            const CampaignOptions& got = parse.result.request->campaign;
            const TableChoices& table = got.table;
            EXPECT_EQ(std::string(c.option) == "--campaign" ? table.campaign : table.adGroup,
                      std::string(Trim(c.name)));
            continue;
        }
        EXPECT_FALSE(parse.result.request);
        EXPECT_EQ(parse.result.exitCode, kBadRequest);
        EXPECT_NE(parse.err.find(c.why), std::string::npos) << parse.err;
    }
}

TEST(Options, ANegativeTableThatCouldHoldNoKeywordIsRefusedBeforeWork) {
    const struct {
        std::vector<std::string> args;
        bool refused;
    } cases[] = {
        {{"--negative", "--format", "microsoft-ads"}, true},  // broad, the default
        {{"--negative", "--format", "microsoft-ads", "-b"}, true},
        {{"--negative", "--format", "Microsoft-Ads", "-b", "-p"}, false},
        {{"--negative", "--format", "microsoft-ads", "-e"}, false},
        {{"--negative", "--format", "google-ads-editor", "-b"}, false},
        {{"--format", "microsoft-ads", "-b"}, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("a.txt");
        const Parse parse(args);
        SCOPED_TRACE(parse.err);
        EXPECT_EQ(!parse.result.request, c.refused);
        if (c.refused) {
            EXPECT_EQ(parse.result.exitCode, kBadRequest);
            EXPECT_NE(parse.err.find("would write no keyword: Microsoft Advertising takes "
                                     "negative keywords as phrase or exact only"),
                      std::string::npos);
        }
    }
}

TEST(Options, PatternsAndLineStyleTakeTheirValues) {
    // A pattern takes one value, so the lists after it stay lists; each --pattern may hold
    // several, separated by commas, and they keep the order given.
    const Parse parse({"--pattern", "2 3, 1", "a", "b", "c", "d", "e", "f", "g", "h",
                       "--pattern=9 1", "i", "--join", "None", "--lowercase",
                       "--squeeze-spaces"});
    ASSERT_TRUE(parse.result.request) << parse.err;
    const Request& r = *parse.result.request;
    EXPECT_EQ(r.lists, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    EXPECT_EQ(r.patterns, (std::vector<KeywordPattern>{{{2, 3}}, {{1}}, {{9, 1}}}));
    EXPECT_EQ(r.style, (LineStyle{Joiner::None, true, true}));

    const Parse defaults({"a", "b"});
    ASSERT_TRUE(defaults.result.request);
    EXPECT_EQ(defaults.result.request->lists, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(defaults.result.request->patterns.empty());
    EXPECT_EQ(defaults.result.request->style, LineStyle{});

    // Both orders take the line style too, and an ad group list any pattern names.
    const Parse styled({"a", "--lowercase"});
    ASSERT_TRUE(styled.result.request);
    EXPECT_TRUE(styled.result.request->style.lowercase);
    const Parse groups({"a", "b", "c", "d", "--pattern", "1, 4 2", "--format",
                        "google-ads-editor", "--ad-group-from", "4"});
    ASSERT_TRUE(groups.result.request) << groups.err;
    EXPECT_EQ(groups.result.request->campaign.table.adGroupList, 4);
}

TEST(Options, PatternsThatCannotBeCombinedAreRefusedWithTheReason) {
    std::vector<std::string> tenLists(10, "a");
    tenLists.insert(tenLists.end(), {"--pattern", "1"});
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"a", "b", "--pattern", "1 3"}, "pattern 1 3 names list 3, but only 2 lists were given"},
        {{"a", "--pattern", "1 1"}, "pattern 1 1 names list 1 twice"},
        {{"a", "b", "c", "d"}, "4 lists were given, but without --pattern only three"},
        {{"a", "b", "--pattern", "1 2", "--pairs", "p"}, "--pairs writes Results 1"},
        {{"a", "--pattern", "0"}, "--pattern: a pattern is list numbers from 1 to 9"},
        {{"a", "--pattern", "1 2,,3"}, "--pattern: a pattern names at least one list"},
        {{"a", "--join", "tab"}, "--join: not one of space, none: tab"},
        {{"a", "b", "--pattern", "2", "--format", "csv", "--ad-group-from", "1"},
         "--ad-group-from needs --format"},
        {{"a", "b", "--pattern", "2", "--format", "google-ads-editor", "--ad-group-from", "1"},
         "no --pattern takes its keywords"},
        {{"a", "--format", "google-ads-editor", "--ad-group-from", "0"}, "from 1 to 9, or keyword: 0"},
        {tenLists, "at most 9 keyword lists can be combined; 10 were given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Parse parse(c.args);
        EXPECT_FALSE(parse.result.request);
        EXPECT_EQ(parse.result.exitCode, kBadRequest);
        EXPECT_NE(parse.err.find(c.message), std::string::npos) << parse.err;
    }
}

std::string Capitals(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Each row of an option's table is taken by that name and its alias, in capitals too, and the
// refusal of anything else names every row.
template <typename Value, std::size_t N, typename Read>
void ExpectChoicesOf(const std::string& option, const NamedChoice<Value> (&table)[N], Read read) {
    SCOPED_TRACE(option);
    for (const NamedChoice<Value>& choice : table) {
        for (std::string_view name : {choice.name, choice.alias}) {
            if (name.empty()) continue;
            for (const std::string& given : {std::string(name), Capitals(name)}) {
                SCOPED_TRACE(given);
                const Parse parse({"a.txt", option, given});
                ASSERT_TRUE(parse.result.request) << parse.err;
                EXPECT_EQ(read(*parse.result.request), choice.value);
            }
        }
    }
    const Parse refused({"a.txt", option, "none-of-these"});
    EXPECT_EQ(refused.result.exitCode, kBadRequest);
    EXPECT_NE(refused.err.find(option + ": not one of " + ChoiceNames(table) + ": none-of-these"),
              std::string::npos)
        << refused.err;
}

TEST(Options, NamedChoicesAreReadInAnyLetterCaseFromTheirTables) {
    ExpectChoicesOf("--format", kExportFormatChoices,
                    [](const Request& r) { return r.campaign.table.format; });
    ExpectChoicesOf("--check", kPlatformChoices, [](const Request& r) { return *r.campaign.check; });
    ExpectChoicesOf("--encoding", kListEncodingChoices, [](const Request& r) { return r.encoding; });
    ExpectChoicesOf("--eol", kLineEndChoices, [](const Request& r) {
        return r.lineFeeds ? LineEnds::kLf : LineEnds::kCrLf;
    });
}

TEST(Options, HelpAndVersionFailWhenTheyCannotBeWritten) {
    for (const char* flag : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(flag);
        const Parse written({flag});
        EXPECT_FALSE(written.result.request);
        EXPECT_EQ(written.result.exitCode, kSuccess);
        EXPECT_NE(written.out, "");
        EXPECT_EQ(written.err, "");
        const Parse lost({flag}, false);
        EXPECT_EQ(lost.result.exitCode, kOutputFailed);
        EXPECT_NE(lost.err.find("cannot write the"), std::string::npos) << lost.err;
    }
    EXPECT_NE(Parse({"--help"}).out.find("--encoding windows-1252"), std::string::npos);
}

// --column and --min: a column's name or number, and a figure as reports write it, split at
// the last '='; a figure that reads as two numbers is refused.
TEST(Options, TableOptionsTakeAColumnAndFiguresAtLeast) {
    const Parse parse({"planner.csv", "--column", "Search term", "--min",
                       "Avg. monthly searches=1K", "--min", "a=b= 2,5 ", "--min", "Clicks=1,5"});
    ASSERT_TRUE(parse.result.request) << parse.err;
    const TableOptions& tables = parse.result.request->tables;
    EXPECT_EQ(tables.column, "Search term");
    ASSERT_EQ(tables.minimums.size(), 3u);
    EXPECT_EQ(tables.minimums[0].column, "Avg. monthly searches");
    EXPECT_EQ(tables.minimums[0].atLeast, 1000);
    EXPECT_EQ(tables.minimums[1].column, "a=b");
    EXPECT_EQ(tables.minimums[1].atLeast, 2.5);
    EXPECT_EQ(tables.minimums[2].atLeast, 1.5) << "a comma that is no thousands separator";

    const struct {
        std::vector<std::string> args;
        const char* says;
    } refused[] = {
        {{"a.csv", "--min", "Clicks"}, "not COLUMN=N"},
        {{"a.csv", "--min", "=5"}, "not COLUMN=N"},
        {{"a.csv", "--min", "Clicks="}, "not a number"},
        {{"a.csv", "--min", "Clicks=many"}, "not a number"},
        {{"a.csv", "--min", "Clicks=1.000"}, "reads as 1 or as 1000"},
        {{"a.csv", "--min", "Clicks=1,000"}, "reads as 1000 or as 1"},
        {{"a.csv", "--column", "0"}, "numbered from 1"},
        {{"a.csv", "--column", ""}, "empty"},
        {{"a.csv", "--column", "--count"}, "looks like an option"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[2]);
        const Parse bad(c.args);
        EXPECT_EQ(bad.result.exitCode, kBadRequest);
        EXPECT_NE(bad.err.find(c.says), std::string::npos) << bad.err;
    }
    const Parse help({"--help"});
    EXPECT_NE(help.out.find("Tables:\n  --column NAME|N"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--min COLUMN=N"), std::string::npos);
}

}  // namespace
