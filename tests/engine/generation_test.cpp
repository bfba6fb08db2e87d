// One generation whichever way the lists are combined: both orders or patterns, with and
// without Results 1, each line's source in the ad-group list, the estimate made before any
// work and the progress told while it runs.
#include "generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Ends every line with CRLF, the last one too, so the number of '\n' in an expected text is its
// number of lines and no lines at all give "".
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text.append(line).append("\r\n");
    return text;
}

// Each inner list holds list numbers counted from 1 in the order they are joined: {3, 2} puts the
// keyword of list 3 before that of list 2, as in "cheap shoes".
std::vector<KeywordPattern> Patterns(std::initializer_list<std::vector<int>> patterns) {
    std::vector<KeywordPattern> out;
    for (const std::vector<int>& p : patterns) out.push_back({p});
    return out;
}

// The source of a line that holds no keyword of the ad-group list.
constexpr std::uint32_t kNone = ResultSources::kNoSource;

// A request as the cases write it: both orders unless patterns are given.
struct Ask {
    // The cases fill these fields by position, so a field put in the middle or moved would shift
    // the values of every case after it.
    std::vector<Text> lists{};
    std::vector<KeywordPattern> patterns{};
    bool results1 = true;
    // Lists are numbered from 1, so 0 chooses none.
    int adGroupList = 0;
    MatchForms forms = MatchForm::Broad;
    LineStyle style{};

    // Implicit, so that an Ask can stand in a table wherever a GenerationRequest is expected.
    operator GenerationRequest() const {
        GenerationRequest request;
        request.lists = lists;
        request.forms = forms;
        request.combination.patterns = patterns;
        request.combination.style = style;
        request.results1 = results1;
        request.adGroupList = adGroupList;
        return request;
    }
};

std::vector<std::string> Keywords(const CKeywordList& list) {
    std::vector<std::string> keywords;
    for (std::size_t i = 0; i < list.Size(); ++i) keywords.emplace_back(list[i]);
    return keywords;
}

struct GenerationCase {
    const char* name;
    GenerationRequest request;
    // results1 is "" in the cases that leave Results 1 out.
    std::string results1, results2;
    // Lines left once repeats are gone, summed over the forms. Three patterns in broad and exact,
    // the third a copy of the second, give {4, 4, 0}.
    std::vector<std::uint64_t> perPattern;  // with patterns
    // Before de-duplication, forms included.
    std::uint64_t results1Lines, results2Lines;
};

const MatchForms kBroadAndExact = MatchForms(MatchForm::Broad).With(MatchForm::Exact);

std::vector<GenerationCase> Cases() {
    const std::vector<Text> colours = {"red\r\nblue", "shoes", "cheap"};
    return {
        {"both orders", Ask{colours, {}},
         Lines({"red shoes", "shoes red", "blue shoes", "shoes blue"}),
         Lines({"red shoes cheap", "cheap red shoes", "shoes red cheap", "cheap shoes red",
                "blue shoes cheap", "cheap blue shoes", "shoes blue cheap", "cheap shoes blue"}),
         {}, 4, 8},
        {"both orders without Results 1", Ask{colours, {}, false}, "",
         Lines({"red shoes cheap", "cheap red shoes", "shoes red cheap", "cheap shoes red",
                "blue shoes cheap", "cheap blue shoes", "shoes blue cheap", "cheap shoes blue"}),
         {}, 4, 8},
        // A list not given is empty: Results 2 is then the pairs.
        {"both orders of two lists", Ask{{"red", "shoes"}, {}},
         Lines({"red shoes", "shoes red"}), Lines({"red shoes", "shoes red"}), {}, 2, 4},
        {"both orders, the style on Results 1 too",
         Ask{{"Red", "SHOES"}, {}, true, 0, MatchForm::Broad, {.lowercase = true}},
         Lines({"red shoes", "shoes red"}), Lines({"red shoes", "shoes red"}), {}, 2, 4},
        {"patterns beside Results 1",
         Ask{colours, Patterns({{1, 2, 3}, {3, 2}})},
         Lines({"red shoes", "shoes red", "blue shoes", "shoes blue"}),
         Lines({"red shoes cheap", "blue shoes cheap", "cheap shoes"}), {2, 1}, 4, 3},
        {"patterns alone",
         Ask{colours, Patterns({{1, 2, 3}, {3, 2}}), false},
         "", Lines({"red shoes cheap", "blue shoes cheap", "cheap shoes"}), {2, 1}, 0, 3},
        {"patterns of more than three lists",
         Ask{{"a", "b", "c", "d"}, Patterns({{4, 1}}), false},
         "", Lines({"d a"}), {1}, 0, 1},
        // Forms written one after the other make one run over the patterns each.
        {"patterns in two forms, a line one of them repeats",
         Ask{{"red", "shoes\r\nboots"}, Patterns({{1, 2}, {2}, {2}}), false, 0, kBroadAndExact},
         "",
         Lines({"red shoes", "red boots", "shoes", "boots", "[red shoes]", "[red boots]",
                "[shoes]", "[boots]"}),
         {4, 4, 0}, 0, 12},
        // A modifier and a product that share a word: the line saying it twice is left out
        // in Results 1 too, and each pattern counts the lines it wrote.
        {"lines that repeat a word left out",
         Ask{{"emergency\r\nfast", "Emergency plumber\r\nplumber"}, Patterns({{2}, {1, 2}}),
             true, 0, MatchForm::Broad, {.noRepeatedWords = true}},
         Lines({"emergency plumber", "plumber emergency", "fast Emergency plumber",
                "Emergency plumber fast", "fast plumber", "plumber fast"}),
         Lines({"Emergency plumber", "plumber", "emergency plumber", "fast Emergency plumber",
                "fast plumber"}),
         {2, 3}, 8, 6},
    };
}

