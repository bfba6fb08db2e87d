// What an editor's table gives each ad group and keyword beyond the keyword: bids per match
// type, a landing page per ad group, ad group names made from keywords by a template under
// the one name rule, and the Campaign record a Microsoft upload creates its campaign with,
// each table read back whole with the strict CSV reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_groups.h"
#include "csv_reader.h"
#include "table_export.h"

namespace {

std::vector<CsvRow> Rows(const std::string& table) {
    EXPECT_EQ(table.substr(0, 3), "\xEF\xBB\xBF");
    const std::optional<std::vector<CsvRow>> rows = ReadCsv(std::string_view(table).substr(3));
    EXPECT_TRUE(rows.has_value()) << table;
    return rows.value_or(std::vector<CsvRow>{});
}

std::string Table(const TableChoices& choices, const TableLines& lines) {
    std::string table;
    WriteTable(choices, lines, [&](std::string_view piece) { table += piece; });
    EXPECT_EQ(MeasureTable(choices, lines).bytes, table.size());
    return table;
}

// The cells of one column of every row after the header rows.
std::vector<std::string> Column(const std::vector<CsvRow>& rows, std::size_t column,
                                std::size_t headerRows = 1) {
    std::vector<std::string> cells;
    for (std::size_t i = headerRows; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].size(), rows[0].size()) << "every row as wide as the header";
        cells.push_back(column < rows[i].size() ? rows[i][column] : "?");
    }
    return cells;
}

