// Each result box's lines are found again with the keyword of the chosen list they were made
// with, for every way the window combines the lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/result_sources.h"

namespace {

// "line/keyword" for each line of the box; "-" where it has none of the list.
std::vector<std::string> Grouped(const ResultOrigin& origin, int box, int list,
                                 const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    const CKeywordSources sources = FindResultSources(origin, box, list);
    const LineSources found = sources.Find(text);
    std::vector<std::string> grouped;
    for (std::size_t i = 0; i < lines.size() && i < found.sources.size(); ++i) {
        const std::uint32_t source = found.sources[i];
        grouped.push_back(lines[i] + "/" +
                          (source < sources.Groups().Size() && !sources.Groups()[source].empty()
                               ? std::string(sources.Groups()[source])
                               : "-"));
    }
    return grouped;
}

TEST(ResultSources, EachBoxFindsTheKeywordOfTheChosenList) {
    const ResultOrigin bothOrders{"red\r\nblue", "Shoes", "cheap", {}};
    ResultOrigin patterns = bothOrders;
    patterns.combination.patterns = {{{3, 1}}, {{2}}};
    ResultOrigin lowercase = patterns;
    lowercase.combination.style.lowercase = true;
    ResultOrigin joined = bothOrders;
    joined.combination.style.joiner = Joiner::None;
    const struct {
        const char* name;
        const ResultOrigin& origin;
        int box, list;
        std::vector<std::string> lines, expected;
    } cases[] = {
        {"Results 1 by list 1", bothOrders, 1, 1, {"Shoes blue", "[red Shoes]"},
         {"Shoes blue/blue", "[red Shoes]/red"}},
        {"Results 1 has no list 3", bothOrders, 1, 3, {"red Shoes"}, {"red Shoes/-"}},
        {"Results 2 by list 3", bothOrders, 2, 3, {"cheap Shoes red", "\"blue Shoes cheap\""},
         {"cheap Shoes red/cheap", "\"blue Shoes cheap\"/cheap"}},
        {"patterns: Results 1 stays the pairs", patterns, 1, 2, {"red Shoes"},
         {"red Shoes/Shoes"}},
        {"patterns: a pattern without the list", patterns, 2, 1, {"cheap blue", "Shoes"},
         {"cheap blue/blue", "Shoes/-"}},
        {"patterns, lowercased", lowercase, 2, 2, {"shoes", "cheap red"},
         {"shoes/Shoes", "cheap red/-"}},
        {"joined without a space", joined, 2, 1, {"cheapredShoes", "red Shoes cheap"},
         {"cheapredShoes/red", "red Shoes cheap/-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Grouped(c.origin, c.box, c.list, c.lines), c.expected);
    }
}

}  // namespace
