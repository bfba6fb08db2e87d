// The pattern combiner against explicit results and against the reference model.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "pattern_combiner.h"
#include "reference_model.h"

namespace {

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text.append(line).append("\r\n");
    return text;
}

std::vector<KeywordPattern> Patterns(std::initializer_list<std::vector<int>> patterns) {
    std::vector<KeywordPattern> out;
    for (const std::vector<int>& p : patterns) out.push_back({p});
    return out;
}

reference::Style ReferenceStyle(const LineStyle& style) {
    return {style.joiner == Joiner::Space, style.lowercase, style.squeezeSpaces};
}

std::vector<std::vector<int>> ListNumbers(const std::vector<KeywordPattern>& patterns) {
    std::vector<std::vector<int>> numbers;
    for (const KeywordPattern& p : patterns) numbers.push_back(p.lists);
    return numbers;
}

PatternResults Combine(const std::vector<std::string>& lists,
                   const std::vector<KeywordPattern>& patterns, MatchForms forms,
                   LineStyle style = {}, int adGroupList = 0) {
    CPatternCombiner combiner;
    return combiner.Generate({{lists.begin(), lists.end()}, patterns, forms, style, adGroupList});
}

TEST(PatternCombiner, WorkedExampleKeepsTheOrderOfPatternsAndLists) {
    const std::vector<std::string> lists = {"cheap\r\nnew", "shoes\r\nboots", "london"};
    const PatternResults r =
        Combine(lists, Patterns({{1, 2, 3}, {3, 2}}), MatchForm::Broad);
    EXPECT_EQ(r.lines, Lines({"cheap shoes london", "cheap boots london", "new shoes london",
                              "new boots london", "london shoes", "london boots"}));
    EXPECT_EQ(r.count, 6u);
    EXPECT_EQ(r.perPattern, (std::vector<std::uint64_t>{4, 2}));

    const PatternResults two = Combine(lists, Patterns({{3, 2}}), MatchForms::FromBits(kPhraseForm | kExactForm));
    EXPECT_EQ(two.lines, Lines({"\"london shoes\"", "\"london boots\"", "[london shoes]",
                                "[london boots]"}));
    const PatternResults all = Combine(lists, Patterns({{3, 2}}), MatchForms::All());
    EXPECT_EQ(all.lines, Lines({"london shoes", "\"london shoes\"", "[london shoes]",
                                "london boots", "\"london boots\"", "[london boots]"}));
    EXPECT_EQ(all.perPattern, (std::vector<std::uint64_t>{6}));
}

struct PatternCase {
    const char* name;
    std::vector<std::string> lists;
    std::vector<KeywordPattern> patterns;
    LineStyle style;
    std::string broad;  // the result in broad alone
    std::vector<std::uint64_t> perPattern;  // broad alone
};