TEST(Bids, ReadAsOneBidOrAsMatchTypesAndBids) {
    const struct {
        const char* text;
        std::vector<std::string> bids;  // broad, phrase, exact; empty when refused
        const char* problem = "";
    } cases[] = {
        {"2.50", {"2.50", "2.50", "2.50"}},
        {" 0.75 ", {"0.75", "0.75", "0.75"}},
        {"exact=2.50,phrase=2.00,broad=1.00", {"1.00", "2.00", "2.50"}},
        {" Exact = 2.50 , phrase=2 ", {"", "2", "2.50"}},
        {"exact=2.50", {"", "", "2.50"}},
        {"wide=1", {}, "'wide' is not a match type (broad, phrase or exact)"},
        {"=1", {}, "'=1' names no match type (broad, phrase or exact)"},
        {"exact=2,exact=3", {}, "exact is given twice"},
        {"exact=0", {}, "the exact bid must be more than 0"},
        {"exact=-1", {}, "the exact bid is not a number such as 0.75"},
        {"0", {}, "the bid must be more than 0"},
        {"-1", {}, "the bid is not a number such as 0.75"},
        {"2,50", {}, "the bid has a comma for its decimal point: write 2.50"},
        {"exact=2,5", {}, "the exact bid has a comma for its decimal point: write 2.5"},
        {"exact=2,50,phrase=2", {}, "the exact bid has a comma for its decimal point: write 2.50"},
        {"exact=2.50,50", {}, "'50' is not a match type and its bid, such as exact=2.50"},
        {"1,000", {}, "the bid is not a number such as 0.75"},
        {"exact=2.50,,broad=1", {}, "holds an empty part between commas"},
        {"exact=", {}, "the exact bid is empty"},
        {"exact=1.005", {}, "the exact bid has more than two decimal places"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const std::optional<FormBids> bids = ParseBids(c.text, problem);
        ASSERT_EQ(bids.has_value(), !c.bids.empty()) << problem;
        EXPECT_EQ(problem, c.problem);
        if (bids) {
            EXPECT_EQ((std::vector<std::string>(std::begin(bids->byForm), std::end(bids->byForm))),
                      c.bids);
        }
    }
    EXPECT_EQ(DescribeBids(FormBids("0.75")), "0.75 for every keyword");
    std::string ignored;
    EXPECT_EQ(DescribeBids(*ParseBids("exact=2.50,phrase=2.00", ignored)),
              "exact 2.50, phrase 2.00, broad none");
}

TEST(Bids, EachMatchTypeTakesItsOwnAndNegativesNone) {
    std::string problem;
    const FormBids bids = *ParseBids("exact=2.50,broad=1.00", problem);
    const std::string lines = "plumber\r\n\"plumber\"\r\n[plumber]\r\n-\"diy\"\r\n";
    const TableChoices google{.format = ExportFormat::GoogleAdsEditor, .extras = {.maxCpc = bids}};
    const std::vector<CsvRow> rows = Rows(Table(google, {.text = lines}));
    EXPECT_EQ(rows[0].back(), "Max CPC");
    EXPECT_EQ(Column(rows, 4), (std::vector<std::string>{"1.00", "", "2.50", ""}));
    TableChoices microsoft = google;
    microsoft.format = ExportFormat::MicrosoftAds;
    microsoft.adGroupRecords = true;
    microsoft.campaignNegatives = {{"free", MatchForm::Exact}};
    const std::vector<CsvRow> bulk = Rows(Table(microsoft, {.text = lines}));
    EXPECT_EQ(bulk[0].back(), "Bid");
    // The campaign negative, the Ad Group record, three keywords and a negative.
    EXPECT_EQ(Column(bulk, 11, 2),
              (std::vector<std::string>{"", "", "1.00", "", "2.50", ""}));
    ExportSummary summary;
    summary.keywords[0] = 1;
    EXPECT_NE(DescribeTable(google, {.summary = summary}, {}, "").find(
                  "Max CPC: exact 2.50, phrase none, broad 1.00."),
              std::string::npos);
}

TEST(LandingPages, AnAdGroupsNameIsAPathSegment) {
    const struct {
        const char* name;
        const char* segment;
    } cases[] = {
        {"blocked drain", "blocked-drain"},
        {"Blocked  Drain ", "blocked-drain"},
        {" emergency\tplumber\u00A0london", "emergency-plumber-london"},
        {"K\u00FCche", "k%C3%BCche"},
        {"\u00DCBER", "%C3%BCber"},
        {"\u978B", "%E9%9E%8B"},
        {"a/b", "a%2Fb"},
        {"why?", "why%3F"},
        {"#1 plumber", "%231-plumber"},
        {"UK | Blocked Drain", "uk-%7C-blocked-drain"},
        {"50% off", "50%25-off"},
        {"a.b_c~d-e", "a.b_c~d-e"},
        {"a+b&c=d", "a%2Bb%26c%3Dd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UrlPathSegment(c.name), c.segment);
    }
    EXPECT_EQ(LandingPageOf("https://flowfix.example/{ad group}", "Blocked Drain"),
              "https://flowfix.example/blocked-drain");
    EXPECT_EQ(LandingPageOf("https://a.example/{ad group}/?s={ad group}#top", "x y"),
              "https://a.example/x-y/?s=x-y#top");
    EXPECT_EQ(LandingPageOf("https://a.example/{ad group", "x"), "https://a.example/{ad group");
}

TEST(LandingPages, EachAdGroupGetsItsOwnAndSplitPartsTheGroups) {
    CKeywordList services;
    services.Assign("Blocked Drain\r\nboiler repair");
    const std::string lines = "blocked drain london\r\n[blocked drain leeds]\r\nboiler repair\r\n"
                              "-\"cheap\"\r\n";
    const std::vector<std::uint32_t> sources = {0, 0, 1, 1};
    for (const ExportFormat format : {ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAds}) {
        SCOPED_TRACE(ExportFormatName(format));
        const TableChoices choices{.format = format,
                                   .adGroupList = 1,
                                   .splitAt = 1,
                                   .sculpting = true,
                                   .extras = {.finalUrl = "https://flowfix.example/{ad group}"}};
        const bool microsoft = format == ExportFormat::MicrosoftAds;
        const std::vector<CsvRow> rows =
            Rows(Table(choices, {.text = lines, .sources = sources, .adGroups = &services}));
        const std::size_t group = microsoft ? 5 : 1, type = microsoft ? 0 : 3;
        std::vector<std::string> pages;
        for (std::size_t i = microsoft ? 2 : 1; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), rows[0].size());
            const bool keyword = microsoft ? rows[i][type] == "Keyword"
                                           : rows[i][type].find("Negative") == std::string::npos;
            pages.push_back(rows[i][group] + " " + (keyword ? rows[i].back() : "-" + rows[i].back()));
        }
        // Sculpted negatives and the typed one have no page.
        const std::vector<std::string> expected = {
            "Blocked Drain https://flowfix.example/blocked-drain",
            "Blocked Drain (2) https://flowfix.example/blocked-drain",
            "boiler repair https://flowfix.example/boiler-repair",
            "boiler repair -",
            "Blocked Drain -",
            "Blocked Drain -",
            "Blocked Drain (2) -",
            "Blocked Drain (2) -",
            "boiler repair -",
            "boiler repair -",
        };
        EXPECT_EQ(pages, expected);
    }
}

