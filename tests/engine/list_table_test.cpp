// Lists kept as tables, as marketers have them: keyword planner downloads, search terms
// reports, spreadsheets saved as CSV or "Unicode text". Every fixture is made here.
// Also the counts a list's title shows: its keywords, blank lines and repeats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_list_tools.h"
#include "list_decoding.h"
#include "list_table.h"
#include "utf8.h"

namespace {

using namespace std::string_literals;
using Rows = std::vector<TableRow>;

// UTF-16 LE with its byte-order mark, as the planner and Excel's "Unicode text" save.
std::string Utf16LeFile(std::string_view utf8) {
    // The mark is U+FEFF with its low byte first, which tells a reader the byte order of all that
    // follows.
    std::string bytes = "\xFF\xFE";
    while (!utf8.empty()) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(utf8, cp);
        utf8.remove_prefix(length);
        // Writes one 16-bit unit, low byte before high byte, to match the mark above.
        const auto unit = [&](char32_t u) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        };
        if (cp < 0x10000) {
            unit(cp);
        } else {
            // Code points above U+FFFF need two units. For U+1F45F the rest after subtracting
            // 0x10000 is 0xF45F: its upper bits 0x3D give 0xD83D and its lower ten bits 0x5F give
            // 0xDC5F.
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

Rows AllRows(std::string_view text, char delimiter) {
    Rows rows;
    CTableRows reader(text, delimiter);
    // One row object is filled again and again; push_back copies it, so rows already collected do
    // not change with the next read.
    for (TableRow row; reader.Next(row);) rows.push_back(row);
    return rows;
}

std::string Decoded(const std::string& bytes, ListEncoding encoding = ListEncoding::kDetect) {
    // A decoding error fails the test but does not stop it, as EXPECT is used here; the caller
    // still gets whatever text there is.
    DecodedList decoded = DecodeListText(bytes, encoding);
    EXPECT_FALSE(decoded.error);
    return decoded.text;
}

// A keyword planner download in German: a title and the locations above the header, 26
// columns, decimal commas, a search volume written as a figure or, with no account history,
// as a range.
std::string PlannerDownload() {
    // Fourteen names here and twelve months below make the 26 columns that the test expects.
    std::string header = "Keyword\tCurrency\tAvg. monthly searches\tThree month change\tYoY change\t"
                         "Competition\tCompetition (indexed value)\tTop of page bid (low range)\t"
                         "Top of page bid (high range)\tAd impression share\tOrganic impression share\t"
                         "Organic average position\tIn account?\tIn plan?";
    for (int month = 1; month <= 12; ++month)
        header += "\tSearches: " + std::string(month < 10 ? "0" : "") + std::to_string(month) + " 2024";
    const auto row = [](const std::string& keyword, const std::string& searches) {
        // The cells must line up with the header: nine filled ones up to the high bid, then five
        // tabs for five empty cells at indexes 9 to 13. The loop then fills 14 to 25, one cell for
        // each month.
        std::string text = keyword + "\tEUR\t" + searches + "\t0%\t-18%\tHigh\t100\t0,58\t2,43\t\t\t\t\t";
        for (int month = 0; month < 12; ++month) text += "\t1000";
        return text + "\r\n";
    };
    // Two title lines of one cell each come first, which puts the header in row 2, counted from 0.
    // Of the six rows below, one has "--" for its keyword and another has "--" for its searches,
    // so the two cases can be told apart in the counts.
    return "Keyword Stats 2025-03-01 at 09_14_22\r\n"
           "All locations; Germany, Austria\r\n" +
           header + "\r\n" + row("umzug berlin", "10000") + row("umzug m\xC3\xBCnchen", "1K \xE2\x80\x93 10K") +
           row("umzug k\xC3\xB6ln", "500") + row("--", "50") + row("umzug hamburg", "--") +
           row("umzug f\xC3\xBCr senioren", "1.000");
}

TEST(ListTable, AKeywordPlannerDownloadGivesItsKeywordsAndItsTitleLinesGo) {
    // Saved with a .csv name although its cells are tab-separated.
    const std::string text = Decoded(Utf16LeFile(PlannerDownload()));
    const std::optional<ListTable> table = ReadAsTable(text, true);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->delimiter, '\t');
    EXPECT_EQ(table->Columns(), 26u);
    EXPECT_EQ(table->headerRow, 2u);
    EXPECT_TRUE(table->headerKnown);
    EXPECT_EQ(table->ColumnName(2), "Avg. monthly searches");

    const TableChoice offered = OfferedChoice(*table);
    EXPECT_EQ(offered.column, 0u);
    EXPECT_TRUE(offered.headerNamesColumns);
    const std::vector<std::size_t> numbers = NumberColumns(*table, true);
    EXPECT_EQ(table->decimalMark, ',') << "told by the bids, 0,58";
    // Left out are the words in columns 0, 1 and 5 and the columns 9 to 13, which are empty in
    // each row.
    EXPECT_EQ(numbers, (std::vector<std::size_t>{2, 3, 4, 6, 7, 8, 14, 15, 16, 17, 18, 19, 20,
                                                 21, 22, 23, 24, 25}))
        << "searches, changes, the competition's index, bids and the months";

    const TableList all = KeywordsOfTable(text, *table, offered);
    EXPECT_EQ(all.text,
              "umzug berlin\r\numzug münchen\r\numzug köln\r\numzug hamburg\r\numzug für senioren\r\n");
    // Nine rows are two titles, one header and six rows of data. "umzug hamburg" is among the five
    // keywords, because a missing search volume matters only once a filter asks for it.
    EXPECT_EQ(all.counts.rows, 9u);
    EXPECT_EQ(all.counts.titles, 2u);
    EXPECT_EQ(all.counts.header, 1u);
    EXPECT_EQ(all.counts.blank, 1u) << "--";
    EXPECT_EQ(all.counts.keywords, 5u);

    TableChoice popular = offered;
    // FindColumn ignores letter case. The limit itself passes: "1K – 10K" counts as 1000, and
    // "1.000" is a thousand because the decimal mark is a comma. 500 and "--" fail, which makes
    // the two rows below the filter.
    popular.filters.push_back({*FindColumn(*table, "avg. MONTHLY searches"), 1000});
    const TableList kept = KeywordsOfTable(text, *table, popular);
    EXPECT_EQ(kept.text, "umzug berlin\r\numzug münchen\r\numzug für senioren\r\n")
        << "a range by its lower end; no number fails";
    EXPECT_EQ(kept.counts.belowFilter, 2u);
    // The row with "--" for a keyword has 50 searches and would fail the filter too, but it is
    // counted once, as blank.
    EXPECT_EQ(kept.counts.blank, 1u);
    // Each row lands in exactly one count: 2 titles, 1 header, 1 blank, 2 below the filter and 3
    // keywords make 9. Totals rows are not in the sum, as the planner fixture has none.
    EXPECT_EQ(kept.counts.rows, kept.counts.titles + kept.counts.header + kept.counts.blank +
                                    kept.counts.belowFilter + kept.counts.keywords);
}

// A search terms report: its name and dates above, numbers with thousands in quotes, totals
// rows at the end that are no search terms.
TEST(ListTable, ASearchTermsReportLeavesOutItsTotalsRows) {
    const std::string text =
        "Search terms report\r\n"
        "\"1 January 2025 - 31 January 2025\"\r\n"
        "Search term,Match type,Added/Excluded,Campaign,Ad group,Clicks,Impr.,CTR,Conversions\r\n"
        "cheap movers,Phrase match,None,Moving,Movers,12,\"1,204\",1.00%,2.00\r\n"
        "\"movers, near me\",Exact match,Added,Moving,Movers,3,88,3.41%,0.00\r\n"
        "Total: Search terms,--,--,--,--,15,\"1,292\",--,2.00\r\n"
        "movers total,Broad match,None,Moving,Movers,0,40,0.00%,0.00\r\n"
        "Total: Filtered search terms,--,--,--,--,15,\"1,332\",1.13%,2.00\r\n"
        "Total: Account,--,--,--,--,15,\"1,332\",1.13%,2.00\r\n"
        "\r\n";
    const std::optional<ListTable> table = ReadAsTable(text, true);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->delimiter, ',');
    EXPECT_EQ(table->headerRow, 2u);
    const TableChoice offered = OfferedChoice(*table);
    EXPECT_EQ(offered.column, 0u);
    EXPECT_TRUE(offered.headerNamesColumns);
    // Clicks, impressions, rate and conversions count as numbers in spite of thousands commas,
    // percent signs and the "--" in some totals rows.
    EXPECT_EQ(NumberColumns(*table, true), (std::vector<std::size_t>{5, 6, 7, 8}));