// Every case in every choice of forms against the reference model, and in broad against the
// result written out.
TEST(PatternCombiner, MatchesTheReferenceModel) {
    const PatternCase cases[] = {
        {"single-list patterns", {"b\r\na\r\nb", "x"}, Patterns({{2}, {1}}), {},
         Lines({"x", "b", "a"}), {1, 2}},
        {"a list in several patterns, repeats dropped across patterns",
         {"a", "b\r\nc"}, Patterns({{1, 2}, {2, 1}, {1, 2}, {2}}), {},
         Lines({"a b", "a c", "b a", "c a", "b", "c"}), {2, 2, 0, 2}},
        {"blank lines are skipped, not optional slots", {"cheap\r\n\r\n  \r\nnew", "london"},
         Patterns({{1, 2}}), {}, Lines({"cheap london", "new london"}), {2}},
        {"an empty list makes no lines in its patterns only", {"a", " \r\n\r\n", "c"},
         Patterns({{1, 2}, {2}, {3, 1}}), {}, Lines({"c a"}), {0, 0, 1}},
        {"repeats only once lower-cased", {"Red\r\nRED\r\nrеd", "Shoes\r\nSHOES"},
         Patterns({{1, 2}}), {.lowercase = true}, Lines({"red shoes", "rеd shoes"}), {2}},
        {"no joiner with CJK", {"日本\r\n東京", "旅行\r\nホテル"}, Patterns({{1, 2}, {2, 1}}),
         {.joiner = Joiner::None},
         Lines({"日本旅行", "日本ホテル", "東京旅行", "東京ホテル", "旅行日本", "旅行東京",
                "ホテル日本", "ホテル東京"}),
         {4, 4}},
        {"no joiner makes some lines repeats", {"ab\r\na", "c\r\nbc"}, Patterns({{1, 2}}),
         {.joiner = Joiner::None}, Lines({"abc", "abbc", "ac"}), {3}},
        {"white space squeezed inside lines", {"red \t shoes\r\nred shoes", "x\v\vy"},
         Patterns({{1, 2}}), {.squeezeSpaces = true}, Lines({"red shoes x y"}), {1}},
        {"match syntax taken off each keyword", {"\"red", "shoes]\r\n[ ]"},
         Patterns({{1, 2}, {2}}), {}, Lines({"red shoes", "shoes"}), {1, 1}},
        {"one list alone: its distinct keywords", {"b\r\na\r\nb\r\n  a "}, Patterns({{1}}), {},
         Lines({"b", "a"}), {2}},
        {"one list alone, given twice", {"b\r\na"}, Patterns({{1}, {1}}), {}, Lines({"b", "a"}),
         {2, 0}},
        {"one list alone: keywords that wrap alike", {"[a]\r\na\r\n\"a"}, Patterns({{1}}), {},
         Lines({"a"}), {1}},
        {"one list alone: keywords alike once lower-cased", {"A\r\na"}, Patterns({{1}}),
         {.lowercase = true}, Lines({"a"}), {1}},
        {"nine lists", {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
         Patterns({{9, 8, 7, 6, 5, 4, 3, 2, 1}}), {}, Lines({"9 8 7 6 5 4 3 2 1"}), {1}},
    };
    for (const PatternCase& c : cases) {
        for (unsigned forms = 0; forms < 8; ++forms) {
            SCOPED_TRACE(std::string(c.name) + ", forms " + std::to_string(forms));
            const PatternResults got =
                Combine(c.lists, c.patterns, MatchForms::FromBits(forms), c.style);
            const reference::PatternOutcome want = reference::GeneratePatterns(
                c.lists, ListNumbers(c.patterns), forms & 1, forms & 2, forms & 4,
                ReferenceStyle(c.style));
            EXPECT_EQ(got.lines, want.lines);
            EXPECT_EQ(got.count, std::uint64_t(want.count));
            EXPECT_EQ(got.perPattern, std::vector<std::uint64_t>(want.perPattern.begin(),
                                                                 want.perPattern.end()));
            if (forms == kBroadForm) {
                EXPECT_EQ(got.lines, c.broad);
                EXPECT_EQ(got.perPattern, c.perPattern);
            }
            if (forms == 0) {
                EXPECT_EQ(got.lines, "");
            }
        }
    }
}

// The source names the ad-group list's keyword in the line, or no keyword where the pattern
// leaves that list out; a repeated line keeps the source of its first combination.
TEST(PatternCombiner, SourcesNameTheChosenListsKeyword) {
    const std::vector<std::string> lists = {"cheap\r\nCheap", "shoes\r\nboots", "london"};
    const std::vector<KeywordPattern> patterns = Patterns({{1, 2}, {2, 3}, {3, 1}});
    for (int adGroupList = 1; adGroupList <= 3; ++adGroupList) {
        for (unsigned forms = 1; forms < 8; ++forms) {
            SCOPED_TRACE("list " + std::to_string(adGroupList) + ", forms " +
                         std::to_string(forms));
            CPatternCombiner combiner;
            const PatternResults got = combiner.Generate(
                {{lists.begin(), lists.end()}, patterns, MatchForms::FromBits(forms),
                 {.lowercase = true}, adGroupList});
            const reference::PatternOutcome want = reference::GeneratePatterns(
                lists, ListNumbers(patterns), forms & 1, forms & 2, forms & 4,
                {.space = true, .lowercase = true, .squeezeSpaces = false}, adGroupList);
            ASSERT_EQ(got.lines, want.lines);
            ASSERT_EQ(got.sources.size(), want.sources.size());
            for (std::size_t n = 0; n < got.sources.size(); ++n) {
                if (!want.hasSource[n]) {
                    EXPECT_EQ(got.sources[n], ResultSources::kNoSource) << "line " << n;
                    continue;
                }
                ASSERT_LT(got.sources[n], combiner.List(adGroupList).Size()) << "line " << n;
                EXPECT_EQ(combiner.List(adGroupList)[got.sources[n]], want.sources[n])
                    << "line " << n;
            }
        }
    }
    EXPECT_TRUE(Combine(lists, patterns, MatchForm::Broad).sources.empty());
}

TEST(PatternCombiner, EstimateCountsEachPatternBeforeTheWork) {
    const std::vector<std::string> lists = {"a\r\n\r\nb\r\nb", " \r\n", "Ⱥ\r\nȾ\r\nx"};
    const std::vector<KeywordPattern> patterns = Patterns({{1, 3}, {2, 1}, {3}, {1, 3}});
    const LineStyle styles[] = {{}, {.joiner = Joiner::None, .lowercase = true}};
    for (const LineStyle& style : styles) {
        for (unsigned forms = 0; forms < 8; ++forms) {
            SCOPED_TRACE("forms " + std::to_string(forms));
            const PatternRequest request{{lists.begin(), lists.end()}, patterns,
                                         MatchForms::FromBits(forms), style, 0};
            CPatternCombiner combiner;
            const PatternEstimate e = combiner.Estimate(request);
            // Repeats are counted, blank lines are not.
            EXPECT_EQ(e.combinations, (std::vector<std::uint64_t>{9, 0, 3, 9}));
            EXPECT_EQ(e.forms, MatchForms::FromBits(forms).Count());
            EXPECT_EQ(e.lines, 21u * e.forms);
            const PatternResults r = combiner.Generate(request);
            EXPECT_LE(r.count, e.lines);
            EXPECT_LE(r.lines.size(), e.bytes);
            EXPECT_GE(e.peakMemory, e.bytes + lists[0].size() + lists[1].size() + lists[2].size());
        }
    }

    std::string huge;
    for (int i = 0; i < (1 << 16); ++i) huge += "x\r\n";
    const std::vector<ListMeasure> measures(9, MeasureList(huge, {}));
    const PatternEstimate e = EstimatePatterns(
        measures, Patterns({{1, 2, 3, 4, 5}, {1}}), MatchForms::All(), {});
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(e.combinations, (std::vector<std::uint64_t>{kMax, 1u << 16}));
    EXPECT_EQ(e.lines, kMax);
    EXPECT_EQ(e.bytes, kMax);
    EXPECT_EQ(e.peakMemory, kMax);
}

TEST(PatternCombiner, ProgressReachesTheTotalAndAThrowingHandlerStops) {
    std::string list1, list2;
    for (int i = 0; i < 300; ++i) list1 += "a" + std::to_string(i % 250) + "\r\n";
    for (int i = 0; i < 300; ++i) list2 += "b" + std::to_string(i) + "\r\n\r\n";
    const PatternRequest request{{list1, list2}, Patterns({{1, 2}, {2}, {2, 1}}),
                                 MatchForms::FromBits(kBroadForm | kExactForm), {}, 0};
    CPatternCombiner combiner;
    const PatternEstimate e = combiner.Estimate(request);
    std::vector<std::uint64_t> reports;
    combiner.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, e.lines);
        if (!reports.empty()) {
            EXPECT_GE(done, reports.back());
        }
        reports.push_back(done);
    });
    const PatternResults whole = combiner.Generate(request);
    ASSERT_GT(reports.size(), 2u);
    EXPECT_LT(reports.front(), e.lines / 2);
    EXPECT_EQ(reports.back(), e.lines);

    struct Cancelled {};
    combiner.SetProgressHandler([](std::uint64_t, std::uint64_t) { throw Cancelled{}; });
    EXPECT_THROW(combiner.Generate(request), Cancelled);
    combiner.SetProgressHandler(nullptr);
    EXPECT_EQ(combiner.Generate(request).lines, whole.lines);
}