TEST(Generation, MakesBothResultsWhicheverWayTheListsAreCombined) {
    for (const GenerationCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CGenerator generator;
        const GenerationEstimate estimate = generator.Estimate(c.request);
        const GenerationResults r = generator.Generate(c.request);
        EXPECT_EQ(r.results1, c.results1);
        EXPECT_EQ(r.results2, c.results2);
        // The count is of Results 2 alone and after repeats are removed, unlike the estimate
        // below.
        EXPECT_EQ(r.count, std::count(c.results2.begin(), c.results2.end(), '\n'));
        // Only patterns have parts to tell apart; both orders must leave them unset.
        ASSERT_EQ(r.parts.has_value(), !c.request.combination.BothOrders());
        if (r.parts) {
            EXPECT_EQ(r.parts->PerPattern(), c.perPattern);
            std::uint64_t lines = 0;
            // There is one run for each pattern in each form written. For the case with two forms
            // the 8 lines are 2 + 2 + 0 in broad and 2 + 2 + 0 in exact.
            for (const std::uint64_t run : r.parts->runs) lines += run;
            EXPECT_EQ(lines, r.count) << "the runs cover the result";
        }
        EXPECT_EQ(estimate.results1Lines, c.results1Lines);
        EXPECT_EQ(estimate.results2Lines, c.results2Lines);
        EXPECT_EQ(estimate.lines, c.results1Lines + c.results2Lines);
        // The estimate is made before repeats are known, so its bytes are an upper bound of the
        // real texts and not their size.
        EXPECT_GE(estimate.bytes, r.results1.size() + r.results2.size());
        EXPECT_GE(estimate.peakMemory, estimate.bytes);
    }
}

TEST(Generation, LeavingResults1OutLeavesResults2AsItWasInLessRoom) {
    for (const GenerationCase& c : Cases()) {
        // A case that already leaves Results 1 out has nothing to compare with.
        if (!c.request.results1) continue;
        SCOPED_TRACE(c.name);
        GenerationRequest without = c.request;
        without.results1 = false;
        const GenerationEstimate all = CGenerator().Estimate(c.request);
        const GenerationEstimate alone = CGenerator().Estimate(without);
        // Strictly less, since every case that gets here has lines in Results 1.
        EXPECT_LT(alone.bytes, all.bytes);
        EXPECT_EQ(alone.results2Lines, all.results2Lines);
        EXPECT_EQ(CGenerator().Generate(without).results2, c.results2);
    }
}

