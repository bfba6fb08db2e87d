// Ad groups split at a platform's limit, negative sculpting and the summary of a table, each
// table read back whole with the strict CSV reader.
#include "ad_groups.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "csv_reader.h"

namespace {

struct Row {
    std::string group, keyword;
    MatchForm form = MatchForm::Exact;
    bool negative = false;
};

struct Shaped {
    std::vector<CsvRow> rows;  // after the header
    ExportSummary counted;     // from a shaper with a writer that only measures
    ExportSummary written;
};

// The rows through a counting shaper and a writing one, the Google Ads Editor table read back.
Shaped Shape(const std::vector<Row>& rows, AdGroupShape shape,
             ExportFormat format = ExportFormat::GoogleAdsEditor) {
    Shaped out;
    std::string table;
    {
        CKeywordTableWriter writer(format, table);
        CKeywordTableWriter measuring(format, CKeywordTableWriter::MeasureOnly{});
        CAdGroupShaper counter(&measuring, shape);
        CAdGroupShaper shaper(&writer, shape);
        for (const Row& r : rows) {
            const KeywordRow row{.campaign = "Shoes", .adGroup = r.group, .keyword = r.keyword,
                                 .form = r.form, .negative = r.negative};
            counter.Add(row);
            shaper.Add(row);
        }
        counter.Finish();
        shaper.Finish();
        out.counted = counter.Summary();
        out.written = shaper.Summary();
    }
    const std::optional<std::vector<CsvRow>> read = ReadCsv(table.substr(3));
    EXPECT_TRUE(read.has_value()) << table;
    if (read) out.rows.assign(read->begin() + 1, read->end());
    return out;
}

std::vector<Row> Keywords(std::string_view group, int count) {
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i) rows.push_back({std::string(group), "kw" + std::to_string(i)});
    return rows;
}

// group -> keywords of that group, in order, as "keyword/type".
std::map<std::string, std::vector<std::string>> ByGroup(const std::vector<CsvRow>& rows) {
    std::map<std::string, std::vector<std::string>> groups;
    for (const CsvRow& row : rows) groups[row[1]].push_back(row[2] + "/" + row[3]);
    return groups;
}

// The records of a Microsoft bulk file after its two header rows, each as the given columns
// joined by '/'; every record must be as wide as the header.
std::vector<std::string> MicrosoftRecords(const std::string& table,
                                          std::initializer_list<std::size_t> columns) {
    const std::optional<std::vector<CsvRow>> rows = ReadCsv(table.substr(3));
    EXPECT_TRUE(rows.has_value()) << table;
    std::vector<std::string> seen;
    if (!rows) return seen;
    for (std::size_t i = 2; i < rows->size(); ++i) {
        const CsvRow& row = (*rows)[i];
        EXPECT_EQ(row.size(), (*rows)[0].size()) << "every record as wide as the header";
        std::string fields;
        for (const std::size_t column : columns)
            fields += (fields.empty() ? "" : "/") + (column < row.size() ? row[column] : "?");
        seen.push_back(fields);
    }
    return seen;
}