    const TableList list = KeywordsOfTable(text, *table, offered);
    // Only the run of totals rows at the end is left out. "movers total" stands between that run
    // and the first "Total:" row, so the first one stays. The blank line after the run does not
    // hide it, and is counted as blank.
    EXPECT_EQ(list.text, "cheap movers\r\nmovers, near me\r\nTotal: Search terms\r\nmovers total\r\n")
        << "a totals row is a row like any other where the table goes on after it";
    EXPECT_EQ(list.counts.totals, 2u);
    EXPECT_EQ(list.counts.blank, 1u);

    TableChoice clicked = offered;
    // A row must pass both limits. "cheap movers" has 12 clicks and 1,204 impressions; "movers,
    // near me" has enough clicks but only 88 impressions, and "movers total" has no clicks. The
    // first totals row passes with 15 and 1,292.
    clicked.filters = {{*FindColumn(*table, "Clicks"), 1}, {*FindColumn(*table, "impr."), 1000}};
    EXPECT_EQ(KeywordsOfTable(text, *table, clicked).text,
              "cheap movers\r\nTotal: Search terms\r\n")
        << "every filter holds";
}

// Excel's CSV in German: semicolons, windows-1252, decimal commas; no header name that tells
// keywords, but words above a column of numbers.
TEST(ListTable, AGermanSpreadsheetIsReadWithItsHeaderLeftOut) {
    // FC is ü in windows-1252 but is not valid UTF-8, so the encoding is named instead of
    // detected; the expected keywords below are in UTF-8. The last service has a semicolon inside
    // quotes, which must not split its cell.
    const std::string text = Decoded(
        "Dienstleistung;Preis;Klicks\r\nUmzug M\xFCnchen;1.234,50;1.000\r\nKlaviertransport;89,90;"
        "250\r\n\"Entr\xFCmpelung; Keller\";45;1.500\r\n",
        ListEncoding::kWindows1252);
    const std::optional<ListTable> table = ReadAsTable(text, true);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->delimiter, ';');
    EXPECT_EQ(table->decimalMark, ',');
    const TableChoice offered = OfferedChoice(*table);
    EXPECT_EQ(offered.column, 0u);
    // The header holds no known name for keywords, so it is recognised by the numbers that stand
    // below its words.
    EXPECT_TRUE(offered.headerNamesColumns) << "Dienstleistung must not become a keyword";
    TableChoice choice = offered;
    // Column 2 holds 1.000, 250 and 1.500. With the comma as decimal mark the points separate
    // thousands, so the first and last pass; read as decimals, none would.
    choice.filters.push_back({2, 1000});
    EXPECT_EQ(KeywordsOfTable(text, *table, choice).text, "Umzug München\r\nEntrümpelung; Keller\r\n");
    // Prices are 1234.50, 89.90 and 45, so the second one passes by being equal to the limit.
    choice.filters = {{1, 89.9}};
    EXPECT_EQ(KeywordsOfTable(text, *table, choice).text, "Umzug München\r\nKlaviertransport\r\n");
}