TEST(Generation, EachLineTellsTheKeywordOfTheAdGroupListItWasMadeWith) {
    const struct {
        const char* name;
        GenerationRequest request;
        // One number for each line of the result, the keyword's position in the ad-group list
        // counted from 0. In the first case "red shoes" and "shoes red" are both 0, and the two
        // lines with blue are 1.
        std::vector<std::uint32_t> results1, results2;
        std::vector<std::string> adGroups;
    } cases[] = {
        {"both orders, list 1",
         Ask{{"red\r\nblue", "shoes", ""}, {}, false, 1},
         {}, {0, 0, 1, 1}, {"red", "blue"}},
        // Results 1 has no keyword of list 3.
        {"both orders, list 3, both results",
         Ask{{"a", "b", "c"}, {}, true, 3},
         {kNone, kNone}, {0, 0, 0, 0}, {"c"}},
        // A pattern without the list leaves its lines to the fixed ad group.
        {"patterns",
         Ask{{"red\r\nblue", "shoes"}, Patterns({{1, 2}, {2}}), false, 1},
         {}, {0, 1, kNone}, {"red", "blue"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GenerationResults r = CGenerator().Generate(c.request);
        EXPECT_EQ(r.sources.results1, c.results1);
        EXPECT_EQ(r.sources.results2, c.results2);
        EXPECT_EQ(Keywords(r.adGroups), c.adGroups);
    }
}

TEST(Generation, ProgressRunsOnceOverBothResultsAndAThrowingHandlerStopsIt) {
    for (const GenerationCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CGenerator generator;
        std::vector<std::uint64_t> done;
        std::vector<std::uint64_t> totals;
        generator.SetProgressHandler([&](std::uint64_t d, std::uint64_t total) {
            done.push_back(d);
            totals.push_back(total);
        });
        generator.Generate(c.request);
        // Has to stop the case here, as front() and back() below need at least one report.
        ASSERT_FALSE(done.empty());
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
        EXPECT_EQ(std::count(totals.begin(), totals.end(), totals.front()),
                  static_cast<std::ptrdiff_t>(totals.size()))
            << "one total from the start";
        // The last report must reach the total even where repeats were dropped and fewer lines
        // were written than estimated.
        EXPECT_EQ(done.back(), totals.back());

        // Not derived from std::exception, so the test shows that the handler's own exception
        // comes out of Generate as it was thrown.
        struct Stop {};
        generator.SetProgressHandler([](std::uint64_t, std::uint64_t) { throw Stop{}; });
        EXPECT_THROW(generator.Generate(c.request), Stop);
    }
}

TEST(Generation, RefusesWhatCannotBeCombinedFromTheListsGiven) {
    // In turn: a pattern that names list 3 of two, an ad-group list 3 of two, and an ad-group list
    // 4 of three. Each must be refused with an exception and not read past the lists.
    const Ask cases[] = {
        {{"a", "b"}, Patterns({{1, 3}})},
        {{"a", "b"}, Patterns({{1, 2}}), true, 3},
        {{"a", "b", "c"}, {}, true, 4},
    };
    for (const Ask& request : cases)
        EXPECT_THROW(CGenerator().Generate(request), std::invalid_argument);
}

TEST(Generation, PartsCountLinesByTheRunTheyStandIn) {
    // Two patterns in two runs each; the second run of pattern 2 is empty.
    const ResultParts parts{2, {2, 0, 3, 1}};
    // The runs go through the patterns once and then again, so the lines counted from 0 fall as
    // follows: 0 and 1 in run 0, none in run 1, 2 to 4 in run 2, and 5 in run 3.
    const struct {
        std::vector<std::uint64_t> lines;
        std::vector<std::uint64_t> runs;
    } cases[] = {
        {{}, {0, 0, 0, 0}},
        {{0, 1, 2, 4, 5}, {2, 0, 2, 1}},
        {{5}, {0, 0, 0, 1}},
        {{4, 6, 9}, {0, 0, 1, 0}},  // past the last run: no pattern's
    };
    for (const auto& c : cases) {
        CPartCounter counter(parts);
        for (const std::uint64_t line : c.lines) counter.Count(line);
        EXPECT_EQ(counter.Counted().runs, c.runs);
        EXPECT_EQ(counter.Counted().patterns, 2u);
    }
    // Every second run belongs to the same pattern: 2 + 3 = 5 for the first and 0 + 1 = 1 for the
    // second.
    EXPECT_EQ(parts.PerPattern(), (std::vector<std::uint64_t>{5, 1}));
}

}  // namespace
