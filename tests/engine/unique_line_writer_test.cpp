#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "unique_line_writer.h"

namespace {

// Far more lines than the table starts with, so it grows several times while lines are
// staged; every line is then checked against a plain set.
TEST(UniqueLineWriter, KeepsFirstOccurrencesWhileTheTableGrows) {
    std::string out = "before\r\n";
    CUniqueLineWriter writer(out);
    std::vector<std::string> expected;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < 200000; ++i) {
        std::string line = "k";
        line += std::to_string((i * 7919) % 90001);
        writer.Add(line);
        if (seen.insert(line).second) expected.push_back(line);
    }
    writer.Finish();
    std::string want = "before\r\n";
    for (const std::string& line : expected) want += line + "\r\n";
    EXPECT_EQ(out, want);
    EXPECT_EQ(writer.Count(), expected.size());
}

TEST(UniqueLineWriter, PrefixesAndEnclosedLinesAreDistinct) {
    std::string out;
    CUniqueLineWriter writer(out, 4);
    writer.Add("ab");
    writer.Add("a");
    writer.AddEnclosed('"', "a", '"');
    writer.Add("abc");
    writer.Add("\"a\"");
    writer.AddEnclosed('[', "ab", ']');
    writer.Add("a");
    writer.Finish();
    EXPECT_EQ(out, "ab\r\na\r\n\"a\"\r\nabc\r\n[ab]\r\n");
    EXPECT_EQ(writer.Count(), 5u);
}

TEST(UniqueLineWriter, OnlyComparesItsOwnLines) {
    std::string out = "x\r\n";
    CUniqueLineWriter first(out);
    first.Add("x");
    first.Finish();
    CUniqueLineWriter second(out);
    second.Add("x");
    second.Add("x");
    second.Finish();
    EXPECT_EQ(out, "x\r\nx\r\nx\r\n");
}

}  // namespace
