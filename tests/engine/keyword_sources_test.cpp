// Lines read back from a result box find the list keyword they were made with by their text,
// wherever they now stand and in whatever form, and lines the generation never made are told
// apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyword_combiner.h"
#include "keyword_sources.h"
#include "pattern_combiner.h"

namespace {

constexpr std::uint32_t kNone = ResultSources::kNoSource;

CKeywordList ListOf(std::string text) {
    CKeywordList list;
    list.Assign(std::move(text), ListReading::Trimmed);
    return list;
}

// Each line of the box, then the list keyword it was found with ("-" for none).
std::vector<std::string> GroupsOf(const CKeywordSources& sources, const LineSources& found) {
    std::vector<std::string> groups;
    for (const std::uint32_t source : found.sources)
        groups.push_back(source < sources.Groups().Size() ? std::string(sources.Groups()[source])
                                                          : "-");
    return groups;
}

TEST(KeywordSources, AnEditedBoxKeepsEachMadeKeywordsGroup) {
    CKeywordCombiner combiner;
    std::string results2;
    ResultSources sources;
    combiner.Generate("red\r\nblue", "shoes\r\nboots", "", nullptr, &results2, MatchForm::Broad,
                      1, &sources);
    const CKeywordSources found(results2, sources.results2, combiner.List(1));

    // Removed, moved, in other forms, as negatives, blank lines between, LF or CR LF, spaces
    // around, and a line the user typed.
    const std::string box =
        "[boots blue]\n\n  -\"red shoes\"  \r\ngreen shoes\r\nshoes red\r\n-[blue boots]";
    const LineSources lines = found.Find(box);
    EXPECT_EQ(GroupsOf(found, lines),
              (std::vector<std::string>{"blue", "red", "-", "red", "blue"}));
    EXPECT_EQ(lines.withKeyword, 4u);
    EXPECT_EQ(lines.withoutKeyword, 0u);
    EXPECT_EQ(lines.notMade, 1u);
    EXPECT_EQ(lines.firstNotMade, "green shoes");
}

// Generated texts written by hand, to show which entry of a keyword made twice counts.
TEST(KeywordSources, AKeywordMadeMoreThanOnceKeepsTheFirstMadeGroup) {
    const struct {
        const char* name;
        std::string generated;
        std::vector<std::uint32_t> sources;
        std::string box;
        std::vector<std::string> groups;
        std::uint64_t withKeyword, withoutKeyword, notMade;
    } cases[] = {
        {"a later combination", "a b\r\nc d\r\na b\r\n", {0, 1, 1}, "a b\r\n", {"x"}, 1, 0, 0},
        {"another form first", "\"a b\"\r\na b\r\n", {1, 0}, "[a b]\r\na b\r\n", {"y", "y"}, 2,
         0, 0},
        {"made without the list", "a b\r\nc\r\n", {0, kNone}, "c\r\n-c\r\n", {"-", "-"}, 0, 2,
         0},
        {"the list's blank keyword", "a b\r\nc\r\n", {0, 2}, "c\r\n", {""}, 0, 1, 0},
        {"sources short of the lines", "a b\r\nc\r\n", {0}, "c\r\na b\r\n", {"-", "x"}, 1, 1, 0},
        {"an empty box", "a b\r\n", {0}, "\r\n\r\n", {}, 0, 0, 0},
        {"nothing generated", "", {}, "a b", {"-"}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CKeywordSources found(c.generated, c.sources, ListOf("x\r\ny\r\n\r\nz"));
        const LineSources lines = found.Find(c.box);
        EXPECT_EQ(GroupsOf(found, lines), c.groups);
        EXPECT_EQ(lines.withKeyword, c.withKeyword);
        EXPECT_EQ(lines.withoutKeyword, c.withoutKeyword);
        EXPECT_EQ(lines.notMade, c.notMade);
    }
}

// With patterns, lines of a pattern that leaves the list out are made without a keyword of
// it, and say so.
TEST(KeywordSources, PatternsWithoutTheListAreMadeWithoutItsKeyword) {
    CPatternCombiner combiner;
    PatternResults results = combiner.Generate({.lists = {"cheap", "shoes\r\nboots", "london"},
                                                .patterns = {{{1, 2}}, {{2, 3}}},
                                                .forms = MatchForm::Broad,
                                                .style = {},
                                                .adGroupList = 1});
    const CKeywordSources found(std::move(results.lines), results.sources, combiner.List(1));
    const LineSources lines = found.Find("cheap boots\r\nshoes london\r\nboots london\r\n");
    EXPECT_EQ(GroupsOf(found, lines), (std::vector<std::string>{"cheap", "-", "-"}));
    EXPECT_EQ(lines.withKeyword, 1u);
    EXPECT_EQ(lines.withoutKeyword, 2u);
    EXPECT_EQ(lines.notMade, 0u);
}

}  // namespace