TEST(ListTable, TheDelimiterIsToldFromTheContentAndOnlyATableNameMakesCommasATable) {
    // No delimiter means that the text is a plain list. Tabs can make a table without a table's
    // name, but a few stray ones do not: three of four filled lines with a tab are a table, two of
    // four are not. Commas and semicolons need either a table's name or a header that tells
    // keywords. A .csv of one column is still a table, read with commas.
    const struct {
        const char* name;
        std::string text;
        bool named;
        std::optional<char> delimiter;
    } cases[] = {
        {"commas in a plain list", "shoes, red\r\nboots, blue\r\n", false, std::nullopt},
        {"the same named .csv", "shoes, red\r\nboots, blue\r\n", true, ','},
        {"a header of keywords makes commas a table", "Keyword,Clicks\r\nred,1\r\n", false, ','},
        {"semicolons with decimal commas", "Keyword;Cost, EUR\r\nred;1,5\r\nblue;2\r\n", true, ';'},
        {"commas with a semicolon inside quotes", "\"a;b;c\",x\r\n\"d;e\",y\r\n", true, ','},
        {"tabs in a .csv", "Keyword\tSearches\r\nred\t1,000\r\n", true, '\t'},
        {"tabs on nearly every line", "red\t1\r\n\r\nblue\t2\nnavy\t3\ngreen\n", false, '\t'},
        {"tabs below a title", "Report\r\nred\t1\r\nblue\t2\r\n", false, '\t'},
        {"a tab in a keyword or two", "red\t1\r\nblue\r\nnavy\tx\r\ngreen\r\n", false,
         std::nullopt},
        {"a tab in one keyword", "Red  Shoes\nred\tshoes\n", false, std::nullopt},
        {"a one-column .csv", "red\r\nblue\r\n", true, ','},
        {"a plain list", "red\r\nblue\r\n", false, std::nullopt},
        {"empty", "", false, std::nullopt},
        {"the row of most cells wins over a few", "Report\r\nKeyword;Clicks;Cost\r\nred;1;2,5\r\n",
         true, ';'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ListTable> table = ReadAsTable(c.text, c.named);
        // Must stop the test on a mismatch, because the delimiter of the case is read below
        // whenever a table came back.
        ASSERT_EQ(table.has_value(), c.delimiter.has_value());
        if (table) {
            EXPECT_EQ(table->delimiter, *c.delimiter);
        }
    }
}

TEST(ListTable, TheHeaderIsTheFirstRowOfTheMostCellsOrTheOneThatNamesTheColumnAsked) {
    // The first line starts with a word that could pass for a header name and also holds a comma,
    // yet it has only one cell when split at semicolons. The row with three cells wins. The last
    // row is one cell short, which does not matter for finding the header.
    const std::string text = "Keyword ideas, all\r\nfrom: 2025\r\nName;Volume;Cost\r\nred;1;2\r\nblue;3\r\n";
    std::optional<ListTable> table = ReadAsTable(text, true);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->headerRow, 2u);
    EXPECT_TRUE(table->headerKnown) << "words above numbers";
    table = ReadAsTable(text, false);
    EXPECT_FALSE(table) << "semicolons in a file not named as a table";
    // Asking for a column does what a table's name does: the same semicolons that were refused one
    // call earlier are now accepted, as a row holds that name in some letter case.
    table = ReadAsTable(text, false, "VOLUME");
    ASSERT_TRUE(table) << "the column asked for names the header";
    EXPECT_EQ(table->headerRow, 2u);
    EXPECT_EQ(FindColumn(*table, "volume"), 1u);
    EXPECT_EQ(FindColumn(*table, "Clicks"), std::nullopt);

    // Without numbers below it, a header no name tells is the first row like the rest.
    const std::string words = "Campaign,Ad group\r\nShoes,Red\r\nShoes,Blue\r\n";
    table = ReadAsTable(words, true);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->headerKnown);
    EXPECT_FALSE(OfferedChoice(*table).headerNamesColumns);
    // With the header unknown, its first cell comes out as a keyword. "Shoes" comes out twice, so
    // repeats are not removed at this stage.
    EXPECT_EQ(KeywordsOfTable(words, *table, OfferedChoice(*table)).text,
              "Campaign\r\nShoes\r\nShoes\r\n");
    // The caller can overrule the offer: column 1, first row taken as a header, no filters. "Ad
    // group" then goes.
    EXPECT_EQ(KeywordsOfTable(words, *table, {1, true, {}}).text, "Red\r\nBlue\r\n");
}

