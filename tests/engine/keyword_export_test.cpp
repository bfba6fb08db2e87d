#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keyword_export.h"

namespace {

using Row = std::vector<std::string>;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// An RFC 4180 reader, strict where the writer must be: every row ends in CR LF, a quoted field
// ends at its closing quote, and a quote inside a bare field is an error. Returns nullopt on
// anything malformed.
std::optional<std::vector<Row>> ReadCsv(std::string_view text) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') return std::nullopt;
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == ',') {
            row.push_back(std::move(field));
            field.clear();
            ++i;
        } else if (text.substr(i, 2) == "\r\n") {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            i += 2;
        } else {
            return std::nullopt;  // a bare CR or LF, or no CR LF after the last row
        }
    }
    if (!row.empty() || !field.empty()) return std::nullopt;
    return rows;
}

std::vector<Row> ReadTable(const std::string& out) {
    EXPECT_EQ(out.substr(0, kBom.size()), kBom);
    const auto rows = ReadCsv(std::string_view(out).substr(kBom.size()));
    EXPECT_TRUE(rows) << out;
    return rows.value_or(std::vector<Row>{});
}

const KeywordRow kRows[] = {
    {"Shoes", "Red", "red shoes", MatchForm::Broad, false},
    {"Shoes", "Red", "red shoes", MatchForm::Phrase, false},
    {"Shoes", "Blue", "blue shoes", MatchForm::Exact, false},
    {"Shoes", "Red", "red", MatchForm::Broad, true},
    {"Shoes", "Red", "red", MatchForm::Phrase, true},
    {"Shoes", "Red", "red", MatchForm::Exact, true},
};

TEST(KeywordExport, GoogleAdsEditorWritesCriterionTypesAndBareKeywords) {
    std::string out;
    CKeywordTableWriter w(ExportFormat::GoogleAdsEditor, out);
    for (const KeywordRow& row : kRows) EXPECT_TRUE(w.Add(row));
    EXPECT_EQ(w.Rows(), 6u);
    EXPECT_EQ(ReadTable(out), (std::vector<Row>{
                                  {"Campaign", "Ad group", "Keyword", "Criterion Type"},
                                  {"Shoes", "Red", "red shoes", "Broad"},
                                  {"Shoes", "Red", "red shoes", "Phrase"},
                                  {"Shoes", "Blue", "blue shoes", "Exact"},
                                  {"Shoes", "Red", "red", "Negative Broad"},
                                  {"Shoes", "Red", "red", "Negative Phrase"},
                                  {"Shoes", "Red", "red", "Negative Exact"},
                              }));
}

TEST(KeywordExport, MicrosoftAdsWritesBulkRecordsAndLeavesOutNegativeBroad) {
    std::string out;
    CKeywordTableWriter w(ExportFormat::MicrosoftAds, out);
    std::vector<bool> added;
    for (const KeywordRow& row : kRows) added.push_back(w.Add(row));
    EXPECT_EQ(added, (std::vector<bool>{true, true, true, false, true, true}));
    EXPECT_EQ(w.Rows(), 5u);
    EXPECT_EQ(w.Skipped(), 1u);
    const Row header = {"Type",    "Status",        "Id",      "Parent Id",  "Campaign", "Ad Group",
                        "Client Id", "Modified Time", "Keyword", "Match Type", "Name"};
    const std::string n = "Ad Group Negative Keyword";
    EXPECT_EQ(ReadTable(out),
              (std::vector<Row>{
                  header,
                  {"Format Version", "", "", "", "", "", "", "", "", "", "6.0"},
                  {"Keyword", "Active", "", "", "Shoes", "Red", "", "", "red shoes", "Broad", ""},
                  {"Keyword", "Active", "", "", "Shoes", "Red", "", "", "red shoes", "Phrase", ""},
                  {"Keyword", "Active", "", "", "Shoes", "Blue", "", "", "blue shoes", "Exact", ""},
                  {n, "Active", "", "", "Shoes", "Red", "", "", "red", "Phrase", ""},
                  {n, "Active", "", "", "Shoes", "Red", "", "", "red", "Exact", ""},
              }));
}

