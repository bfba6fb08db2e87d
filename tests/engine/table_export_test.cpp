// A result's lines as the table both programs export: measured exactly as it is written,
// checked against each limit at its exact figure and one over, its choices applied only where
// the format uses them, and negatives made one way.
#include "table_export.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

struct Exported {
    std::string table;
    TableWritten written;
};

Exported Export(const TableChoices& choices, const TableLines& lines) {
    Exported out;
    std::size_t pieces = 0;
    out.written = WriteTable(choices, lines, [&](std::string_view piece) {
        out.table += piece;
        ++pieces;
    });
    EXPECT_LE(pieces, out.table.size() / CKeywordTableWriter::kSinkChunk + 1)
        << "handed on in pieces, not row by row";
    return out;
}

Exported Export(const TableChoices& choices, std::string_view text) {
    return Export(choices, TableLines{.text = text});
}

// Every row of a table, its header rows included, as the strict reader reads it.
std::vector<CsvRow> Rows(const std::string& table) {
    EXPECT_EQ(table.substr(0, kBom.size()), kBom);
    const std::optional<std::vector<CsvRow>> rows = ReadCsv(std::string_view(table).substr(3));
    EXPECT_TRUE(rows.has_value()) << table;
    return rows.value_or(std::vector<CsvRow>{});
}

// A box as a user may leave it: every form, negatives typed in, a blank line, a field to
// quote, a keyword a spreadsheet would run, LF and CR LF ends, no final break.
const std::string kBox =
    "red shoes\r\n\"red shoes\"\r\n[red shoes]\r\n\r\n-blue shoes\r\n-\"blue shoes\"\n"
    "shoes, \"best\"\r\n=1+1\r\n[blue shoes]\r\n-[cheap shoes]";

