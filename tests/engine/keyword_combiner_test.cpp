/*
 * Feeds small list texts to CKeywordCombiner and compares the two result texts, the line count,
 * the sources, the estimate and the progress with values written out here. Results 1 joins each
 * keyword of list 1 with each of list 2 in both orders; Results 2 puts a keyword of list 3 at
 * either end of those pairs, or equals them when list 3 is empty. Repeated lines are dropped and
 * the count is of Results 2 alone, while the estimate counts before that and so serves as an upper
 * bound. Most plain cases go through Combine with a new combiner; tests of options, progress or
 * leftovers keep one combiner and set it up before they generate.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "keyword_combiner.h"

namespace {

// What one generation gave; count is the returned number of lines in results2.
struct Outcome {
    std::string results1;
    std::string results2;
    std::uint64_t count;
};

// Makes a new combiner for each call, so no option, handler or earlier result can colour the
// outcome.
Outcome Combine(const std::string& l1, const std::string& l2, const std::string& l3, bool broad,
            bool phrase, bool exact) {
    CKeywordCombiner combiner;
    Outcome o;
    o.count = combiner.Generate(l1, l2, l3, &o.results1, &o.results2, broad, phrase, exact);
    return o;
}

// Every line ends with CRLF, the last one too, as the combiner writes them.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text.append(line).append("\r\n");
    return text;
}

TEST(KeywordCombiner, AddPairJoinsBothOrdersWithOneSpace) {
    CKeywordCombiner combiner;
    StringList out{"earlier"};
    // AddPair adds to what the list already holds and returns its new size: one earlier entry and
    // two orders make 3.
    EXPECT_EQ(combiner.AddPair("red", "shoes", &out), 3u);
    // It joins the two strings just as they come. An empty first keyword still gets its space, and
    // "x " keeps its own, hence " x " and "x  ". Blank and untrimmed keywords are dealt with in
    // Generate, not here.
    EXPECT_EQ(combiner.AddPair("", "x ", &out), 5u);
    EXPECT_EQ(out, (StringList{"earlier", "red shoes", "shoes red", " x ", "x  "}));
}

// red and blue, shoes, cheap: the example every user meets first.
TEST(KeywordCombiner, WorkedExampleInEveryChoiceOfForms) {
    // List 1 is the outer loop, and each pair is followed at once by its reverse.
    const std::string pairs = Lines({"red shoes", "shoes red", "blue shoes", "shoes blue"});
    const std::string phrasePairs =
        Lines({"\"red shoes\"", "\"shoes red\"", "\"blue shoes\"", "\"shoes blue\""});
    // Each line of the pairs gives two lines here, with the list-3 keyword at the end first and
    // then at the front: "red shoes" makes "red shoes cheap" and "cheap red shoes".
    const std::string triples =
        Lines({"red shoes cheap", "cheap red shoes", "shoes red cheap", "cheap shoes red",
               "blue shoes cheap", "cheap blue shoes", "shoes blue cheap", "cheap shoes blue"});

    const Outcome broad = Combine("red\r\nblue", "shoes", "cheap", true, false, false);
    EXPECT_EQ(broad.results1, pairs);
    EXPECT_EQ(broad.results2, triples);
    // 2 x 1 x 1 triples in 4 arrangements each.
    EXPECT_EQ(broad.count, 8u);

    const Outcome withPhrase = Combine("red\r\nblue", "shoes", "cheap", true, true, false);
    // Two forms are written one after the other: the whole broad block, then the whole phrase
    // block.
    EXPECT_EQ(withPhrase.results1, pairs + phrasePairs);
    EXPECT_EQ(withPhrase.count, 16u);

    // A single form other than broad must not bring the broad lines with it.
    const Outcome onlyExact = Combine("red\r\nblue", "shoes", "cheap", false, false, true);
    EXPECT_EQ(onlyExact.results1,
              Lines({"[red shoes]", "[shoes red]", "[blue shoes]", "[shoes blue]"}));
    EXPECT_EQ(onlyExact.count, 8u);

    const Outcome all = Combine("red\r\nblue", "shoes", "cheap", true, true, true);
    // With all three forms the order changes: each line comes in its three forms together before
    // the next line starts.
    const std::string allStart =
        Lines({"red shoes", "\"red shoes\"", "[red shoes]", "shoes red"});
    EXPECT_EQ(all.results1.substr(0, allStart.size()), allStart);
    EXPECT_EQ(all.count, 24u);

    // No form chosen is a valid request that gives nothing, not an error.
    const Outcome none = Combine("red\r\nblue", "shoes", "cheap", false, false, false);
    EXPECT_EQ(none.results1, "");
    EXPECT_EQ(none.results2, "");
    EXPECT_EQ(none.count, 0u);
}

// Empty lists used to give one blank line per selected form, which the count included.
TEST(KeywordCombiner, EmptyListsGiveNoLinesForAnyForms) {
    // The bits of forms stand for broad, phrase and exact, so 0 to 7 runs through every choice,
    // none included.
    for (int forms = 0; forms < 8; ++forms) {
        SCOPED_TRACE("forms " + std::to_string(forms));
        const Outcome o = Combine("", " \r\n\t", "\r\n\r\n", forms & 1, forms & 2, forms & 4);
        EXPECT_EQ(o.results1, "");
        EXPECT_EQ(o.results2, "");
        EXPECT_EQ(o.count, 0u);
    }
}

// Shared by the next two tests, which both generate the broad form only.
struct EdgeCase {
    const char* name;
    std::string l1, l2, l3;
    std::string results1, results2;
};

TEST(KeywordCombiner, EdgeCasesOfTheLists) {
    // A blank first line counts as a keyword because a later line has text; joined with x it gives
    // "x" in both orders, which is written once. Repeats are told apart by case: "Red", "red",
    // "Red" leaves two keywords, so Results 2 has 2 x 4 = 8 lines.
    const EdgeCase cases[] = {
        {"list 3 empty: results 2 equals results 1", "a\r\nb", "x", "",
         Lines({"a x", "x a", "b x", "x b"}), Lines({"a x", "x a", "b x", "x b"})},
        {"list 2 empty: the distinct keywords of list 1", " a\r\nb\r\na ", "", "",
         Lines({"a", "b"}), Lines({"a", "b"})},
        {"list 1 alone: keywords that wrap alike are one line", "[a]\r\na\r\n\"b\"\r\nb", "", "",
         Lines({"a", "b"}), Lines({"a", "b"})},
        {"leading empty line is an empty keyword", "\r\na", "x", "", Lines({"x", "a x", "x a"}),
         Lines({"x", "a x", "x a"})},
        {"trailing empty lines count for nothing", "a\r\n\r\n  \r\n", "x", "",
         Lines({"a x", "x a"}), Lines({"a x", "x a"})},
        {"repeats removed, case kept", "Red\r\nred\r\nRed", "x", "y",
         Lines({"Red x", "x Red", "red x", "x red"}),
         Lines({"Red x y", "y Red x", "x Red y", "y x Red", "red x y", "y red x", "x red y",
                "y x red"})},
        {"inner white space kept", "red  shoes", "x", "",
         Lines({"red  shoes x", "x red  shoes"}), Lines({"red  shoes x", "x red  shoes"})},
        {"list-3 keyword only at the ends", "a", "b", "z",
         Lines({"a b", "b a"}), Lines({"a b z", "z a b", "b a z", "z b a"})},
        {"UTF-8 keywords", "обувь", "鞋", "👟",
         Lines({"обувь 鞋", "鞋 обувь"}),
         Lines({"обувь 鞋 👟", "👟 обувь 鞋", "鞋 обувь 👟", "👟 鞋 обувь"})},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Combine(c.l1, c.l2, c.l3, true, false, false);
        EXPECT_EQ(o.results1, c.results1);
        EXPECT_EQ(o.results2, c.results2);
    }
}

// A keyword's own end spaces and a blank line inside a list once made lines with two or three
// spaces in a row beside the sound ones ("cheap  london" beside "cheap london"). Keywords are
// trimmed before they are joined and a blank one joins as nothing, so it stays an optional
// slot without the extra space.
TEST(KeywordCombiner, JoinsTrimmedKeywordsAndSkipsBlankOnes) {
    // Lines that become alike when a blank keyword joins as nothing are written once, where they
    // first come up. With "a", a blank and b, and a blank and c, 1 x 2 x 2 triples in 4
    // arrangements make 16 lines, of which 9 differ.
    const EdgeCase cases[] = {
        {"a blank product line is an optional slot", "cheap", "shoes\r\n\r\nboots", "london",
         Lines({"cheap shoes", "shoes cheap", "cheap", "cheap boots", "boots cheap"}),
         Lines({"cheap shoes london", "london cheap shoes", "shoes cheap london",
                "london shoes cheap", "cheap london", "london cheap", "cheap boots london",
                "london cheap boots", "boots cheap london", "london boots cheap"})},
        {"a pasted end space", "cheap ", "running shoes", "",
         Lines({"cheap running shoes", "running shoes cheap"}),
         Lines({"cheap running shoes", "running shoes cheap"})},
        {"tabs and spaces at both ends, all three lists", " red\t", "\tshoes ", "  new",
         Lines({"red shoes", "shoes red"}),
         Lines({"red shoes new", "new red shoes", "shoes red new", "new shoes red"})},
        {"a line of spaces is blank too", "a\r\n   \r\nb", "x", "",
         Lines({"a x", "x a", "x", "b x", "x b"}), Lines({"a x", "x a", "x", "b x", "x b"})},
        {"a blank first line of list 1 with list 3", "\r\na", "x", "z",
         Lines({"x", "a x", "x a"}),
         Lines({"x z", "z x", "a x z", "z a x", "x a z", "z x a"})},
        {"blank lines in lists 2 and 3 together", "a", "\r\nb", "\r\nc",
         Lines({"a", "a b", "b a"}),
         Lines({"a", "a c", "c a", "a b", "a b c", "c a b", "b a", "b a c", "c b a"})},
        {"inner white space is the keyword's own", "red \t shoes ", "x", "",
         Lines({"red \t shoes x", "x red \t shoes"}),
         Lines({"red \t shoes x", "x red \t shoes"})},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Combine(c.l1, c.l2, c.l3, true, false, false);
        EXPECT_EQ(o.results1, c.results1);
        EXPECT_EQ(o.results2, c.results2);
        // The returned count must agree with the text after repeats are gone, which is where blank
        // keywords make the two easy to get out of step.
        EXPECT_EQ(o.count, CountLineBreaks(c.results2));
    }
}

// The one expected text serves both results, as list 3 is empty in each case.
struct StyleCase {
    const char* name;
    LineStyle style;
    std::string l1, l2;
    std::string results2;
};

TEST(KeywordCombiner, JoinerAndNormalisationInTheFixedCombination) {
    // The style is applied before repeats are looked for: "Red", "RED" and "red" in lowercase are
    // one keyword and give two lines, not six. Squeezing takes a vertical tab as white space as
    // well, so "x\vy" becomes "x y".
    const StyleCase cases[] = {
        {"no joiner, for CJK", {.joiner = Joiner::None}, "日本\r\n\r\n東京", "旅行",
         Lines({"日本旅行", "旅行日本", "旅行", "東京旅行", "旅行東京"})},
        {"lowercase makes case variants repeats", {.lowercase = true}, "Red\r\nRED\r\nred",
         "Shoes", Lines({"red shoes", "shoes red"})},
        {"lowercase is Unicode's, beyond ASCII", {.lowercase = true}, "ОБУВЬ\r\nİSTANBUL",
         "Ⱥ", Lines({"обувь ⱥ", "ⱥ обувь", "istanbul ⱥ", "ⱥ istanbul"})},
        {"runs of white space become one space", {.squeezeSpaces = true}, "red \t  shoes",
         "x\vy", Lines({"red shoes x y", "x y red shoes"})},
        {"squeezed then repeats", {.squeezeSpaces = true}, "a  b\r\na b", "c",
         Lines({"a b c", "c a b"})},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKeywordCombiner combiner;
        // The options must be set before both calls below, since the estimate has to allow for the
        // same style as the generation.
        combiner.SetOptions({.style = c.style});
        std::string r1, r2;
        const std::uint64_t count =
            combiner.Generate(c.l1, c.l2, "", &r1, &r2, true, false, false);
        EXPECT_EQ(r2, c.results2);
        EXPECT_EQ(r1, c.results2);
        EXPECT_EQ(count, CountLineBreaks(c.results2));
        const GenerationEstimate bound = combiner.Estimate(c.l1, c.l2, "", true, false, false);
        // Lowercase can make a text longer: "Ⱥ" takes two bytes in UTF-8 and "ⱥ" takes three. A
        // bound taken from the list bytes alone could come out too small.
        EXPECT_LE(r1.size() + r2.size(), bound.bytes);
    }
}

// Results 2 and its sources are the same whether Results 1 is built or not, also where
// Results 2 is the pairs themselves; the memory bound shrinks by Results 1.
TEST(KeywordCombiner, ResultsTwoAloneWhenResultsOneIsNotWanted) {
    // In turn: a real list 3, Results 2 equal to the pairs, list 1 alone with a repeat, and no
    // keywords at all.
    const std::string shapes[][3] = {
        {"red\r\nblue", "shoes\r\n\r\nboots", "cheap"},
        {"red\r\nblue", "shoes", ""},
        {"a\r\nb\r\na", "", ""},
        {"", "", ""},
    };
    for (const auto& lists : shapes) {
        for (int forms = 1; forms < 8; ++forms) {
            for (int list = 1; list <= 3; ++list) {
                SCOPED_TRACE("forms " + std::to_string(forms) + ", ad groups from list " +
                             std::to_string(list) + ", lists " + lists[0] + " | " + lists[1] +
                             " | " + lists[2]);
                const MatchForms f = MatchForms::FromBits(static_cast<unsigned>(forms));
                CKeywordCombiner both, alone;
                alone.SetOptions({.style = {}, .results1 = false});
                // Holds old text on purpose: a Results 1 that is not wanted must be emptied, not
                // left as it was.
                std::string want1, want2, got1 = "stale", got2;
                ResultSources wantSources, gotSources;
                const std::uint64_t wantCount = both.Generate(lists[0], lists[1], lists[2],
                                                              &want1, &want2, f, list, &wantSources);
                EXPECT_EQ(alone.Generate(lists[0], lists[1], lists[2], &got1, &got2, f, list,
                                         &gotSources),
                          wantCount);
                EXPECT_EQ(got1, "");
                EXPECT_EQ(got2, want2);
                EXPECT_TRUE(gotSources.results1.empty());
                EXPECT_EQ(gotSources.results2, wantSources.results2);
                // With Results 1 switched off its pointer may be null, and so may the sources when
                // list 0 asks for no ad groups.
                EXPECT_EQ(alone.Generate(lists[0], lists[1], lists[2], nullptr, &got2, f, 0,
                                         nullptr),
                          wantCount);
                EXPECT_EQ(got2, want2);
                const GenerationEstimate full = both.Estimate(lists[0], lists[1], lists[2], f);
                const GenerationEstimate part = alone.Estimate(lists[0], lists[1], lists[2], f);
                EXPECT_LE(got2.size(), part.bytes);
                // Equal is allowed, because with empty lists there is nothing to save.
                EXPECT_LE(part.peakMemory, full.peakMemory);
                // The number of lines stays the same although the pairs are not written, so
                // progress has the same total with and without Results 1.
                EXPECT_EQ(part.lines, full.lines);
            }
        }
    }
}

// Markers inside a combined line stay; only the line's own ends are tested.
// A lone quote is no keyword, and [b] is b: its markers stay out of the lines.
TEST(KeywordCombiner, OnlyPhraseCountsPhraseLines) {
    const Outcome o = Combine("a\r\n\"", "[b]", "", false, true, false);
    // The lone quote joins as nothing, so its pair with b is "b" in both orders and is written
    // once. That makes three lines.
    EXPECT_EQ(o.results1, Lines({"\"a b\"", "\"b a\"", "\"b\""}));
    EXPECT_EQ(o.results2, o.results1);
    EXPECT_EQ(o.count, 3u);
}

TEST(KeywordCombiner, RepeatedGenerationsDoNotAccumulate) {
    CKeywordCombiner combiner;
    std::string r1, r2;
    combiner.Generate("a\r\nb", "c", "d", &r1, &r2, true, true, true);
    // Old text in the strings must be replaced, just as the combiner must forget the lines of the
    // run before.
    std::string s1 = "stale", s2 = "stale";
    EXPECT_EQ(combiner.Generate("a", "", "", &s1, &s2, true, false, false), 1u);
    EXPECT_EQ(s1, "a\r\n");
    EXPECT_EQ(s2, "a\r\n");
}

TEST(KeywordCombiner, EstimateCountsBeforeTheWork) {
    CKeywordCombiner combiner;
    const GenerationEstimate e =
        combiner.Estimate("red\r\nblue\r\n\r\n", "shoes", "", true, true, false);
    // The two line breaks at the end add no keywords: 2 x 1 pairs in 2 orders. The empty list 3
    // counts as one blank keyword, so the triples are 2 x 1 x 1 x 4 = 8, and the lines of both
    // results in 2 forms are (4 + 8) x 2 = 24.
    EXPECT_EQ(e.pairs, 4u);
    EXPECT_EQ(e.triples, 8u);
    EXPECT_EQ(e.forms, 2u);
    EXPECT_EQ(e.lines, 24u);

    // An empty list makes both orders of a pair the same line, but not the triples built
    // from them: "a " and " a" with z give "a  z" and "z a".
    const std::string shapes[][3] = {
        {"[red]\r\nblue", "shoes\r\n\"boots\"", "cheap\r\n\r\nnew"},
        {"red\r\nblue  x", "", "cheap\r\n\r\nnew"},
        {"", "red\r\n blue", "z"},
        {"red\r\nblue", "\r\nshoes", ""},
        {"", "", "a\r\nb"},
    };
    for (const auto& lists : shapes) {
        for (int forms = 0; forms < 8; ++forms) {
            SCOPED_TRACE("forms " + std::to_string(forms) + ", lists " + lists[0] + " | " +
                         lists[1] + " | " + lists[2]);
            const bool b = forms & 1, p = forms & 2, x = forms & 4;
            const GenerationEstimate bound =
                combiner.Estimate(lists[0], lists[1], lists[2], b, p, x);
            std::string r1, r2;
            const std::uint64_t count =
                combiner.Generate(lists[0], lists[1], lists[2], &r1, &r2, b, p, x);
            // The bound for the count leaves the pairs out, because only Results 2 is counted; the
            // bytes below cover both texts.
            EXPECT_LE(count, bound.triples * bound.forms);
            EXPECT_LE(r1.size() + r2.size(), bound.bytes);
        }
    }
}

TEST(KeywordCombiner, EstimateSaturatesInsteadOfOverflowing) {
    // 2^21 lines per list: 4 x 2^63 triples cannot be counted in 64 bits.
    std::string huge;
    // One break fewer than the lines wanted, since the x after the last break is a line too. It
    // also makes the blank lines before it count, which they would not do at the end of the text.
    for (int i = 1; i < (1 << 21); ++i) huge += "\r\n";
    huge += "x";
    CKeywordCombiner combiner;
    const GenerationEstimate e = combiner.Estimate(huge, huge, huge, true, true, true);
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // 2 x 2^21 x 2^21, which still fits. The triples would be 2^65, so they and all that is worked
    // out from them must stop at the largest value and not wrap round to a small one. Only the
    // estimate is asked for; generating this is out of reach.
    EXPECT_EQ(e.pairs, std::uint64_t{1} << 43);
    EXPECT_EQ(e.triples, kMax);
    EXPECT_EQ(e.lines, kMax);
    EXPECT_EQ(e.bytes, kMax);
    EXPECT_EQ(e.peakMemory, kMax);
}

// The memory bound holds the generation's own copies of the lists and the fullest results.
TEST(KeywordCombiner, PeakMemoryCoversTheListsAndTheResults) {
    CKeywordCombiner combiner;
    const std::string shapes[][3] = {
        {"red\r\nblue", "shoes", "cheap"}, {"a\r\nb\r\nc", "", ""}, {"", "", ""}};
    for (const auto& lists : shapes) {
        const GenerationEstimate e =
            combiner.Estimate(lists[0], lists[1], lists[2], true, true, true);
        EXPECT_GE(e.peakMemory, lists[0].size() + lists[1].size() + lists[2].size() + e.bytes);
    }
    std::string bigger;
    for (int i = 0; i < 1000; ++i) bigger += "keyword" + std::to_string(i) + "\r\n";
    // The difference has to exceed the size of the list itself, which shows that the bound grows
    // with the copies of the lists and not only with the results.
    EXPECT_GT(combiner.Estimate(bigger, "", "", true, false, false).peakMemory,
              combiner.Estimate("x", "", "", true, false, false).peakMemory + bigger.size());
}

// A list typed with repeats does the work once, but progress still counts every line the
// estimate announced.
TEST(KeywordCombiner, RepeatedKeywordsChangeNothingButTheWork) {
    // 200 lines of only three different keywords: b, a and the blank one, with "b " trimmed to b.
    std::string repeated, once;
    for (int i = 0; i < 50; ++i) repeated += "b\r\na\r\n\r\nb \r\n";
    once = "b\r\na\r\n\r\nb \r\nb";
    CKeywordCombiner combiner;
    std::uint64_t lastDone = 0;
    // The handler stays set through all seven generations, and lastDone keeps the last report of
    // each.
    combiner.SetProgressHandler([&](std::uint64_t done, std::uint64_t) { lastDone = done; });
    for (int forms = 1; forms < 8; ++forms) {
        SCOPED_TRACE("forms " + std::to_string(forms));
        const bool b = forms & 1, p = forms & 2, x = forms & 4;
        // The short list has the same keywords in the same order of first appearance, so both
        // texts must match line for line.
        const Outcome want = Combine(once, "x\r\ny", once, b, p, x);
        std::string r1, r2;
        EXPECT_EQ(combiner.Generate(repeated, "x\r\nx\r\ny", repeated, &r1, &r2, b, p, x),
                  want.count);
        EXPECT_EQ(r1, want.results1);
        EXPECT_EQ(r2, want.results2);
        // The total is that of the list as typed. For one form it is 2 x 200 x 3 pairs and 4 x 200
        // x 3 x 200 triples, 481,200 lines, though few of them are ever built.
        EXPECT_EQ(lastDone, combiner.Estimate(repeated, "x\r\nx\r\ny", repeated, b, p, x).lines);
    }
}

TEST(KeywordCombiner, ProgressReachesTheTotal) {
    CKeywordCombiner combiner;
    std::uint64_t lastDone = 0, lastTotal = 0;
    int calls = 0;
    combiner.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
        // Each report is compared with the one before it, so progress may stand still but not go
        // back.
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
        ++calls;
    });
    std::string r1, r2;
    combiner.Generate("a\r\nb\r\nc", "d\r\ne", "f\r\ng", &r1, &r2, true, false, true);
    const GenerationEstimate e = combiner.Estimate("a\r\nb\r\nc", "d\r\ne", "f\r\ng", true, false, true);
    EXPECT_GT(calls, 1);
    // 3 x 2 x 2 = 12 pairs and 4 x 3 x 2 x 2 = 48 triples in 2 forms, 120 in all.
    EXPECT_EQ(lastTotal, e.lines);
    EXPECT_EQ(lastDone, e.lines);

    // Repeats are skipped and the work done is scaled to the total; rounding once left the
    // last report one short.
    const std::string l1 = " \r\n\r\n\ra\n";
    const std::string l2 = "b\ra\nb\r \r\n\r\n\r$\r\n\r\n\r2\n\r\n\r\n\x0e";
    // Without this the first report of the new run would be compared with the end of the last one
    // and fail the check in the handler.
    lastDone = 0;
    combiner.Generate(l1, l2, "", &r1, &r2, true, true, false);
    EXPECT_EQ(lastDone, combiner.Estimate(l1, l2, "", true, true, false).lines);
}

// Pairs alone used to be reported only once all were written, so a big pairs-only run showed
// nothing for seconds.
TEST(KeywordCombiner, ProgressMovesWhilePairsAreWritten) {
    std::string list1, list2;
    for (int i = 0; i < 300; ++i) list1 += "a" + std::to_string(i) + "\r\n";
    for (int i = 0; i < 300; ++i) list2 += "b" + std::to_string(i) + "\r\n";
    CKeywordCombiner combiner;
    std::vector<std::uint64_t> reports;
    combiner.SetProgressHandler(
        [&](std::uint64_t done, std::uint64_t) { reports.push_back(done); });
    std::string r1, r2;
    combiner.Generate(list1, list2, "", &r1, &r2, true, false, false);
    const GenerationEstimate e = combiner.Estimate(list1, list2, "", true, false, false);
    // At least three reports are needed, so one comes between the first and the last; it also
    // guards front() and back() below.
    ASSERT_GT(reports.size(), 2u);
    // 300 x 300 keywords in 2 orders are 180,000 pairs, so the first report has to come before
    // 90,000.
    EXPECT_LT(reports.front(), e.pairs / 2);
    EXPECT_EQ(reports.back(), e.lines);
}

}  // namespace
