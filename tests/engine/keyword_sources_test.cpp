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
    for (const std::uint32_t tag : found.tags)
        groups.push_back(tag < sources.Groups().Size() ? std::string(sources.Groups()[tag]) : "-");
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
    const LineSources tags = found.Find(box);
    EXPECT_EQ(GroupsOf(found, tags),
              (std::vector<std::string>{"blue", "red", "-", "red", "blue"}));
    EXPECT_EQ(tags.withKeyword, 4u);
    EXPECT_EQ(tags.withoutKeyword, 0u);
    EXPECT_EQ(tags.notMade, 1u);
    EXPECT_EQ(tags.firstNotMade, "green shoes");
}

// Generated texts written by hand, to show which entry of a keyword made twice counts.
TEST(KeywordSources, AKeywordMadeMoreThanOnceKeepsTheFirstMadeGroup) {
    const struct {
        const char* name;
        std::string generated;
        std::vector<std::uint32_t> tags;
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
        {"tags short of the lines", "a b\r\nc\r\n", {0}, "c\r\na b\r\n", {"-", "x"}, 1, 1, 0},
        {"an empty box", "a b\r\n", {0}, "\r\n\r\n", {}, 0, 0, 0},
        {"nothing generated", "", {}, "a b", {"-"}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CKeywordSources found(c.generated, c.tags, ListOf("x\r\ny\r\n\r\nz"));
        const LineSources tags = found.Find(c.box);
        EXPECT_EQ(GroupsOf(found, tags), c.groups);
        EXPECT_EQ(tags.withKeyword, c.withKeyword);
        EXPECT_EQ(tags.withoutKeyword, c.withoutKeyword);
        EXPECT_EQ(tags.notMade, c.notMade);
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
    const CKeywordSources found(std::move(results.lines), results.tags, combiner.List(1));
    const LineSources tags = found.Find("cheap boots\r\nshoes london\r\nboots london\r\n");
    EXPECT_EQ(GroupsOf(found, tags), (std::vector<std::string>{"cheap", "-", "-"}));
    EXPECT_EQ(tags.withKeyword, 1u);
    EXPECT_EQ(tags.withoutKeyword, 2u);
    EXPECT_EQ(tags.notMade, 0u);
}

}  // namespace