TEST(KeywordExport, CsvAndLinesFormats) {
    std::string csv;
    CKeywordTableWriter c(ExportFormat::Csv, csv);
    std::string lines = "kept\r\n";
    CKeywordTableWriter l(ExportFormat::Lines, lines);
    for (const KeywordRow& row : kRows) {
        c.Add(row);
        l.Add(row);
    }
    EXPECT_EQ(ReadTable(csv), (std::vector<Row>{{"Keyword", "Match Type"},
                                                {"red shoes", "Broad"},
                                                {"red shoes", "Phrase"},
                                                {"blue shoes", "Exact"},
                                                {"red", "Negative Broad"},
                                                {"red", "Negative Phrase"},
                                                {"red", "Negative Exact"}}));
    EXPECT_EQ(lines, "kept\r\nred shoes\r\n\"red shoes\"\r\n[blue shoes]\r\n-red\r\n-\"red\"\r\n"
                     "-[red]\r\n");
    for (ExportFormat f : {ExportFormat::Lines, ExportFormat::GoogleAdsEditor,
                           ExportFormat::MicrosoftAds, ExportFormat::Csv})
        EXPECT_EQ(ParseExportFormat(ExportFormatName(f)), f);
    EXPECT_EQ(ParseExportFormat("xlsx"), std::nullopt);
}

TEST(KeywordExport, QuotesFieldsOnlyWhereNeeded) {
    struct Case {
        const char* field;
        const char* written;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"cr\ronly", "\"cr\ronly\""},
        {"'single' ;tab\t", "'single' ;tab\t"},
        {"обувь, 靴", "\"обувь, 靴\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string out;
        AppendCsvField(out, c.field);
        EXPECT_EQ(out, c.written);
    }
}

TEST(KeywordExport, NamesAndKeywordsWithCommasQuotesAndBreaksReadBackWhole) {
    const std::string campaign = "Shoes, \"Best\"\r\nSale";
    const std::string groups[] = {"Red, \"dark\"", "Blue\nLight", "Red, \"dark\""};
    const std::string keywords[] = {"size 10\" shoes", "a,b", "two\r\nlines"};
    for (ExportFormat format : {ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAds}) {
        SCOPED_TRACE(ExportFormatName(format));
        std::string out;
        CKeywordTableWriter w(format, out);
        for (int i = 0; i < 3; ++i)
            w.Add({campaign, groups[i], keywords[i], MatchForm::Exact, false});
        const std::vector<Row> rows = ReadTable(out);
        const std::size_t first = format == ExportFormat::MicrosoftAds ? 2 : 1;
        const std::size_t campaignColumn = format == ExportFormat::MicrosoftAds ? 4 : 0;
        const std::size_t keywordColumn = format == ExportFormat::MicrosoftAds ? 8 : 2;
        ASSERT_EQ(rows.size(), first + 3);
        for (int i = 0; i < 3; ++i) {
            const Row& row = rows[first + i];
            ASSERT_EQ(row.size(), rows[0].size());
            EXPECT_EQ(row[campaignColumn], campaign);
            EXPECT_EQ(row[campaignColumn + 1], groups[i]);
            EXPECT_EQ(row[keywordColumn], keywords[i]);
        }
    }
}

TEST(KeywordExport, ASinkReceivesExactlyWhatAStringWouldHold) {
    std::string direct;
    std::string streamed;
    std::size_t pieces = 0;
    {
        CKeywordTableWriter a(ExportFormat::GoogleAdsEditor, direct);
        CKeywordTableWriter b(ExportFormat::GoogleAdsEditor, [&](std::string_view piece) {
            streamed += piece;
            ++pieces;
        });
        const std::string groups[] = {"Red", "Blue, dark"};
        for (int i = 0; i < 60000; ++i) {
            const std::string keyword = "keyword number " + std::to_string(i);
            const KeywordRow row{"Campaign", groups[i % 2], keyword, MatchForm::Phrase, i % 3 == 0};
            a.Add(row);
            b.Add(row);
        }
        EXPECT_LT(streamed.size(), direct.size());  // the tail waits for Finish
        b.Finish();
        b.Finish();
    }
    EXPECT_GT(direct.size(), CKeywordTableWriter::kSinkChunk);
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(streamed, direct);
}