TEST(ListTable, RowsAreReadAsCsvDefinesThem) {
    // A quote opens a quoted cell only at the start of a cell, so the one in 5" shoes is plain
    // text. After the closing quote the rest is taken as it stands: "red,"1" gives red,1" with its
    // last quote kept. If a quote is never closed, it becomes text and the line break behind it
    // ends the row again; the "" further down is then two characters, not an empty cell.
    const struct {
        const char* name;
        std::string text;
        Rows rows;
    } cases[] = {
        {"quotes keep delimiters, line breaks and quotes",
         "\"shoes, red\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",x\rlast",
         {{"shoes, red", "say \"hi\""}, {"two\nlines", "x"}, {"last"}}},
        {"a quote inside a cell is a character", "5\" shoes,x\r\nred,\"y\"z\r\n",
         {{"5\" shoes", "x"}, {"red", "yz"}}},
        {"an empty cell and one at the end", "a,,b,\r\n,\r\n", {{"a", "", "b", ""}, {"", ""}}},
        {"a blank line is a row of one empty cell", "a\r\n\r\nb\n", {{"a"}, {""}, {"b"}}},
        {"no line break at the end", "a,b", {{"a", "b"}}},
        {"an empty quoted cell", "\"\",a", {{"", "a"}}},
        {"text after a closing quote is kept", "\"red,\"1\",x", {{"red,1\"", "x"}}},
        {"a quote never closed is text from there on",
         "Report \"spring\r\nred,\"1\r\nblue,2\r\n\"\",x\r\n",
         {{"Report \"spring"}, {"red", "\"1"}, {"blue", "2"}, {"\"\"", "x"}}},
        {"a quote never closed at the end", "a,\"b\r\nc",
         {{"a", "\"b"}, {"c"}}},
        {"CR LF inside quotes stays", "\"a\r\nb\"", {{"a\r\nb"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader is told to use commas here; finding the delimiter is tested separately.
        EXPECT_EQ(AllRows(c.text, ','), c.rows);
    }
}

TEST(ListTable, RaggedRowsQuotedLineBreaksAndOddShapesGiveWhatTheyHold) {
    // Excel's "Unicode text": tabs, and quotes only around cells that need them.
    const std::string unicodeText = Decoded(Utf16LeFile(
        "Keyword\tNote\tClicks\r\n\"two\r\nlines\"\t\"a \"\"quote\"\"\"\t5\r\nshort\r\n\tno keyword\t9\r\n"
        "  padded  \tx\t1\r\n"));
    std::optional<ListTable> table = ReadAsTable(unicodeText, false);
    // No table name is given, so the tabs alone must make it a table, although the row "short" has
    // none.
    ASSERT_TRUE(table);
    EXPECT_EQ(table->delimiter, '\t');
    TableList list = KeywordsOfTable(unicodeText, *table, OfferedChoice(*table));
    EXPECT_EQ(list.text, "two lines\r\nshort\r\npadded\r\n")
        << "a quoted line break is one keyword, not two";
    // The blank is the row whose first cell is empty; its other cells are filled, but only the
    // keyword's column counts.
    EXPECT_EQ(list.counts.blank, 1u);
    // The short row has no Clicks: it fails the filter.
    list = KeywordsOfTable(unicodeText, *table, {0, true, {{2, 1}}});
    EXPECT_EQ(list.text, "two lines\r\npadded\r\n");
    // Only "short" is counted here. The row without a keyword has 9 clicks and stays blank.
    EXPECT_EQ(list.counts.belowFilter, 1u);
    // A column past a row's end gives it no keyword.
    list = KeywordsOfTable(unicodeText, *table, {2, true, {}});
    // Column 2 is Clicks, so its numbers come out as the keywords. The row "short" ends before
    // that column and becomes the one blank, while the row without a keyword now gives its 9.
    EXPECT_EQ(list.text, "5\r\n9\r\n1\r\n");
    EXPECT_EQ(list.counts.blank, 1u);

    // Only a header.
    const std::string headerOnly = "Keyword;Clicks\r\n";
    // A header with nothing below it is still a table; it gives an empty list, and its single row
    // is counted as the header.
    table = ReadAsTable(headerOnly, true);
    ASSERT_TRUE(table);
    list = KeywordsOfTable(headerOnly, *table, OfferedChoice(*table));
    EXPECT_EQ(list.text, "");
    EXPECT_EQ(list.counts.header, 1u);
    EXPECT_EQ(list.counts.rows, 1u);

    // A row of 10,000 cells.
    std::string wide = "Keyword";
    // "Keyword" has index 0, so the name and the value at index c both carry the number c. Asking
    // for column 9,999 must therefore give "9999", and a cell off by one would show.
    for (int c = 1; c < 10'000; ++c) wide += "\tc" + std::to_string(c);
    wide += "\r\nred";
    for (int c = 1; c < 10'000; ++c) wide += "\t" + std::to_string(c);
    wide += "\r\n";
    table = ReadAsTable(wide, false);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Columns(), 10'000u);
    EXPECT_EQ(table->ColumnName(9'999), "c9999");
    EXPECT_EQ(KeywordsOfTable(wide, *table, {9'999, true, {}}).text, "9999\r\n");
    // The limit equals the cell's value, so the row passes only if exactly that column, or a later
    // one, is read.
    EXPECT_EQ(KeywordsOfTable(wide, *table, {0, true, {{*FindColumn(*table, "C5000"), 5000}}}).text,
              "red\r\n");
}

TEST(ListTable, ATableNameIsCsvOrTsvInAnyCase) {
    // Only the ending after the last dot counts: "a.csv.txt" is no table, and "csv" without a dot
    // is none either.
    for (const char* name : {"a.csv", "A.CSV", "dir/keywords.Tsv"}) EXPECT_TRUE(HasTableName(name)) << name;
    for (const char* name : {"a.txt", "csv", "a.csv.txt", ""}) EXPECT_FALSE(HasTableName(name)) << name;
}

TEST(KeywordCounts, KeywordsBlankLinesAndRepeatsAsTheCombinerReadsThem) {
    // Keywords are counted once each and later copies go to repeats, so the three counts add up to
    // the number of lines. In the fourth case four of six lines hold nothing but white space or
    // markers. In the fifth, three spellings of red give one keyword and two repeats.
    const struct {
        const char* name;
        std::string text;
        std::uint64_t keywords, blank, repeats;
    } cases[] = {
        {"empty", "", 0, 0, 0},
        {"a line being typed", "red", 1, 0, 0},
        {"the break after the last line adds no line", "red\r\nblue\r\n", 2, 0, 0},
        {"blank lines, white space, bare markers", "red\r\n\r\n  \t\r\n[]\r\n\"\"\r\nblue", 2, 4, 0},
        {"markers and white space do not make another keyword", "red\r\n [red] \r\n\"red\"", 1, 0, 2},
        {"letter case does", "red\r\nRed", 2, 0, 0},
        {"any line ends", "a\nb\rc\r\na\n", 3, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeywordCounts counts = CountKeywords(c.text);
        EXPECT_EQ(counts.keywords, c.keywords);
        EXPECT_EQ(counts.blank, c.blank);
        EXPECT_EQ(counts.repeats, c.repeats);
    }
}

}  // namespace