TEST(AdGroups, AGroupOverTheLimitIsSplitInOrder) {
    const struct {
        const char* name;
        int keywords;
        std::uint64_t limit;
        std::vector<std::size_t> parts;  // keywords in "Red", "Red (2)", ...
    } cases[] = {
        {"under the limit", 2, 3, {2}},
        {"exactly at the limit", 3, 3, {3}},
        {"one over", 4, 3, {3, 1}},
        {"three parts", 7, 3, {3, 3, 1}},
        {"no limit", 7, 0, {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Shaped s = Shape(Keywords("Red", c.keywords), {.maxKeywordsPerAdGroup = c.limit});
        const auto groups = ByGroup(s.rows);
        ASSERT_EQ(groups.size(), c.parts.size());
        std::vector<std::string> order;
        for (const CsvRow& row : s.rows)
            if (order.empty() || order.back() != row[1]) order.push_back(row[1]);
        for (std::size_t part = 0; part < c.parts.size(); ++part) {
            const std::string name = PartName("Red", part + 1);
            EXPECT_EQ(order[part], name) << "parts follow each other in order";
            EXPECT_EQ(groups.at(name).size(), c.parts[part]);
        }
        EXPECT_EQ(s.written.adGroups, c.parts.size());
        EXPECT_EQ(s.written.groupsSplit, c.parts.size() > 1 ? 1u : 0u);
        EXPECT_EQ(s.written.largestGroupKeywords, c.parts.front());
    }
}

TEST(AdGroups, SplittingCountsEachGroupOnItsOwnAndGivesEveryPartTheGroupsNegatives) {
    // Groups interleaved as the results of a list's keywords are: each fills its own parts.
    // A group's own negative, wherever it stands among its rows, is in every part of it: the
    // split is the platform's limit, not the user's grouping.
    const Shaped s = Shape({{"Red", "a"},
                            {"Blue", "b"},
                            {"Red", "c"},
                            {"Red", "x", MatchForm::Phrase, true},
                            {"Red", "d"},
                            {"Blue", "e"},
                            {"Red", "f"},
                            {"Red", "g"},
                            {"Red", "y", MatchForm::Exact, true}},
                           {.maxKeywordsPerAdGroup = 2});
    const auto groups = ByGroup(s.rows);
    EXPECT_EQ(groups.at("Red"), (std::vector<std::string>{"a/Exact", "c/Exact", "x/Negative Phrase",
                                                          "y/Negative Exact"}));
    EXPECT_EQ(groups.at("Red (2)"), (std::vector<std::string>{"x/Negative Phrase", "d/Exact",
                                                              "f/Exact", "y/Negative Exact"}));
    EXPECT_EQ(groups.at("Red (3)"),
              (std::vector<std::string>{"x/Negative Phrase", "g/Exact", "y/Negative Exact"}));
    EXPECT_EQ(groups.at("Blue"), (std::vector<std::string>{"b/Exact", "e/Exact"}));
    EXPECT_EQ(groups.count("Blue (2)"), 0u) << "a group at its limit is not split";
    EXPECT_EQ(s.written.negatives, 6u) << "each negative row written is counted";
    EXPECT_EQ(s.counted.negatives, 6u);
}

TEST(AdGroups, PartNamesStayWithinTheNameLimit) {
    EXPECT_EQ(PartName("Red", 1), "Red");
    EXPECT_EQ(PartName("Red", 12), "Red (12)");
    const std::string longName(kMaxNameCharacters, 'a');
    EXPECT_EQ(PartName(longName, 2), std::string(kMaxNameCharacters - 4, 'a') + " (2)");
    // Cut between characters, never inside one.
    std::string greek;
    for (std::size_t i = 0; i < kMaxNameCharacters; ++i) greek += "\xCE\xB1";
    EXPECT_EQ(PartName(greek, 2), greek.substr(0, 2 * (kMaxNameCharacters - 4)) + " (2)");
}

TEST(AdGroups, SculptingGivesEachGroupTheOtherGroupsKeywordsAsNegativeExact) {
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::map<std::string, std::vector<std::string>> groups;
        std::uint64_t added;
    } cases[] = {
        {"one group gets nothing", {{"Red", "red shoes"}, {"Red", "red boots", MatchForm::Broad}},
         {{"Red", {"red shoes/Exact", "red boots/Broad"}}}, 0},
        {"two groups",
         {{"Red", "red shoes"}, {"Blue", "blue shoes", MatchForm::Phrase}},
         {{"Red", {"red shoes/Exact", "blue shoes/Negative Exact"}},
          {"Blue", {"blue shoes/Phrase", "red shoes/Negative Exact"}}},
         2},
        // Every form of a keyword is one keyword to route; a keyword both groups hold is no
        // negative of either.
        {"forms and a shared keyword",
         {{"Red", "shoes", MatchForm::Broad},
          {"Red", "shoes", MatchForm::Exact},
          {"Red", "red"},
          {"Blue", "shoes"},
          {"Blue", "blue"}},
         {{"Red", {"shoes/Broad", "shoes/Exact", "red/Exact", "blue/Negative Exact"}},
          {"Blue", {"shoes/Exact", "blue/Exact", "red/Negative Exact"}}},
         2},
        // The results' own negatives route nothing and are not taken by the other groups.
        {"typed negatives stay their group's",
         {{"Red", "red"}, {"Red", "cheap", MatchForm::Phrase, true}, {"Blue", "blue"}},
         {{"Red", {"red/Exact", "cheap/Negative Phrase", "blue/Negative Exact"}},
          {"Blue", {"blue/Exact", "red/Negative Exact"}}},
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Shaped s = Shape(c.rows, {.negativeSculpting = true});
        EXPECT_EQ(ByGroup(s.rows), c.groups);
        EXPECT_EQ(s.written.negativesAdded, c.added);
        EXPECT_EQ(s.counted.negativesAdded, c.added) << "counted before writing";
        EXPECT_EQ(s.counted.mostNegativesInAGroup, s.written.mostNegativesInAGroup);
    }
}

TEST(AdGroups, SculptingAfterSplittingRoutesBetweenTheParts) {
    const Shaped s = Shape({{"Red", "a"}, {"Red", "b"}, {"Red", "c"}},
                           {.maxKeywordsPerAdGroup = 2, .negativeSculpting = true});
    const auto groups = ByGroup(s.rows);
    EXPECT_EQ(groups.at("Red"), (std::vector<std::string>{"a/Exact", "b/Exact", "c/Negative Exact"}));
    EXPECT_EQ(groups.at("Red (2)"),
              (std::vector<std::string>{"c/Exact", "a/Negative Exact", "b/Negative Exact"}));
}

TEST(AdGroups, SculptedNegativesAreMicrosoftsNegativeKeywordRecords) {
    std::string table;
    CKeywordTableWriter writer(ExportFormat::MicrosoftAds, table, FormulaFields::Neutralised,
                               {.maxCpc = "1", .finalUrl = ""});
    CAdGroupShaper shaper(&writer, {.negativeSculpting = true});
    shaper.Add({.campaign = "Shoes", .adGroup = "Red", .keyword = "red, shoes",
                .form = MatchForm::Phrase});
    shaper.Add({.campaign = "Shoes", .adGroup = "Blue", .keyword = "blue", .form = MatchForm::Exact});
    shaper.Finish();
    EXPECT_EQ(MicrosoftRecords(table, {0, 5, 8, 9, 11}), (std::vector<std::string>{
                        "Keyword/Red/red, shoes/Phrase/1", "Keyword/Blue/blue/Exact/1",
                        "Ad Group Negative Keyword/Red/blue/Exact/",
                        "Ad Group Negative Keyword/Blue/red, shoes/Exact/"}));
}

TEST(AdGroups, SculptingStaysWithinACampaign) {
    std::string table;
    CKeywordTableWriter writer(ExportFormat::GoogleAdsEditor, table);
    CAdGroupShaper shaper(&writer, {.negativeSculpting = true});
    shaper.Add({.campaign = "Shoes", .adGroup = "Red", .keyword = "red", .form = MatchForm::Exact});
    shaper.Add({.campaign = "Boots", .adGroup = "Blue", .keyword = "blue", .form = MatchForm::Exact});
    shaper.Finish();
    EXPECT_EQ(shaper.Summary().negativesAdded, 0u);
    EXPECT_EQ(shaper.Summary().adGroups, 2u);
}

TEST(AdGroups, RowsTheFormatCannotHoldAreLeftOutAndCounted) {
    const Shaped s = Shape({{"Red", "red"}, {"Red", "cheap", MatchForm::Broad, true}}, {},
                           ExportFormat::MicrosoftAds);
    EXPECT_EQ(s.written.leftOut, 1u);
    EXPECT_EQ(s.written.negatives, 0u);
}

TEST(AdGroups, MicrosoftTablesCreateEachGroupBeforeItsKeywords) {
    std::string table;
    CKeywordTableWriter writer(ExportFormat::MicrosoftAds, table);
    CAdGroupShaper shaper(&writer, {.maxKeywordsPerAdGroup = 2, .adGroupRecords = true});
    for (const char* keyword : {"a", "b", "c"})
        shaper.Add({.campaign = "Shoes", .adGroup = "Red", .keyword = keyword,
                    .form = MatchForm::Exact});
    shaper.Finish();
    EXPECT_EQ(MicrosoftRecords(table, {0, 1, 5, 8}), (std::vector<std::string>{"Ad Group/Paused/Red/", "Keyword/Active/Red/a",
                                              "Keyword/Active/Red/b", "Ad Group/Paused/Red (2)/",
                                              "Keyword/Active/Red (2)/c"}));
    EXPECT_EQ(shaper.Summary().adGroupRecords, 2u);
    EXPECT_EQ(shaper.Summary().Rows(), 5u);

    // A group of negative broad keywords alone, which the bulk file leaves out, is not made.
    std::string negatives;
    CKeywordTableWriter negativesWriter(ExportFormat::MicrosoftAds, negatives);
    CAdGroupShaper negativesShaper(&negativesWriter, {.adGroupRecords = true});
    negativesShaper.Add({.campaign = "Shoes", .adGroup = "cheap", .keyword = "cheap",
                         .form = MatchForm::Broad, .negative = true});
    negativesShaper.Add({.campaign = "Shoes", .adGroup = "red", .keyword = "red",
                         .form = MatchForm::Broad, .negative = true});
    negativesShaper.Add({.campaign = "Shoes", .adGroup = "red", .keyword = "red",
                         .form = MatchForm::Exact, .negative = true});
    negativesShaper.Finish();
    EXPECT_EQ(MicrosoftRecords(negatives, {0, 5, 8}),
              (std::vector<std::string>{"Ad Group/red/", "Ad Group Negative Keyword/red/red"}));
}

TEST(AdGroups, BidAndLandingPageGoInEachEditorsOwnColumns) {
    const KeywordExtras extras{.maxCpc = "0.75", .finalUrl = "https://shoes.example/?a=1,2"};
    const struct {
        ExportFormat format;
        std::size_t keywordColumn, cpcColumn, urlColumn;
        const char* cpcName;
        const char* urlName;
    } cases[] = {
        {ExportFormat::GoogleAdsEditor, 2, 4, 5, "Max CPC", "Final URL"},
        {ExportFormat::MicrosoftAds, 8, 11, 12, "Bid", "Final Url"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ExportFormatName(c.format));
        std::string table;
        CKeywordTableWriter writer(c.format, table, FormulaFields::Neutralised, extras);
        writer.Add({.campaign = "Shoes", .adGroup = "Red", .keyword = "red shoes",
                    .form = MatchForm::Exact});
        writer.Add({.campaign = "Shoes", .adGroup = "Red", .keyword = "cheap",
                    .form = MatchForm::Exact, .negative = true});
        writer.AddAdGroupRecord("Shoes", "Blue");
        const std::optional<std::vector<CsvRow>> rows = ReadCsv(table.substr(3));
        ASSERT_TRUE(rows.has_value()) << table;
        const CsvRow& header = rows->front();
        EXPECT_EQ(header[c.cpcColumn], c.cpcName);
        EXPECT_EQ(header[c.urlColumn], c.urlName);
        for (const CsvRow& row : *rows) ASSERT_EQ(row.size(), header.size()) << table;
        const std::size_t first = c.format == ExportFormat::MicrosoftAds ? 2 : 1;
        const CsvRow& keyword = (*rows)[first];
        EXPECT_EQ(keyword[c.keywordColumn], "red shoes");
        EXPECT_EQ(keyword[c.cpcColumn], "0.75");
        EXPECT_EQ(keyword[c.urlColumn], extras.finalUrl) << "a comma in the address is quoted";
        const CsvRow& negative = (*rows)[first + 1];
        EXPECT_EQ(negative[c.cpcColumn] + negative[c.urlColumn], "") << "negatives bid nothing";
    }
    // Without extras the tables are as they always were.
    std::string plain;
    CKeywordTableWriter writer(ExportFormat::GoogleAdsEditor, plain);
    EXPECT_EQ(plain, "\xEF\xBB\xBF" "Campaign,Ad group,Keyword,Criterion Type\r\n");
    EXPECT_FALSE(writer.AddAdGroupRecord("Shoes", "Red")) << "only Microsoft has such records";
}

TEST(AdGroups, OneGroupPerKeywordHoldsEveryFormOfIt) {
    std::string table;
    CKeywordTableWriter writer(ExportFormat::GoogleAdsEditor, table);
    AddResultLines(writer, "red shoes\r\n\"red shoes\"\r\n[blue shoes]\r\n[]\r\n",
                   {.campaign = "Shoes", .adGroup = "Other", .groupPerKeyword = true});
    const std::optional<std::vector<CsvRow>> rows = ReadCsv(table.substr(3));
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(ByGroup({rows->begin() + 1, rows->end()}),
              (std::map<std::string, std::vector<std::string>>{
                  {"red shoes", {"red shoes/Broad", "red shoes/Phrase"}},
                  {"blue shoes", {"blue shoes/Exact"}},
                  {"Other", {"/Exact"}}}))  // a keyword with no text cannot name a group
        << table;
}

TEST(AdGroups, TheSummarySaysWhatTheTableHolds) {
    ExportSummary summary;
    summary.adGroups = 3;
    summary.keywords[0] = 1200;
    summary.keywords[2] = 1200;
    summary.largestGroup = "Running shoes";
    summary.largestGroupKeywords = 20000;
    summary.groupsSplit = 1;
    summary.negativesAdded = 2400;
    summary.mostNegativesInAGroup = 1600;
    summary.leftOut = 14;
    EXPECT_EQ(DescribeSummary(summary, "negative broad match, which Microsoft Advertising does not offer"),
              "3 ad groups: 1,200 broad, 1,200 exact keywords.\n"
              "Largest ad group: \u201cRunning shoes\u201d, 20,000 keywords.\n"
              "1 ad group was split to stay within the platform's limit.\n"
              "2,400 negative exact keywords added from the other ad groups (at most 1,600 in "
              "one ad group).\n"
              "14 lines left out: negative broad match, which Microsoft Advertising does not "
              "offer.");
    EXPECT_EQ(DescribeSummary(ExportSummary{}), "0 ad groups: no keywords.");
}

TEST(AdGroups, BidsAndAddressesAreCheckedBeforeTheyReachATable) {
    const struct {
        const char* value;
        const char* problem;
    } bids[] = {
        {"0.75", ""},       {"2", ""},  {" 1.5 ", ""},  {"", "is empty"},
        {"0", "must be more than 0"}, {"0.00", "must be more than 0"},
        {"-1", "is not a number such as 0.75"}, {"1,50", "has a comma for its decimal point: write 1.50"},
        {"1e3", "is not a number such as 0.75"}, {"1.", "is not a number such as 0.75"},
        {".5", ""}, {"0.123", "has more than two decimal places"},
        {"1000000", "is more than 999,999"}, {"00000001", ""}, {"000999999.99", ""},
        {"0001000000", "is more than 999,999"},
    };
    for (const auto& c : bids) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(BidProblem(c.value), c.problem);
    }
    const struct {
        const char* value;
        const char* problem;
    } urls[] = {
        {"https://shoes.example/red", ""},
        {"HTTP://shoes.example", ""},
        {"shoes.example", "must begin with http:// or https://"},
        {"javascript:alert(1)", "must begin with http:// or https://"},
        {"ftp://shoes.example", "must begin with http:// or https://"},
        {"https://", "names no web site after https://"},
        {"https:///path", "names no web site after https://"},
        {"https://shoes.example/a b", "holds spaces or control characters"},
        {"https://shoes.example/\x01", "holds spaces or control characters"},
        {"https://shoes.example/a\tb", "holds spaces or control characters"},
        {"https://shoes.example/\x7F", "holds spaces or control characters"},
        {"https://shoes.example/\u0085next", "holds spaces or control characters"},
        {"https://shoes.example/\u009F", "holds spaces or control characters"},
        {"https://shoes.example/caf\u00E9", ""},
        {"https://shoes.example/\xFF", "is not valid UTF-8 text"},
    };
    for (const auto& c : urls) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(UrlProblem(c.value), c.problem);
    }
}

}  // namespace