TEST(KeywordExport, ResultLinesReadBackIntoRows) {
    // A result box as a user may leave it: LF breaks, blank lines, hand-typed negatives, no
    // final break.
    const std::string box = "red shoes\r\n\"red shoes\"\r\n\r\n [red shoes] \n-blue\n-\"blue\"\r\n"
                            "-[blue]\r\n   \r\n\"size 10\" shoes\"";
    std::string out;
    CKeywordTableWriter w(ExportFormat::GoogleAdsEditor, out);
    CKeywordChecker whileWritten(Platform::Microsoft);
    EXPECT_EQ(AddResultLines(w, box, {.campaign = "C", .adGroup = "G"}, &whileWritten), 7u);
    CKeywordChecker apart(Platform::Microsoft);
    apart.CheckText(box);
    EXPECT_EQ(whileWritten.LinesChecked(), 7u);
    EXPECT_EQ(whileWritten.FailingLines(), 1u);  // -blue: no negative broad there
    EXPECT_EQ(whileWritten.Summary(), apart.Summary());
    EXPECT_EQ(ReadTable(out), (std::vector<Row>{
                                  {"Campaign", "Ad group", "Keyword", "Criterion Type"},
                                  {"C", "G", "red shoes", "Broad"},
                                  {"C", "G", "red shoes", "Phrase"},
                                  {"C", "G", "red shoes", "Exact"},
                                  {"C", "G", "blue", "Negative Broad"},
                                  {"C", "G", "blue", "Negative Phrase"},
                                  {"C", "G", "blue", "Negative Exact"},
                                  {"C", "G", "size 10\" shoes", "Phrase"},
                              }));

    // Written as negatives: each line keeps its form; Microsoft takes no negative broad.
    std::string ms;
    CKeywordTableWriter m(ExportFormat::MicrosoftAds, ms);
    EXPECT_EQ(AddResultLines(m, "a\r\n\"a\"\r\n[a]\r\n-[b]\r\n",
                             {.campaign = "C", .adGroup = "G", .asNegatives = true}),
              3u);
    EXPECT_EQ(m.Skipped(), 1u);
    const std::vector<Row> rows = ReadTable(ms);
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 2; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][0], "Ad Group Negative Keyword");
    EXPECT_EQ(rows[2][8] + "/" + rows[2][9], "a/Phrase");
    EXPECT_EQ(rows[4][8] + "/" + rows[4][9], "b/Exact");
}

TEST(KeywordExport, CheckReportListsEachFailingLineWithItsReasons) {
    std::string out;
    const std::string text = "fine\r\n[a, b!]\r\n-\"" + std::string(81, 'x') + "\"\r\n\"ok\"\r\n";
    EXPECT_EQ(WriteCheckReportCsv(out, Platform::Google, text), 2u);
    EXPECT_EQ(ReadTable(out),
              (std::vector<Row>{
                  {"Keyword", "Match Type", "Reasons"},
                  {"a, b!", "Exact",
                   "characters other than letters, digits, space and # $ & _ - \" [ ] ' + . / :"},
                  {std::string(81, 'x'), "Negative Phrase", "more than 80 characters"},
              }));
    std::string none;
    EXPECT_EQ(WriteCheckReportCsv(none, Platform::Amazon, "fine\r\n"), 0u);
    EXPECT_EQ(ReadTable(none), (std::vector<Row>{{"Keyword", "Match Type", "Reasons"}}));
}

}  // namespace
