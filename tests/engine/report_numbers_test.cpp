// Numbers as reports write them, for the filter on a table's rows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "report_numbers.h"

namespace {

TEST(ReportNumbers, NumbersAsReportsAndSpreadsheetsWriteThem) {
    const struct {
        const char* text;
        char mark;
        std::optional<double> value;
    } cases[] = {
        {"1000", '.', 1000},
        {"1,000", '.', 1000},
        {"1,234,567", '.', 1234567},
        {"1,234.5", '.', 1234.5},
        {"0.45", '.', 0.45},
        {"1.000", ',', 1000},
        {"1.234,50", ',', 1234.5},
        {"0,45", ',', 0.45},
        {"1 000", '.', 1000},
        {"1\xC2\xA0" "000,5", ',', 1000.5},      // no-break space
        {"1\xE2\x80\xAF" "000", ',', 1000},      // narrow no-break space, as French writes it
        {"1'000", '.', 1000},
        {"12.5%", '.', 12.5},
        {"12,5 %", ',', 12.5},
        {"-50%", '.', -50},
        {"+12%", '.', 12},
        {"\xE2\x88\x92" "3", '.', -3},           // the minus sign
        {"$1.23", '.', 1.23},
        {"0,45 \xE2\x82\xAC", ',', 0.45},
        {"\xC2\xA3" "10", '.', 10},
        {"1K", '.', 1000},
        {"1k", '.', 1000},
        {"2.5M", '.', 2'500'000},
        {"2,5M", '.', 2'500'000},                // either mark beside a multiplier
        {"2,5 M", ',', 2'500'000},
        {"1B", '.', 1e9},
        {"1K \xE2\x80\x93 10K", '.', 1000},      // en dash: the lower end
        {"100\xE2\x80\x93" "1K", '.', 100},
        {"10 - 100", '.', 10},
        {"10K\xE2\x80\x94" "100K", '.', 10000},  // em dash
        {"  42 ", '.', 42},
        {"0", '.', 0},
        {".5", '.', 0.5},
        // What holds no number fails a filter.
        {"", '.', std::nullopt},
        {"--", '.', std::nullopt},
        {"-", '.', std::nullopt},
        {"Low", '.', std::nullopt},
        {"EUR", '.', std::nullopt},
        {"1,00", '.', std::nullopt},             // groups are of three
        {"1,0000", '.', std::nullopt},
        {"12,5", '.', std::nullopt},             // a comma is no decimal mark here
        {"1.5.6", '.', std::nullopt},
        {"1,234,56", '.', std::nullopt},
        {"5.", '.', std::nullopt},
        {"2024-01-15", '.', std::nullopt},       // a date is no range
        {"1K - x", '.', std::nullopt},
        {"< 10", '.', std::nullopt},
        {"10 searches", '.', std::nullopt},
        {"1e5", '.', std::nullopt},
        {"K", '.', std::nullopt},
        {"%", '.', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " with " + c.mark);
        const std::optional<double> got = ParseReportNumber(c.text, c.mark);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << (got ? *got : 0);
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.value);
        }
    }
}

TEST(ReportNumbers, ATablesDecimalMarkIsToldByTheCellsThatShowIt) {
    const struct {
        const char* name;
        std::vector<std::string> cells;
        char mark;
    } cases[] = {
        {"decimal commas", {"0,45", "1.234,5", "Low", "1.000"}, ','},
        {"decimal points", {"0.45", "1,234.5", "1,000"}, '.'},
        {"thousands alone tell nothing", {"1.000", "2.000"}, '.'},
        {"no numbers", {"red shoes", "--"}, '.'},
        {"more of one than the other", {"0,45", "0,5", "1.5"}, ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDecimalMarkVote vote;
        for (const std::string& cell : c.cells) vote.Look(cell);
        EXPECT_EQ(vote.Mark(), c.mark);
    }
}

}  // namespace