TEST(TableExport, MeasuresTheTableItWritesRowForRowAndByteForByte) {
    CKeywordList colours;
    colours.Assign("red\r\nblue, navy");
    // One source per non-blank line of kBox: red, red, red, blue, blue, -, -, blue, -.
    constexpr std::uint32_t kNone = ResultSources::kNoSource;
    const std::vector<std::uint32_t> sources = {0, 0, 0, 1, 1, kNone, kNone, 1, kNone};
    const KeywordExtras extras{.maxCpc = "0.75", .finalUrl = "https://shoes.example/?a=1,2"};
    const struct {
        const char* name;
        TableChoices choices;
        bool byList = false;
    } cases[] = {
        {"Google Ads Editor, one ad group", {.format = ExportFormat::GoogleAdsEditor}},
        {"Microsoft, negative broad left out",
         {.format = ExportFormat::MicrosoftAds, .campaign = "Shoes, \"Spring\""}},
        {"Microsoft, every line negative, Ad Group records and extras",
         {.format = ExportFormat::MicrosoftAds,
          .negatives = true,
          .adGroupRecords = true,
          .extras = extras}},
        {"Microsoft, one group per keyword, split, sculpted, created",
         {.format = ExportFormat::MicrosoftAds,
          .groupPerKeyword = true,
          .splitAt = 1,
          .sculpting = true,
          .adGroupRecords = true,
          .extras = extras}},
        {"Google Ads Editor, by list, sculpted",
         {.format = ExportFormat::GoogleAdsEditor, .adGroupList = 1, .sculpting = true},
         true},
        {"CSV, formulas neutralised", {.format = ExportFormat::Csv}},
        {"CSV, formulas as they are",
         {.format = ExportFormat::Csv, .formulas = FormulaFields::AsTheyAre}},
        {"text lines, negative", {.format = ExportFormat::Lines, .negatives = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableLines lines{.text = kBox};
        if (c.byList) {
            lines.sources = sources;
            lines.adGroups = &colours;
        }
        const TableMeasure measure = MeasureTable(c.choices, lines);
        const Exported exported = Export(c.choices, lines);
        EXPECT_EQ(measure.summary, exported.written.summary);
        EXPECT_EQ(measure.bytes, exported.table.size());
        EXPECT_EQ(exported.written.bytes, exported.table.size());
        if (c.choices.format == ExportFormat::Lines) continue;
        const std::size_t headerRows = c.choices.format == ExportFormat::MicrosoftAds ? 2 : 1;
        EXPECT_EQ(Rows(exported.table).size(), headerRows + measure.summary.Rows());
    }
}

// Lines enough to reach a limit, in one ad group unless each is its own.
std::string Keywords(std::uint64_t count, std::string_view before = "",
                     std::string_view after = "") {
    std::string text;
    for (std::uint64_t i = 0; i < count; ++i)
        text.append(before).append("k").append(std::to_string(i)).append(after).append("\r\n");
    return text;
}

// Lines that make a table of exactly `bytes` bytes of one ad group that is never split: broad
// keywords, as many as it takes.
std::string LinesForBytes(const TableChoices& choices, std::uint64_t bytes) {
    const std::uint64_t empty = MeasureTable(choices, {.text = ""}).bytes;
    const std::string keyword(60, 'k');
    const std::uint64_t row = MeasureTable(choices, {.text = keyword}).bytes - empty;
    const std::uint64_t rows = (bytes - empty) / row;
    std::uint64_t longer = (bytes - empty) % row;  // rows one byte longer
    std::string text;
    text.reserve(rows * (keyword.size() + 3));
    for (std::uint64_t i = 0; i < rows; ++i) {
        text += keyword;
        if (longer > 0 && longer--) text += 'k';
        text += "\r\n";
    }
    return text;
}

TEST(TableExport, EachLimitHoldsAtItsExactFigureAndRefusesOneOver) {
    const TableChoices microsoft{.format = ExportFormat::MicrosoftAds};
    TableChoices perKeywordSculpted = microsoft;
    perKeywordSculpted.groupPerKeyword = true;
    perKeywordSculpted.sculpting = true;
    TableChoices negatives = microsoft;
    negatives.negatives = true;
    TableChoices googleSculpted{.format = ExportFormat::GoogleAdsEditor, .groupPerKeyword = true,
                                .sculpting = true};
    // By list: the ad group red holds its own negatives and red, the group blue holds blue,
    // which sculpting adds to red's negatives.
    CKeywordList colours;
    colours.Assign("red\r\nblue");
    TableChoices byColour = microsoft;
    byColour.adGroupList = 1;
    byColour.sculpting = true;
    const auto ownAndSculpted = [](std::uint64_t own) {
        return Keywords(own, "-\"", "\"") + "red\r\n" + "blue\r\n";
    };
    const auto sourcesOf = [](std::uint64_t own) {
        std::vector<std::uint32_t> sources(own + 1, 0);
        sources.push_back(1);
        return sources;
    };
    // Never split, so that every row but one keyword's is as long as every other.
    TableChoices unsplit = microsoft;
    unsplit.splitAt = 0;
    const std::string bytesAtLimit = LinesForBytes(unsplit, kMicrosoftBulkMaxBytes);
    const struct {
        const char* name;
        TableChoices choices;
        std::string text;
        std::uint64_t maxRows;
        std::optional<TableLimitBreach> breach;
        std::vector<std::uint32_t> sources = {};  // by colour
    } cases[] = {
        {"negatives in an ad group at the limit", microsoft, Keywords(20'000, "-\"", "\""), 0,
         std::nullopt},
        {"one negative over", microsoft, Keywords(20'001, "-\"", "\""), 0,
         TableLimitBreach{TableLimit::NegativesPerAdGroup, 20'001, 20'000}},
        {"own and sculpted negatives at the limit", byColour, ownAndSculpted(19'999), 0,
         std::nullopt, sourcesOf(19'999)},
        {"own and sculpted negatives one over", byColour, ownAndSculpted(20'000), 0,
         TableLimitBreach{TableLimit::NegativesPerAdGroup, 20'001, 20'000}, sourcesOf(20'000)},
        // Negative broad rows are left out of the bulk file, so only the exact ones count.
        {"10,001 keywords as negatives in broad and exact", negatives,
         Keywords(10'001) + Keywords(10'001, "[", "]"), 0, std::nullopt},
        // 3 groups, each with the 2 others' keywords: 9 rows.
        {"rows at the caller's limit", googleSculpted, Keywords(3), 9, std::nullopt},
        {"a row over the caller's limit", googleSculpted, Keywords(3), 8,
         TableLimitBreach{TableLimit::Rows, 9, 8}},
        // 2,000 groups of one keyword and the other 1,999: 4,000,000 rows, which take more
        // than 100 MB; a second form of one keyword is one row more and routes nothing new.
        {"bulk rows at the limit are too many bytes", perKeywordSculpted, Keywords(2'000), 0,
         TableLimitBreach{TableLimit::BulkFileBytes, 0, kMicrosoftBulkMaxBytes}},
        {"one bulk row over", perKeywordSculpted, Keywords(2'000) + "[k7]\r\n", 0,
         TableLimitBreach{TableLimit::BulkFileRows, 4'000'001, 4'000'000}},
        {"bulk bytes at the limit", unsplit, bytesAtLimit, 0, std::nullopt},
        {"one bulk byte over", unsplit, "k" + bytesAtLimit, 0,
         TableLimitBreach{TableLimit::BulkFileBytes, kMicrosoftBulkMaxBytes + 1,
                          kMicrosoftBulkMaxBytes}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableLines lines{.text = c.text};
        if (!c.sources.empty()) {
            lines.sources = c.sources;
            lines.adGroups = &colours;
        }
        const TableMeasure measure = MeasureTable(c.choices, lines);
        const std::optional<TableLimitBreach> breach =
            CheckTableLimits(c.choices, measure, c.maxRows);
        ASSERT_EQ(breach.has_value(), c.breach.has_value())
            << (breach ? breach->figure : measure.bytes);
        if (!breach) continue;
        EXPECT_EQ(breach->limit, c.breach->limit);
        if (c.breach->figure != 0) {
            EXPECT_EQ(breach->figure, c.breach->figure);
        }
        EXPECT_EQ(breach->allowed, c.breach->allowed);
    }
    // The limits are the format's: Google takes what Microsoft refuses.
    EXPECT_FALSE(CheckTableLimits(
        {.format = ExportFormat::GoogleAdsEditor},
        MeasureTable({.format = ExportFormat::GoogleAdsEditor},
                     {.text = Keywords(20'001, "-\"", "\"")})));
}

TEST(TableExport, WhatOnlyOtherFormatsUseIsIgnored) {
    CKeywordList colours;
    colours.Assign("red");
    const std::vector<std::uint32_t> sources(10, 0);
    const TableChoices everything{.campaign = "Shoes",
                                  .adGroup = "Red",
                                  .groupPerKeyword = true,
                                  .adGroupList = 1,
                                  .splitAt = 1,
                                  .sculpting = true,
                                  .adGroupRecords = true,
                                  .extras = {.maxCpc = "1", .finalUrl = "https://a.example"}};
    for (const ExportFormat format :
         {ExportFormat::Csv, ExportFormat::Lines, ExportFormat::GoogleAdsEditor}) {
        SCOPED_TRACE(ExportFormatName(format));
        TableChoices asked = everything;
        asked.format = format;
        TableChoices used{.format = format};
        if (format == ExportFormat::GoogleAdsEditor) {
            // All but the Ad Group records, which only Microsoft's bulk file has.
            used = asked;
            used.adGroupRecords = false;
        }
        const TableLines lines{.text = kBox, .sources = sources, .adGroups = &colours};
        EXPECT_EQ(Export(asked, lines).table, Export(used, lines).table);
    }
}

TEST(TableExport, AnAdGroupIsNamedAsTheGroupingChosen) {
    CKeywordList colours;
    colours.Assign("red\r\nblue");
    const std::string text = "red shoes\r\n[blue shoes]\r\nshoes\r\n";
    const std::vector<std::uint32_t> sources = {0, 1, ResultSources::kNoSource};
    const struct {
        const char* name;
        TableChoices choices;
        std::vector<std::string> groups;
    } cases[] = {
        {"one ad group", {.format = ExportFormat::GoogleAdsEditor, .adGroup = "All"},
         {"All", "All", "All"}},
        {"one per keyword",
         {.format = ExportFormat::GoogleAdsEditor, .adGroup = "All", .groupPerKeyword = true},
         {"red shoes", "blue shoes", "shoes"}},
        {"by list 1, the named group for a line without its keyword",
         {.format = ExportFormat::GoogleAdsEditor, .adGroup = "All", .adGroupList = 1},
         {"red", "blue", "All"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CsvRow> rows =
            Rows(Export(c.choices, {.text = text, .sources = sources, .adGroups = &colours}).table);
        std::vector<std::string> groups;
        for (std::size_t i = 1; i < rows.size(); ++i) groups.push_back(rows[i][1]);
        EXPECT_EQ(groups, c.groups);
    }
}

// A group whose every row the format leaves out (a negative broad line on Microsoft's bulk
// file) has no row in the table, so it gets no record, no sculpted negatives and no place in
// the summary; and each pattern counts the rows its lines gave, not the lines.
TEST(TableExport, AGroupWithNoRowInTheTableHasNoPlaceInIt) {
    CKeywordList colours;
    colours.Assign("red\r\n-blue");
    const std::string text = "red shoes\r\n-blue shoes\r\n[red boots]\r\n";
    const std::vector<std::uint32_t> sources = {0, 1, 0};
    const ResultParts parts{2, {2, 1}};  // pattern 1's two lines, then pattern 2's one
    const TableChoices choices{.format = ExportFormat::MicrosoftAds,
                               .adGroupList = 1,
                               .sculpting = true,
                               .adGroupRecords = true};
    const TableLines lines{.text = text, .sources = sources, .adGroups = &colours, .parts = &parts};
    const Exported exported = Export(choices, lines);
    const ExportSummary& summary = exported.written.summary;
    EXPECT_EQ(summary.adGroups, 1u);
    EXPECT_EQ(summary.adGroupRecords, 1u);
    EXPECT_EQ(summary.negativesAdded, 0u);
    EXPECT_EQ(summary.leftOut, 1u);
    EXPECT_EQ(MeasureTable(choices, lines).summary, summary);
    for (const CsvRow& row : Rows(exported.table)) EXPECT_NE(row[5], "-blue") << row[0];
    EXPECT_EQ(exported.written.linesByPattern, (std::vector<std::uint64_t>{1, 1}));
}

// The tool turns its lines negative before it checks them; the window asks the table for
// negatives. Both must give the same table, a '-' inside the markers included.
TEST(TableExport, NegativesMadeFromTheLinesOrByTheChoiceAreOneTable) {
    const std::string text = "red\r\n\"-cheap\"\r\n[- cheap]\r\n-[blue]\r\n\"red\"\r\n";
    for (const ExportFormat format : {ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAds}) {
        SCOPED_TRACE(ExportFormatName(format));
        const Exported byChoice = Export({.format = format, .negatives = true}, text);
        const Text negativeLines = ToNegativeLines(text);
        EXPECT_EQ(Export({.format = format, .negatives = true}, negativeLines).table,
                  byChoice.table);
        EXPECT_EQ(Export({.format = format}, negativeLines).table, byChoice.table);
        const std::size_t keyword = format == ExportFormat::MicrosoftAds ? 8 : 2;
        for (const CsvRow& row : Rows(byChoice.table))
            EXPECT_EQ(row[keyword].find('-'), std::string::npos) << row[keyword];
    }
}

}  // namespace
