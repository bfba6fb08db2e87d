// The tool's LISTs that are tables: which are read by a column, which stay lines, and what
// cannot be done as asked.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "list_tables.h"

namespace {

struct Lists {
    Lists(std::vector<std::string> p, std::vector<Text> t) : paths(std::move(p)), texts(std::move(t)) {}

    std::vector<std::string> paths;
    std::vector<Text> texts;
    std::vector<ListReport> reports;

    std::optional<std::string> Read(const TableOptions& options) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < paths.size(); ++i)
            names.push_back("LIST" + std::to_string(i + 1) + " '" + paths[i] + "'");
        return ReadTableColumns(options, names, paths, texts, reports);
    }
};

const char* const kReport =
    "Search terms report\r\n"
    "Search term,Clicks,Impr.\r\n"
    "cheap movers,12,\"1,204\"\r\n"
    "movers near me,3,88\r\n"
    "Total: Account,15,\"1,292\"\r\n";
const char* const kPlainWithCommas = "shoes, red\r\nboots, blue\r\n";
const char* const kUnnamedTable = "red\t10\r\nblue\t20\r\n";

TEST(ListTables, EachListIsReadAsTheOptionsAskAndPlainListsStayLines) {
    const struct {
        const char* name;
        TableOptions options;
        std::vector<std::string> want;
    } cases[] = {
        {"a header that names its keywords needs no option", {},
         {"cheap movers\r\nmovers near me\r\n", kPlainWithCommas, kUnnamedTable}},
        {"a column by name, in any letter case", {"CLICKS", {}},
         {"12\r\n3\r\n", kPlainWithCommas, kUnnamedTable}},
        {"a column by number reads every table", {"2", {}},
         {"12\r\n3\r\n", kPlainWithCommas, "10\r\n20\r\n"}},
        {"rows kept by their figures", {"", {{"impr.", 1000, "impr.=1000"}}},
         {"cheap movers\r\n", kPlainWithCommas, kUnnamedTable}},
        {"a row without a number fails", {"", {{"Clicks", 0, "Clicks=0"}, {"Search term", 0, "x"}}},
         {"", kPlainWithCommas, kUnnamedTable}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lists lists{{"report.csv", "plain.txt", "sheet.txt"}, {kReport, kPlainWithCommas, kUnnamedTable}};
        const std::optional<std::string> refused = lists.Read(c.options);
        ASSERT_FALSE(refused) << *refused;
        EXPECT_EQ(lists.texts, c.want);
        EXPECT_FALSE(lists.reports[1].table);
    }
}

TEST(ListTables, CountsSayWhatEachRowOfATableBecame) {
    Lists lists{{"report.csv"}, {kReport}};
    ASSERT_FALSE(lists.Read({"", {{"Clicks", 5, "Clicks=5"}}}));
    ASSERT_EQ(lists.reports.size(), 1u);
    EXPECT_EQ(DescribeListReport(lists.reports[0]),
              "LIST1 'report.csv': 5 rows, column 1 (Search term): 1 keywords; left out 1 title, "
              "1 header, 1 totals, 0 blank, 1 below --min");
    Lists unread{{"sheet.txt"}, {kUnnamedTable}};
    ASSERT_FALSE(unread.Read({}));
    EXPECT_EQ(unread.reports[0].unreadColumns, 2u) << "said, and read as lines";
}

TEST(ListTables, WhatNoListHoldsIsRefused) {
    const struct {
        const char* name;
        TableOptions options;
        std::vector<std::string> paths;
        std::vector<Text> texts;
        const char* says;
    } cases[] = {
        {"a name no list has", {"Keyword", {}}, {"report.csv", "plain.txt"},
         {kReport, kPlainWithCommas},
         "--column Keyword: no LIST has a column of that name; LIST1 'report.csv' has Search "
         "term, Clicks, Impr."},
        {"a number beyond a table's columns", {"4", {}}, {"report.csv"}, {kReport},
         "LIST1 'report.csv' has 3 columns, so --column 4 names none of them"},
        {"a number with no table", {"1", {}}, {"plain.txt"}, {kPlainWithCommas},
         "--column 1: no LIST is a table"},
        {"a figure's column no table has", {"", {{"Cost", 1, "Cost=1"}}}, {"report.csv"},
         {kReport}, "--min Cost=1: no LIST read as a table has a column Cost"},
        {"a figure on a table whose keywords are not told", {"", {{"Price", 1, "Price=1"}}},
         {"sheet.csv"}, {"Product,Price,2024\r\nred,10,5\r\n"},
         "LIST1 'sheet.csv' is a table with a column Price, but no header cell names its keywords"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lists lists{c.paths, c.texts};
        const std::optional<std::string> refused = lists.Read(c.options);
        ASSERT_TRUE(refused);
        EXPECT_NE(refused->find(c.says), std::string::npos) << *refused;
    }
}

}  // namespace