TEST(LandingPages, APageThatGrowsPastTheLimitWithItsGroupIsRefusedByTheMeasure) {
    // 2,048 characters with a group of 8: at the limit; a group of 9 is one over.
    const std::string url = "https://a.example/" + std::string(2048 - 18 - 8, 'p') + "{ad group}";
    EXPECT_EQ(UrlProblem(url), "");
    const TableChoices choices{.format = ExportFormat::GoogleAdsEditor,
                               .groupPerKeyword = true,
                               .extras = {.finalUrl = url}};
    ASSERT_TRUE(MayBreakLimits(choices));
    EXPECT_FALSE(CheckTableLimits(choices, MeasureTable(choices, {.text = "8 letter\r\n"})));
    const std::optional<TableLimitBreach> breach =
        CheckTableLimits(choices, MeasureTable(choices, {.text = "8 letter\r\n9 letters\r\n"}));
    ASSERT_TRUE(breach.has_value());
    EXPECT_EQ(breach->limit, TableLimit::FinalUrlLength);
    EXPECT_EQ(breach->figure, 2049u);
    EXPECT_EQ(breach->allowed, 2048u);
    EXPECT_EQ(breach->adGroup, "9 letters");
    // The template is an address once its group is in it; alone it holds a space.
    EXPECT_EQ(UrlProblem("https://a.example/{ad group}?x=1"), "");
    EXPECT_EQ(UrlProblem("{ad group}.example"), "must begin with http:// or https://");
}

TEST(AdGroupNames, MadeFromKeywordsByTheTemplate) {
    const struct {
        const char* nameTemplate;
        const char* keyword;
        const char* name;
    } cases[] = {
        {"", "blocked drain", "blocked drain"},
        {"{keyword}", "blocked drain", "blocked drain"},
        {"UK | {Keyword}", "blocked drain", "UK | Blocked Drain"},
        {"{Keyword} ({keyword})", "blocked drain", "Blocked Drain (blocked drain)"},
        {"{Keyword}", "\u00FCber k\u00FCche", "\u00DCber K\u00FCche"},
        {"{Keyword}", "\u01C6emal", "\u01C5emal"},  // title case, not upper case
        {"{Keyword}", "iPhone 3d case", "IPhone 3d Case"},
        {"{Keyword}", "\u0441\u0430\u043D\u0442\u0435\u0445\u043D\u0438\u043A",
         "\u0421\u0430\u043D\u0442\u0435\u0445\u043D\u0438\u043A"},
        {"{Keyword}", "\u4FBF\u5B9C\u978B", "\u4FBF\u5B9C\u978B"},
        {"DE | {Keyword}", "rohrreinigung\u00A0berlin", "DE | Rohrreinigung\u00A0Berlin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nameTemplate) + " / " + c.keyword);
        CAdGroupNamer namer(c.nameTemplate);
        EXPECT_EQ(namer.Name(c.keyword), c.name);
        EXPECT_EQ(namer.Cleaned() + namer.Cut(), 0u);
    }
    const struct {
        const char* nameTemplate;
        const char* problem;
    } refusals[] = {
        {"UK | {Keyword}", ""},
        {"Ad group", "holds neither {keyword} nor {Keyword}, so every ad group would have the "
                     "same name"},
        {"{keyword}\t2", "holds control characters (tab, line breaks and the like)"},
        {"={keyword}", "begins with = or @, which a spreadsheet runs as a formula"},
        {"{KEYWORD}", "holds neither {keyword} nor {Keyword}, so every ad group would have the "
                      "same name"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.nameTemplate);
        EXPECT_EQ(NameTemplateProblem(c.nameTemplate), c.problem);
    }
    EXPECT_EQ(NameTemplateProblem(std::string(255, 'x') + "{keyword}"),
              "is longer than 255 characters");
}

// Names made from keywords follow the rule given names do: no control character, no more
// than 255 characters, a split part's " (2)" after the whole name.
TEST(AdGroupNames, OneRuleForEveryNameGivenOrMade) {
    const std::string longKeyword = std::string(299, 'x') + "\u00E9";  // 300 characters
    const std::string lines = "red\x1B[2Jshoes\r\n[bell\x07 shoes]\r\nnel\xC2\x85shoes\r\n" +
                              longKeyword + "\r\n[" + longKeyword + "]\r\n";
    for (const ExportFormat format : {ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAds}) {
        SCOPED_TRACE(ExportFormatName(format));
        const bool microsoft = format == ExportFormat::MicrosoftAds;
        const TableChoices choices{.format = format, .groupPerKeyword = true, .splitAt = 1};
        std::string table;
        const TableWritten written =
            WriteTable(choices, {.text = lines}, [&](std::string_view piece) { table += piece; });
        const std::vector<CsvRow> rows = Rows(table);
        const std::vector<std::string> groups = Column(rows, microsoft ? 5 : 1, microsoft ? 2 : 1);
        ASSERT_EQ(groups.size(), 5u);
        EXPECT_EQ(groups[0], "red [2Jshoes");
        EXPECT_EQ(groups[1], "bell shoes");
        EXPECT_EQ(groups[2], "nel shoes");
        EXPECT_EQ(groups[3], std::string(255, 'x'));
        EXPECT_EQ(groups[4], std::string(251, 'x') + " (2)");
        for (const std::string& group : groups) {
            EXPECT_EQ(NameProblem(group), "") << group;
        }
        // The keywords themselves are written as they are, for the check to name.
        EXPECT_EQ(Column(rows, microsoft ? 8 : 2, microsoft ? 2 : 1)[0], "red\x1B[2Jshoes");
        EXPECT_EQ(written.summary.namesCleaned, 3u);
        EXPECT_EQ(written.summary.firstCleanedName, "red\x1B[2Jshoes");
        EXPECT_EQ(written.summary.namesCut, 1u);
        const std::string said = DescribeSummary(written.summary);
        EXPECT_NE(said.find("3 keywords named an ad group with control characters, written "
                            "without them, such as \u201cred\\x1B[2Jshoes\u201d."),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("1 ad group name was cut to 255 characters."), std::string::npos);
    }
    // By a list, the template and the rule apply to the list's keyword.
    CKeywordList services;
    services.Assign("blocked\tdrain\r\n" + std::string(300, 'b'));
    const TableChoices byList{.format = ExportFormat::GoogleAdsEditor,
                              .adGroupList = 1,
                              .nameTemplate = "UK | {Keyword}"};
    const std::vector<std::uint32_t> sources = {0, 1};
    const std::vector<CsvRow> rows = Rows(Table(
        byList, {.text = "blocked drain\r\nb\r\n", .sources = sources, .adGroups = &services}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"UK | Blocked Drain",
                                                         "UK | B" + std::string(249, 'b')}));
}