TEST(PatternCombiner, RefusesPatternsTheListsCannotMake) {
    CPatternCombiner combiner;
    const auto message = [&](std::vector<KeywordPattern> patterns, int lists, int adGroup) {
        try {
            combiner.Generate({std::vector<Text>(static_cast<std::size_t>(lists), "a"),
                               std::move(patterns), MatchForm::Broad, {}, adGroup});
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message(Patterns({{1, 2}, {2, 4}}), 3, 0),
              "pattern 2 4 names list 4, but only 3 lists were given");
    EXPECT_EQ(message(Patterns({{1, 2, 1}}), 2, 0),
              "pattern 1 2 1 names list 1 twice; a pattern takes each list at most once");
    EXPECT_EQ(message(Patterns({{1}}), 10, 0),
              "at most 9 keyword lists can be combined; 10 were given");
    EXPECT_EQ(message(Patterns({{1}, {}}), 1, 0), "a pattern names at least one list");
    EXPECT_EQ(message(Patterns({{1}}), 1, 2),
              "no keyword list 2 was given to name ad groups after");
    EXPECT_EQ(message(Patterns({{2}}), 1, 0),
              "pattern 2 names list 2, but only 1 list was given");
    EXPECT_EQ(message(Patterns({{2, 1}}), 2, 2), "accepted");
}

TEST(KeywordPatterns, ParsesPatternsSeparatedByCommas) {
    struct ParseCase {
        const char* text;
        std::vector<KeywordPattern> patterns;
        const char* error;
    };
    const ParseCase cases[] = {
        {"2 3", Patterns({{2, 3}}), ""},
        {" 1  2\t3 , 2,3 ", Patterns({{1, 2, 3}, {2}, {3}}), ""},
        {"9", Patterns({{9}}), ""},
        {"1 1", Patterns({{1, 1}}), ""},  // read; CheckPatterns says what is wrong with it
        {"23", {}, "a pattern is list numbers from 1 to 9 separated by spaces, such as \"2 3\"; "
                   "\"23\" is not a list number"},
        {"1 0", {}, "a pattern is list numbers from 1 to 9 separated by spaces, such as \"2 3\"; "
                    "\"0\" is not a list number"},
        {"1 x", {}, "a pattern is list numbers from 1 to 9 separated by spaces, such as \"2 3\"; "
                    "\"x\" is not a list number"},
        {"", {}, "a pattern names at least one list, such as \"2 3\""},
        {"1 2,", {}, "a pattern names at least one list, such as \"2 3\""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const PatternParse parse = ParsePatterns(c.text);
        EXPECT_EQ(parse.patterns, c.patterns);
        EXPECT_EQ(parse.error, c.error);
    }
    EXPECT_EQ(FormatPattern({{3, 1, 2}}), "3 1 2");
    EXPECT_EQ(ParsePatterns(FormatPattern({{3, 1, 2}})).patterns, Patterns({{3, 1, 2}}));
    EXPECT_EQ(CheckPatterns({}, 3), "");
}

TEST(PatternCombiner, ExampleLineIsTheFirstLineAPatternMakes) {
    const std::string_view lists[] = {"\r\n  Cheap \r\nnew", "Running  Shoes", "", "東京"};
    struct ExampleCase {
        std::vector<int> pattern;
        LineStyle style;
        const char* line;
    };
    const ExampleCase cases[] = {
        {{2, 1}, {}, "Running  Shoes Cheap"},
        {{1, 2}, {.lowercase = true, .squeezeSpaces = true}, "cheap running shoes"},
        {{4, 1}, {.joiner = Joiner::None}, "東京Cheap"},
        {{1, 3}, {}, ""},
    };
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ExampleLine(lists, {c.pattern}, c.style), c.line);
        // The same as the first line generated, but for the form.
        std::vector<std::string> texts(std::begin(lists), std::end(lists));
        const PatternResults r = Combine(texts, {{c.pattern}}, MatchForm::Broad, c.style);
        EXPECT_EQ(r.lines.substr(0, r.lines.find("\r\n")), c.line);
    }
    EXPECT_EQ(ExampleLine(lists, {{5}}, {}), "");
}

}  // namespace
