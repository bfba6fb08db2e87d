// Lists kept as tables: CSV from spreadsheets and ad platforms, tab-separated text.
// The counts a list's title shows: its keywords, blank lines and repeats.
#include <gtest/gtest.h>

#include <string>

#include "line_list_tools.h"
#include "list_table.h"

namespace {

TEST(ListTable, OnlyACsvNameOrTabsOnEveryLineMakeATable) {
    const struct {
        const char* name;
        std::string text;
        bool namedCsv;
        std::optional<char> delimiter;
    } cases[] = {
        {"commas in a plain list", "shoes, red\r\nboots, blue\r\n", false, std::nullopt},
        {"a .csv file", "Keyword,Match type\r\nred shoes,Exact\r\n", true, ','},
        {"a .csv file of semicolons", "Keyword;Campaign;Cost, EUR\r\nred;Shoes;1,5\r\n", true, ';'},
        {"a comma inside quotes does not count", "\"a,b,c\";x;y\r\n", true, ';'},
        {"tabs on every line", "red\t1\r\n\r\nblue\t2\n", false, '\t'},
        {"a line without a tab", "red\t1\r\nblue\r\n", false, std::nullopt},
        {"empty", "", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TableDelimiter(c.text, c.namedCsv), c.delimiter);
    }
}

TEST(ListTable, QuotedCellsKeepTheirDelimitersBreaksAndQuotes) {
    const ListTable table = ReadTable(
        "Keyword,Note\r\n\"shoes, red\",\"say \"\"hi\"\"\"\r\n\r\n\"two\nlines\",x\rlast", ',');
    const std::vector<std::vector<std::string>> rows = {
        {"Keyword", "Note"}, {"shoes, red", "say \"hi\""}, {"two\nlines", "x"}, {"last"}};
    EXPECT_EQ(table.rows, rows);
    EXPECT_EQ(table.Columns(), 2u);
}

TEST(ListTable, AColumnBecomesAListWithoutItsBlanksOrShortRows) {
    const ListTable table = ReadTable("Keyword\tCost\n red shoes \t1\n\t2\nboots\n", '\t');
    EXPECT_EQ(ColumnText(table, 0, 1), "red shoes\r\nboots\r\n");
    EXPECT_EQ(ColumnText(table, 0, 0), "Keyword\r\nred shoes\r\nboots\r\n");
    EXPECT_EQ(ColumnText(table, 1, 1), "1\r\n2\r\n");
    EXPECT_EQ(ColumnText(table, 5, 0), "");
}

TEST(KeywordCounts, KeywordsBlankLinesAndRepeatsAsTheCombinerReadsThem) {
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