TEST(CampaignRecord, AMicrosoftBulkFileCreatesItsCampaignBeforeAnythingElse) {
    const TableChoices choices{.format = ExportFormat::MicrosoftAds,
                               .campaign = "Plumbing, UK",
                               .adGroupRecords = true,
                               .extras = {.maxCpc = "1.50", .finalUrl = "https://a.example/"},
                               .campaignNegatives = {{"free", MatchForm::Exact}},
                               .campaignRecord = CampaignRecord{"50.00"}};
    const std::string lines = "plumber\r\n-[diy]\r\n";
    const std::vector<CsvRow> rows = Rows(Table(choices, {.text = lines}));
    ASSERT_EQ(rows.size(), 7u);
    const CsvRow header = {"Type",       "Status",      "Id",        "Parent Id",     "Campaign",
                           "Ad Group",   "Client Id",   "Modified Time", "Keyword",   "Match Type",
                           "Name",       "Bid",         "Final Url", "Budget",        "Budget Type",
                           "Time Zone",  "Campaign Type", "Language"};
    EXPECT_EQ(rows[0], header);
    const CsvRow campaign = {"Campaign", "Paused", "", "", "Plumbing, UK", "", "", "", "", "", "",
                             "", "", "50.00", "DailyBudgetStandard",
                             "GreenwichMeanTimeDublinEdinburghLisbonLondon", "Search", "All"};
    EXPECT_EQ(rows[2], campaign);
    std::vector<std::string> types;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].size(), header.size());
        types.push_back(rows[i][0] + (i > 2 ? "/" + rows[i][13] : ""));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"Format Version", "Campaign",
                                               "Campaign Negative Keyword/", "Ad Group/",
                                               "Keyword/", "Ad Group Negative Keyword/"}));
    std::string table;
    const TableWritten written =
        WriteTable(choices, {.text = lines}, [&](std::string_view piece) { table += piece; });
    EXPECT_EQ(written.summary.campaignRecords, 1u);
    EXPECT_EQ(written.summary.Rows(), 5u);
    EXPECT_NE(DescribeSummary(written.summary).find("daily budget of 50.00"), std::string::npos);
    // Google Ads Editor creates a campaign it does not know: its table is as without.
    TableChoices google = choices;
    google.format = ExportFormat::GoogleAdsEditor;
    TableChoices without = google;
    without.campaignRecord.reset();
    EXPECT_EQ(Table(google, {.text = lines}), Table(without, {.text = lines}));
}

}  // namespace
