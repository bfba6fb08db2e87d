/*
 * Writes keywords as tables for ad editors, as CSV for people and as plain lines, then reads the
 * tables back and compares them field by field. CKeywordTableWriter takes rows one at a time and
 * puts the text in a string or hands it to a sink in pieces, the last of them at Finish.
 * AddResultLines feeds it from a result text and takes form and sign from each line's markers, and
 * WriteCheckReportCsv lists the lines that break a platform's rules. The last tests join this to
 * the combiner: Generate gives a source for each line, and the source picks the keyword that
 * becomes the row's ad group, so text and sources must stay in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "keyword_combiner.h"
#include "keyword_export.h"

namespace {

using Row = CsvRow;

// The UTF-8 byte order mark, which the tables begin with and which is taken off before the text
// goes to ReadCsv.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Reads a table back into fields, so the tests can compare contents without regard to quoting. If
// the text cannot be parsed the check fails with the text shown, and an empty table is returned so
// that the caller can go on.
std::vector<Row> ReadTable(const std::string& out) {
    EXPECT_EQ(out.substr(0, kBom.size()), kBom);
    const auto rows = ReadCsv(std::string_view(out).substr(kBom.size()));
    EXPECT_TRUE(rows) << out;
    return rows.value_or(std::vector<Row>{});
}

// Campaign, ad group, keyword, form and whether it is negative. Each form comes once as a positive
// and once as a negative row, which lets the tests of the formats share them.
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
    // The header is not counted as a row.
    EXPECT_EQ(w.Rows(), 6u);
    // The keyword column holds no quotes or brackets; form and sign are told by the criterion type
    // alone.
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
    // Add tells whether the row was written. The fourth, a negative broad, is refused and counted
    // as skipped, and the rows after it are still taken.
    EXPECT_EQ(added, (std::vector<bool>{true, true, true, false, true, true}));
    // Neither the header nor the Format Version record counts, so the table below has 7 rows for
    // these 5.
    EXPECT_EQ(w.Rows(), 5u);
    EXPECT_EQ(w.Skipped(), 1u);
    // Every record has these 11 columns and leaves the ones it does not use empty, so a value
    // keeps its place whatever the type of the record.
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
    // The text already there must stay: the writer adds to the string and does not clear it. This
    // format has no byte order mark and no header either.
    std::string lines = "kept\r\n";
    CKeywordTableWriter l(ExportFormat::Lines, lines);
    for (const KeywordRow& row : kRows) {
        c.Add(row);
        l.Add(row);
    }
    // This format has no columns for campaign and ad group, so those two values of the rows are
    // dropped.
    EXPECT_EQ(ReadTable(csv), (std::vector<Row>{{"Keyword", "Match Type"},
                                                {"red shoes", "Broad"},
                                                {"red shoes", "Phrase"},
                                                {"blue shoes", "Exact"},
                                                {"red", "Negative Broad"},
                                                {"red", "Negative Phrase"},
                                                {"red", "Negative Exact"}}));
    // A negative has its '-' outside the markers: -"red" and -[red].
    EXPECT_EQ(lines, "kept\r\nred shoes\r\n\"red shoes\"\r\n[blue shoes]\r\n-red\r\n-\"red\"\r\n"
                     "-[red]\r\n");
    // Each name must lead back to its own format, so a new format has to be known to both
    // functions.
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
    // A comma, a quote, a CR or an LF brings quotes round the field; spaces, tabs, semicolons and
    // apostrophes do not. Quotes inside are doubled, so a lone quote is written as four: two round
    // the field and two for itself.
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

// A CSV table for people opens in a spreadsheet: a field it would run as a formula is kept
// as text with a leading apostrophe; the editors' import tables keep the keyword as it is.
TEST(KeywordExport, FieldsThatWouldRunAsFormulasAreNeutralisedInTablesForPeople) {
    struct Case {
        const char* field;
        const char* neutralised;
    };
    // Only the first character decides: =, @, +, -, a tab or a CR brings the apostrophe, while
    // "a=b" stays as it is. A field that gets the apostrophe is also put in quotes, even where a
    // plain CSV field would need none, as with '+cheap.
    const Case cases[] = {
        {"=1+1", "\"'=1+1\""},
        {"=HYPERLINK(\"http://x.example/?q\",\"click\")",
         "\"'=HYPERLINK(\"\"http://x.example/?q\"\",\"\"click\"\")\""},
        {"@SUM(1+1)", "\"'@SUM(1+1)\""},
        {"+cheap", "\"'+cheap\""},
        {"-cheap", "\"'-cheap\""},
        {"\tindent", "\"'\tindent\""},
        {"\r\nbreak", "\"'\r\nbreak\""},
        {"a=b", "a=b"},
        {"red shoes", "red shoes"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string out;
        AppendCsvField(out, c.field, FormulaFields::Neutralised);
        EXPECT_EQ(out, c.neutralised);
    }

    const KeywordRow row{"=Campaign", "@Group", "=1+1", MatchForm::Broad, false};
    std::string csv, safe, editor;
    // The Csv format neutralises by default, the next writer is told not to, and the editor format
    // keeps every field, names included, as it is.
    CKeywordTableWriter{ExportFormat::Csv, csv}.Add(row);
    CKeywordTableWriter{ExportFormat::Csv, safe, FormulaFields::AsTheyAre}.Add(row);
    CKeywordTableWriter{ExportFormat::GoogleAdsEditor, editor}.Add(row);
    EXPECT_EQ(ReadTable(csv).back(), (Row{"'=1+1", "Broad"}));
    EXPECT_EQ(ReadTable(safe).back(), (Row{"=1+1", "Broad"}));
    EXPECT_EQ(ReadTable(editor).back(), (Row{"=Campaign", "@Group", "=1+1", "Broad"}));

    std::string report;
    WriteCheckReportCsv(report, Platform::Microsoft, "=1+1\r\n@x\r\nfine\r\n");
    // The report neutralises the keyword column too. Two lines begin as formulas and are listed,
    // while "fine" breaks no rule and has no row.
    EXPECT_EQ(ReadTable(report), (std::vector<Row>{
                                     {"Keyword", "Match Type", "Reasons"},
                                     {"'=1+1", "Broad", DescribeRule(Platform::Microsoft,
                                                                     KeywordRule::FormulaStart)},
                                     {"'@x", "Broad", DescribeRule(Platform::Microsoft,
                                                                   KeywordRule::FormulaStart)}}));
}

TEST(KeywordExport, NamesThatCannotGoIntoATableAreSaidWhy) {
    struct Case {
        std::string name;
        const char* problem;  // the start of it; empty when the name will do
    };
    // The limit counts characters and includes its own value: 255 letters pass, 256 fail, and 255
    // with one "é" are 256 characters too. A leading '-' is accepted in a name, although a CSV
    // field that begins with it gets an apostrophe.
    const Case cases[] = {
        {"Shoes, summer \"sale\"", ""},
        {"Обувь 靴", ""},
        {std::string(kMaxNameCharacters, 'a'), ""},
        {std::string(kMaxNameCharacters + 1, 'a'), "is longer than 255 characters"},
        {std::string(kMaxNameCharacters, 'a') + "é", "is longer than 255"},
        {"bad\xFF", "is not valid UTF-8"},
        {"two\nlines", "holds control characters"},
        {"esc\x1B[31m", "holds control characters"},
        {"=1+1", "begins with = or @"},
        {"@group", "begins with = or @"},
        {"-group", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = NameProblem(c.name);
        // Only the start of the message is compared, so a case may give as much of it as matters.
        EXPECT_EQ(problem.substr(0, std::string_view(c.problem).size()), c.problem);
        // An empty start matches any message, so a name that should pass needs this second check.
        EXPECT_EQ(problem.empty(), std::string_view(c.problem).empty()) << problem;
    }
}

// A list keyword that begins with '-' starts some combinations: every form of such a line goes
// out as the same negative keyword, and every form of the others as the same positive one.
TEST(KeywordExport, EveryFormOfOneCombinationIsTypedAlike) {
    CKeywordCombiner combiner;
    std::string results1, results2;
    // Gives "-cheap shoes" and "shoes -cheap", each in three forms. Only the first begins with
    // '-', so only it is negative and loses the sign; inside the second line the '-' is part of
    // the keyword.
    combiner.Generate("-cheap", "shoes", "", &results1, &results2, true, true, true);
    std::string out;
    // Fields are kept as they are, so that no apostrophe can get into the comparison.
    CKeywordTableWriter w(ExportFormat::Csv, out, FormulaFields::AsTheyAre);
    AddResultLines(w, results1, {});
    EXPECT_EQ(ReadTable(out), (std::vector<Row>{{"Keyword", "Match Type"},
                                                {"cheap shoes", "Negative Broad"},
                                                {"cheap shoes", "Negative Phrase"},
                                                {"cheap shoes", "Negative Exact"},
                                                {"shoes -cheap", "Broad"},
                                                {"shoes -cheap", "Phrase"},
                                                {"shoes -cheap", "Exact"}}));
}

// The names are written once and kept while they repeat, from the first row on.
TEST(KeywordExport, EmptyNamesKeepTheirColumnsFromTheFirstRow) {
    for (ExportFormat format : {ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAds}) {
        SCOPED_TRACE(ExportFormatName(format));
        std::string out;
        CKeywordTableWriter w(format, out);
        // Empty names come first, then real ones, then empty ones again. This covers a first row
        // whose names equal the writer's empty start, and a change back to empty.
        w.Add({"", "", "red shoes", MatchForm::Exact, false});
        w.Add({"Shoes", "Red", "red shoes", MatchForm::Exact, false});
        w.Add({"", "", "blue shoes", MatchForm::Exact, false});
        const std::vector<Row> rows = ReadTable(out);
        // Keyword rows start after the header, and in the Microsoft format after the Format
        // Version record as well.
        const std::size_t first = format == ExportFormat::MicrosoftAds ? 2 : 1;
        ASSERT_EQ(rows.size(), first + 3);
        for (std::size_t i = first; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            // A row that lost its empty name columns would be shorter than the header and have its
            // keyword under the wrong heading.
            EXPECT_EQ(rows[i].size(), rows[0].size());
        }
    }
}

TEST(KeywordExport, NamesAndKeywordsWithCommasQuotesAndBreaksReadBackWhole) {
    const std::string campaign = "Shoes, \"Best\"\r\nSale";
    // The third name equals the first but not the second, so a name kept from the row before must
    // be replaced twice.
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
        // The ad group stands right after the campaign in both formats; the keyword's column
        // differs.
        const std::size_t campaignColumn = format == ExportFormat::MicrosoftAds ? 4 : 0;
        const std::size_t keywordColumn = format == ExportFormat::MicrosoftAds ? 8 : 2;
        // Stops here on a wrong number of rows, as a break inside a field taken for the end of a
        // row would give, before the rows are indexed below.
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
        // The sink may be called any number of times, so the pieces are put together again and
        // counted.
        CKeywordTableWriter b(ExportFormat::GoogleAdsEditor, [&](std::string_view piece) {
            streamed += piece;
            ++pieces;
        });
        // The groups take turns, so the name changes with every row, and one of them needs quotes.
        const std::string groups[] = {"Red", "Blue, dark"};
        for (int i = 0; i < 60000; ++i) {
            const std::string keyword = "keyword number " + std::to_string(i);
            const KeywordRow row{"Campaign", groups[i % 2], keyword, MatchForm::Phrase, i % 3 == 0};
            a.Add(row);
            b.Add(row);
        }
        // The sink's writer keeps text back until it has enough for a piece, so without Finish the
        // end of the table would be missing.
        EXPECT_LT(streamed.size(), direct.size());  // the tail waits for Finish
        b.Finish();
        // A second Finish must add nothing, or the comparison at the end would fail.
        b.Finish();
    }
    // Makes sure that the table is longer than one piece; with less text the test would not show
    // how pieces join.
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
    // Seven lines have text and the two blank ones give no row. The checker handed in looks at the
    // same lines while they are written, so the text need not be gone through a second time for
    // the check.
    EXPECT_EQ(AddResultLines(w, box, {.campaign = "C", .adGroup = "G"}, &whileWritten), 7u);
    // The same check made on the whole text must come to the same summary.
    CKeywordChecker apart(Platform::Microsoft);
    apart.CheckText(box);
    EXPECT_EQ(whileWritten.LinesChecked(), 7u);
    EXPECT_EQ(whileWritten.FailingLines(), 1u);  // -blue: no negative broad there
    EXPECT_EQ(whileWritten.Summary(), apart.Summary());
    // Only the outer markers are taken off: in the last line the quote after 10 belongs to the
    // keyword and stays.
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
    // asNegatives turns the three positive lines into negatives, and -[b] stays the negative it
    // was. The broad "a" has then no place in the Microsoft format and is skipped, which leaves 3
    // rows of 4 lines.
    EXPECT_EQ(AddResultLines(m, "a\r\n\"a\"\r\n[a]\r\n-[b]\r\n",
                             {.campaign = "C", .adGroup = "G", .asNegatives = true}),
              3u);
    EXPECT_EQ(m.Skipped(), 1u);
    const std::vector<Row> rows = ReadTable(ms);
    // The header, the Format Version record and the three keywords.
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 2; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][0], "Ad Group Negative Keyword");
    // Columns 8 and 9 are the keyword and the match type. The first row left is the phrase form,
    // as the broad one before it was skipped.
    EXPECT_EQ(rows[2][8] + "/" + rows[2][9], "a/Phrase");
    EXPECT_EQ(rows[4][8] + "/" + rows[4][9], "b/Exact");
}

TEST(KeywordExport, CheckReportListsEachFailingLineWithItsReasons) {
    std::string out;
    // Two of the four lines fail: one for its comma and exclamation mark, and one for 81
    // characters where 80 are allowed. The '-' and the quotes round the 81 do not count.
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
    // With nothing to report the header is still written, so the result is a valid table with no
    // rows.
    EXPECT_EQ(WriteCheckReportCsv(none, Platform::Amazon, "fine\r\n"), 0u);
    EXPECT_EQ(ReadTable(none), (std::vector<Row>{{"Keyword", "Match Type", "Reasons"}}));
}

TEST(KeywordExport, AReportHandedOnInPiecesIsTheReportAStringWouldHold) {
    // Every line fails, so the report is longer than a piece; two results share the header.
    std::string text;
    // The exclamation mark makes each line fail, and the number makes each one different.
    for (int i = 0; i < 20000; ++i) text += "[=shoe " + std::to_string(i) + "!]\r\n";
    std::string direct;
    WriteCheckReportCsv(direct, Platform::Google, text);
    // The last argument leaves out the byte order mark and the header, so this report carries on
    // the table the call before began.
    WriteCheckReportCsv(direct, Platform::Google, "fine\r\n-x!\r\n", false);
    std::string streamed;
    std::size_t pieces = 0;
    const CKeywordTableWriter::Sink sink = [&](std::string_view piece) {
        // An empty piece would tell the receiver nothing, so none may be handed on.
        EXPECT_FALSE(piece.empty());
        streamed += piece;
        ++pieces;
    };
    EXPECT_EQ(WriteCheckReportCsv(sink, Platform::Google, text), 20000u);
    // The sink gets the second report after the whole of the first, so each call must hand on its
    // last piece before it returns.
    EXPECT_EQ(WriteCheckReportCsv(sink, Platform::Google, "fine\r\n-x!\r\n", false), 1u);
    EXPECT_GT(direct.size(), CKeywordTableWriter::kSinkChunk);
    // The first report is longer than a piece and takes at least two, and the second call adds one
    // of its own.
    EXPECT_GT(pieces, 2u);
    EXPECT_EQ(streamed, direct);
    EXPECT_EQ(WriteCheckReportCsv(sink, Platform::Google, "fine\r\n", false), 0u);
    EXPECT_EQ(streamed, direct);  // nothing failing, nothing handed on
}

TEST(KeywordExport, KeywordsBeginningAsAFormulaAreCountedWithTheFirstShown) {
    const struct {
        const char* text;
        std::uint64_t lines;
        const char* first;
    } cases[] = {
        {"red shoes\r\n\"blue\"\r\n", 0, ""},
        // Markers and a negative's '-' are not the keyword; the line is shown trimmed.
        {"fine\r\n  [=1+1] \r\n-@home\r\n\"=x\"\n=y", 4, "[=1+1]"},
        {"+plus\r\n-minus\r\n a=b\r\n\r\n", 0, ""},
        {"@", 1, "@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Only = and @ count here; a keyword that begins with + or - does not, nor does one with =
        // further in. In the second text four lines count: [=1+1], -@home, "=x" and =y. The first
        // one is given back with its markers, so that it can be shown as the user typed it, less
        // the spaces round it.
        const FormulaKeywords found = FindFormulaKeywords(c.text);
        EXPECT_EQ(found.lines, c.lines);
        EXPECT_EQ(found.first, c.first);
    }
}

// Each line of a result text with the ad group its row names, as "red shoes cheap/red".
struct Grouped {
    std::vector<std::string> results1, results2;
};

// Writes a result text as a table with an ad group for each line, then pairs each line with the
// group found in its row. A line whose source names no keyword gets the group "fixed".
std::vector<std::string> GroupedRows(std::string_view text,
                                     const std::vector<std::uint32_t>& sources,
                                     const CKeywordList& list) {
    // One source for each line is what the rest depends on: with one too few or too many, the
    // groups of later lines would shift.
    EXPECT_EQ(sources.size(), CountLineBreaks(text));
    std::string out;
    CKeywordTableWriter w(ExportFormat::GoogleAdsEditor, out);
    AddResultLines(w, text, {.campaign = "C", .adGroup = "fixed"}, sources, list);
    const std::vector<Row> table = ReadTable(out);
    std::vector<std::string> rows;
    // Starts past the header and moves on by one for each line. A table that is too short shows as
    // "?", and one that is too long fails the check after the loop.
    std::size_t i = 1;
    ForEachLine(text, [&](std::string_view line) {
        rows.push_back(std::string(line) + "/" + (i < table.size() ? table[i++][1] : "?"));
    });
    EXPECT_EQ(i, table.size());
    return rows;
}

// Generates with sources and gives both results with a group on each line. On the way it checks
// that asking for sources changes neither the texts nor the count.
Grouped GenerateGrouped(std::string l1, std::string l2, std::string l3, MatchForms forms,
                        int adGroupList) {
    CKeywordCombiner combiner;
    std::string r1, r2, plain1, plain2;
    ResultSources sources;
    const std::uint64_t count =
        combiner.Generate(l1, l2, l3, &r1, &r2, forms, adGroupList, &sources);
    // Naming the groups leaves the results as they were.
    EXPECT_EQ(CKeywordCombiner().Generate(l1, l2, l3, &plain1, &plain2, forms.Broad(),
                                          forms.Phrase(), forms.Exact()),
              count);
    EXPECT_EQ(r1, plain1);
    EXPECT_EQ(r2, plain2);
    // The sources are positions in this list as the combiner holds it after Generate, so it is
    // taken from the same combiner and not built again from the text.
    const CKeywordList& list = combiner.List(adGroupList);
    return {GroupedRows(r1, sources.results1, list), GroupedRows(r2, sources.results2, list)};
}

TEST(AdGroupsFromLists, EachLineIsGroupedByTheChosenListsKeyword) {
    const std::string l1 = "red\r\nblue", l2 = "shoes", l3 = "cheap";
    const MatchForms broad = MatchForm::Broad;
    struct Case {
        int list;
        std::vector<std::string> results1, results2;
    };
    // The group follows the keyword wherever it stands in the line: with list 1 chosen, "shoes red
    // cheap" and "cheap shoes red" both go to red.
    const Case cases[] = {
        {1,
         {"red shoes/red", "shoes red/red", "blue shoes/blue", "shoes blue/blue"},
         {"red shoes cheap/red", "cheap red shoes/red", "shoes red cheap/red",
          "cheap shoes red/red", "blue shoes cheap/blue", "cheap blue shoes/blue",
          "shoes blue cheap/blue", "cheap shoes blue/blue"}},
        {2,
         {"red shoes/shoes", "shoes red/shoes", "blue shoes/shoes", "shoes blue/shoes"},
         {"red shoes cheap/shoes", "cheap red shoes/shoes", "shoes red cheap/shoes",
          "cheap shoes red/shoes", "blue shoes cheap/shoes", "cheap blue shoes/shoes",
          "shoes blue cheap/shoes", "cheap shoes blue/shoes"}},
        // Results 1 holds no keyword of list 3: its rows take the fixed name.
        {3,
         {"red shoes/fixed", "shoes red/fixed", "blue shoes/fixed", "shoes blue/fixed"},
         {"red shoes cheap/cheap", "cheap red shoes/cheap", "shoes red cheap/cheap",
          "cheap shoes red/cheap", "blue shoes cheap/cheap", "cheap blue shoes/cheap",
          "shoes blue cheap/cheap", "cheap shoes blue/cheap"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("list " + std::to_string(c.list));
        const Grouped g = GenerateGrouped(l1, l2, l3, broad, c.list);
        EXPECT_EQ(g.results1, c.results1);
        EXPECT_EQ(g.results2, c.results2);
    }
}

// "b a" is made first by (a, b) in reverse order and again later by (b, a): it stays with a
// from list 1 and b from list 2, in every choice of forms.
TEST(AdGroupsFromLists, ALineRepeatedLaterKeepsItsFirstOccurrencesGroup) {
    // Covers one form alone, two forms written one after the other and all three written together,
    // as the repeats may be found at different points in each.
    for (const MatchForms forms : {MatchForms(MatchForm::Broad), MatchForms(MatchForm::Exact),
                                   MatchForms::FromFlags(true, false, true),
                                   MatchForms::All()}) {
        SCOPED_TRACE(FormatMatchForms(forms));
        // The pairs come as (a, b), (a, a), (b, b), (b, a). The last one makes "b a" and "a b"
        // again, and both are dropped. By list 1 they would have gone to b, so a wrong group
        // shows.
        const Grouped byList1 = GenerateGrouped("a\r\nb", "b\r\na", "", forms, 1);
        const Grouped byList2 = GenerateGrouped("a\r\nb", "b\r\na", "", forms, 2);
        std::vector<std::string> want1, want2;
        // Adds the expected row of one line in each chosen form: g1 is the group by list 1 and g2
        // the group by list 2.
        const auto add = [&](const std::string& line, const char* g1, const char* g2) {
            if (forms.Broad()) want1.push_back(line + "/" + g1), want2.push_back(line + "/" + g2);
            if (forms.Phrase())
                want1.push_back("\"" + line + "\"/" + g1), want2.push_back("\"" + line + "\"/" + g2);
            if (forms.Exact())
                want1.push_back("[" + line + "]/" + g1), want2.push_back("[" + line + "]/" + g2);
        };
        // With all three forms each line comes out in its three forms together, otherwise form
        // by form, so compare as sets of rows in each order the writer may use.
        add("a b", "a", "b");
        add("b a", "a", "b");
        add("a a", "a", "a");
        add("b b", "b", "b");
        // List 3 is empty, so Results 1 has every line; Results 2 is compared with it below,
        // unsorted.
        std::vector<std::string> got1 = byList1.results1, got2 = byList2.results1;
        for (auto* v : {&want1, &want2, &got1, &got2}) std::sort(v->begin(), v->end());
        EXPECT_EQ(got1, want1);
        EXPECT_EQ(got2, want2);
        // An empty list 3 leaves Results 2 the same as Results 1, groups included.
        EXPECT_EQ(byList1.results2, byList1.results1);
        EXPECT_EQ(byList2.results2, byList2.results1);
    }
}

// A list line still in match syntax once a marker is off each end, ""a"", is the keyword "a",
// whose broad line "a" is also the phrase line of a: it is written once, by the combination
// that makes it first, and keeps that one's group in whichever form it comes again.
TEST(AdGroupsFromLists, AFormFirstWrittenByAnotherCombinationKeepsThatOnesGroup) {
    // The first keyword gives "a" as broad, ""a"" as phrase and ["a"] as exact. The second gives
    // a, "a" and [a], of which "a" is already there. So five lines are left of six, and "a" keeps
    // the group of the first keyword.
    const Grouped g = GenerateGrouped("\"\"a\"\"\r\na", "", "", MatchForms::All(), 1);
    EXPECT_EQ(g.results1, (std::vector<std::string>{"\"a\"/\"a\"", "\"\"a\"\"/\"a\"",
                                                    "[\"a\"]/\"a\"", "a/a", "[a]/a"}));
    // Two forms are written one after the other: phrase "a" still belongs to the first.
    const Grouped two =
        GenerateGrouped("\"\"a\"\"\r\na", "", "", MatchForms::FromFlags(true, true, false), 1);
    // The broad lines of both keywords come first here, so the repeat is met only in the phrase
    // block: four lines less one.
    EXPECT_EQ(two.results1,
              (std::vector<std::string>{"\"a\"/\"a\"", "a/a", "\"\"a\"\"/\"a\""}));
}

// Dropping failing keywords takes their sources with them, so the kept lines keep their groups.
TEST(AdGroupsFromLists, DroppingFailingKeywordsKeepsTheRestInStep) {
    CKeywordCombiner combiner;
    std::string r1, r2;
    ResultSources sources;
    combiner.Generate("shoes!\r\nboots", "red\r\nblue", "", &r1, &r2,
                      MatchForms::FromFlags(true, true, false), 2, &sources);
    // The sources are changed in place together with the text. Of 2 x 2 pairs in 2 orders and 2
    // forms, 16 lines, the half with "shoes!" is dropped.
    const DropResult kept = DropFailingKeywords(Platform::Google, r1, &sources.results1);
    EXPECT_EQ(kept.dropped, 8u);
    EXPECT_EQ(kept.kept, 8u);
    // The sources still point into the whole list 2, which dropping lines does not change, so the
    // same list can be used after it.
    EXPECT_EQ(GroupedRows(kept.text, sources.results1, combiner.List(2)),
              (std::vector<std::string>{"boots red/red", "red boots/red", "boots blue/blue",
                                        "blue boots/blue", "\"boots red\"/red",
                                        "\"red boots\"/red", "\"boots blue\"/blue",
                                        "\"blue boots\"/blue"}));
}

// A blank keyword of the chosen list names no group; the fixed name stands in.
TEST(AdGroupsFromLists, ABlankKeywordTakesTheFixedName) {
    // The line of spaces stands between two keywords, so it counts as a blank keyword and keeps
    // its place in the list: blue is still found by its own position after it. The blank one gives
    // the single line "shoes".
    const Grouped g = GenerateGrouped("red\r\n \r\nblue", "shoes", "", MatchForm::Broad, 1);
    EXPECT_EQ(g.results1, (std::vector<std::string>{"red shoes/red", "shoes red/red",
                                                    "shoes/fixed", "blue shoes/blue",
                                                    "shoes blue/blue"}));
}

}  // namespace
