// The engine against the plain transcription of the described algorithms, on thousands of
// seeded random lists built from the things that make keyword lists awkward.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include "keyword_combiner.h"
#include "line_list_tools.h"
#include "pattern_combiner.h"
#include "reference_model.h"

namespace {

// Pieces a list text is made of: markers, white space of every kind, line breaks alone and in
// runs, letter-case variants and multi-byte UTF-8 (Cyrillic, CJK, an emoji, an accent).
const char* const kPieces[] = {
    "shoes", "Shoes", "SHOES", "red", "a", "b", "\"", "[", "]", " ", "  ", "\t", "\v",
    "\f", "\r", "\n", "\r\n", "\r\n", "\r\n", "\r\n\r\n", "обувь", "鞋", "👟", "é", "\"x\"",
    "[x]", "\xe3\x80\x80" /* ideographic space: white space only when squeezing */};

// The pieces above and what lowercasing, squeezing and joining without a space meet: capitals
// beyond ASCII, one whose small letter is longer, the two halves of such a character, which
// joined without a space make it whole, and white space beyond ASCII (no-break, ideographic,
// NEL) and a half of one.
const char* const kStylePieces[] = {
    "shoes", "Shoes", "SHOES", "a", "A", "\"", "[", "]", " ", "  ", "\t", "\r\n", "\r\n",
    "\r\n\r\n", "обувь", "ОБУВЬ", "鞋", "İ", "Ⱥ", "ⱥ", "\xC8", "\xBA", "\xe3\x80\x80",
    "\xC2\xA0", "\xC2\x85", "\xC2"};

// The same without a marker that can end up at either end of a line: markers stand only
// inside pieces that begin and end with a letter. On such lists taking match syntax off
// each keyword changes nothing.
const char* const kUnmarkedPieces[] = {
    "shoes", "Shoes", "red", "a", "b", " ", "  ", "\t", "\v", "\r", "\n", "\r\n", "\r\n",
    "\r\n\r\n", "обувь", "鞋", "é", "a\"b", "x[y]z", "5\" shoes", "İ", "Ⱥ", "\xe3\x80\x80"};

// N is deduced from the array, so each table brings its own length. Pieces are drawn with
// replacement and joined with nothing between them, so "\r" then "\n" makes a CR LF, and "\xC8"
// then "\xBA" makes one whole character. A piece listed twice in a table comes up twice as often.
template <std::size_t N>
std::string RandomText(std::mt19937& rng, int maxPieces, const char* const (&pieces)[N]) {
    // Both ends of the range are included: a count of 0 gives an empty list, and N - 1 is the last
    // valid index.
    std::uniform_int_distribution<int> count(0, maxPieces);
    std::uniform_int_distribution<std::size_t> pick(0, N - 1);
    std::string text;
    for (int i = count(rng); i > 0; --i) text += pieces[pick(rng)];
    return text;
}

std::string RandomList(std::mt19937& rng, int maxPieces) {
    return RandomText(rng, maxPieces, kPieces);
}

// One draw covers all 16 styles evenly. The values fill LineStyle by position, so their order here
// must follow its members. For example, 5 (binary 0101) gives Joiner::None, then false, true,
// false.
LineStyle RandomStyle(std::mt19937& rng) {
    const unsigned bits = std::uniform_int_distribution<unsigned>(0, 15)(rng);
    return {bits & 1 ? Joiner::None : Joiner::Space, (bits & 2) != 0, (bits & 4) != 0,
            (bits & 8) != 0};
}

// The reference takes the joiner as a flag, true for a space. The other three flags pass through
// in the same order.
reference::Style ReferenceStyle(const LineStyle& style) {
    return {style.joiner == Joiner::Space, style.lowercase, style.squeezeSpaces,
            style.noRepeatedWords};
}

std::string StyleName(const LineStyle& style) {
    return std::string(JoinerName(style.joiner)) + (style.lowercase ? ", lowercase" : "") +
           (style.squeezeSpaces ? ", squeezed" : "") +
           (style.noRepeatedWords ? ", no repeated words" : "");
}

// The loop variable is unsigned so that UTF-8 bytes from 0x80 up pass through unchanged; as
// negative values they would fall under the 0x20 test. Other control bytes print as hex without a
// leading zero, so "\v" shows as \xb.
std::string Escaped(const std::string& s) {
    std::ostringstream out;
    for (unsigned char c : s) {
        if (c == '\r') out << "\\r";
        else if (c == '\n') out << "\\n";
        else if (c == '\t') out << "\\t";
        else if (c < 0x20) out << "\\x" << std::hex << int{c} << std::dec;
        else out << c;
    }
    return out.str();
}

// The seed is fixed, so with the same standard library a failing round comes up again. One
// combiner serves all the rounds, so anything an earlier call leaves behind in it that alters a
// later result shows as a mismatch.
TEST(Differential, GenerateMatchesTheDescribedAlgorithm) {
    std::mt19937 rng(20261215);
    CKeywordCombiner combiner;
    for (int round = 0; round < 3000; ++round) {
        // A braced list is evaluated left to right, so the three draws come in a set order. As
        // plain function arguments they could be drawn in another order, and the same seed would
        // give other lists.
        const std::string lists[3] = {RandomList(rng, 12), RandomList(rng, 10),
                                      RandomList(rng, 8)};
        // Each bit of the number switches one form: 5 (binary 101) asks for broad and exact
        // without phrase, and 0 asks for no form at all.
        for (int forms = 0; forms < 8; ++forms) {
            const bool broad = forms & 1, phrase = forms & 2, exact = forms & 4;
            std::string want1, want2, got1, got2;
            const int wantCount = reference::Generate(lists[0], lists[1], lists[2], &want1,
                                                      &want2, broad, phrase, exact);
            const std::uint64_t gotCount = combiner.Generate(lists[0], lists[1], lists[2],
                                                             &got1, &got2, broad, phrase, exact);
            if (got1 != want1 || got2 != want2 || gotCount != std::uint64_t(wantCount)) {
                ADD_FAILURE() << "round " << round << ", broad " << broad << " phrase " << phrase
                              << " exact " << exact << "\n list1: " << Escaped(lists[0])
                              << "\n list2: " << Escaped(lists[1])
                              << "\n list3: " << Escaped(lists[2])
                              << "\n results1 want: " << Escaped(want1)
                              << "\n results1 got:  " << Escaped(got1)
                              << "\n results2 want: " << Escaped(want2)
                              << "\n results2 got:  " << Escaped(got2) << "\n count want "
                              << wantCount << " got " << gotCount;
                // ADD_FAILURE records the mismatch but does not stop the test. The return keeps
                // one difference from being reported again through the remaining rounds.
                return;
            }
        }
    }
}

// The mend of match syntax leaves every list without it as it was: byte for byte the
// results of the algorithm as described, in every style and choice of forms.
TEST(Differential, ListsWithoutMatchSyntaxGiveTheDescribedResultsByteForByte) {
    std::mt19937 rng(271828);
    // Counts calls, not rounds: one round can add up to 8, one for each choice of forms.
    int withLines = 0;
    for (int round = 0; round < 2000; ++round) {
        const std::string lists[3] = {RandomText(rng, 10, kUnmarkedPieces),
                                      RandomText(rng, 8, kUnmarkedPieces),
                                      RandomText(rng, 6, kUnmarkedPieces)};
        // Drawn after the lists from the same generator, so moving this line changes the lists of
        // every later round.
        const LineStyle style = RandomStyle(rng);
        CKeywordCombiner combiner;
        // The options are set once, before the eight calls, and must hold for all of them. The
        // second value, true, keeps Results 1 on, since both results are compared below.
        combiner.SetOptions({style, true});
        for (int forms = 0; forms < 8; ++forms) {
            const bool broad = forms & 1, phrase = forms & 2, exact = forms & 4;
            std::string want1, want2, got1, got2;
            // This is a different reference function from the one the other tests of the fixed
            // combination use. The two need not agree on lists with match syntax, so this test
            // must draw only from kUnmarkedPieces.
            const int wantCount = reference::GenerateAsDescribed(
                lists[0], lists[1], lists[2], &want1, &want2, broad, phrase, exact,
                ReferenceStyle(style));
            const std::uint64_t gotCount =
                combiner.Generate(lists[0], lists[1], lists[2], &got1, &got2, broad, phrase, exact);
            withLines += wantCount > 0;
            ASSERT_TRUE(got1 == want1 && got2 == want2 && gotCount == std::uint64_t(wantCount))
                << "round " << round << ", forms " << forms << ", " << StyleName(style)
                << "\n list1: " << Escaped(lists[0]) << "\n list2: " << Escaped(lists[1])
                << "\n list3: " << Escaped(lists[2]) << "\n results2 want: " << Escaped(want2)
                << "\n results2 got:  " << Escaped(got2);
        }
    }
    // Empty results on both sides compare equal, so a run of blank lists would prove nothing. More
    // than 2000 of the 16000 calls have to produce lines.
    EXPECT_GT(withLines, 2000);
}

// UniqueLines is checked once for each text and Wrap in all five modes. One tools object is shared
// throughout, so a result that depended on an earlier call would show up.
TEST(Differential, WrapAndUniqueLinesMatchTheDescribedAlgorithm) {
    std::mt19937 rng(7);
    CLineListTools tools;
    for (int round = 0; round < 5000; ++round) {
        const std::string text = RandomList(rng, 30);
        ASSERT_EQ(tools.UniqueLines(text), reference::UniqueLines(text))
            << "text: " << Escaped(text);
        // The same number goes to the reference as it is and to the tools as a WrapMode, so the
        // enumerator values must keep the numbering 0 to 4 that the reference uses.
        for (int mode = 0; mode <= 4; ++mode) {
            // Wrap rewrites the text it is given. Each side gets a fresh copy for every mode, so
            // one mode never starts from the text another has already normalised, and the two
            // rewritten copies can be compared as well.
            std::string mine = text, theirs = text;
            const std::string got = tools.Wrap(mine, static_cast<WrapMode>(mode));
            const std::string want = reference::Wrap(theirs, mode);
            ASSERT_EQ(got, want) << "mode " << mode << ", text: " << Escaped(text);
            ASSERT_EQ(mine, theirs) << "normalised text differs, mode " << mode;
        }
    }
}

TEST(Differential, EveryStyleOfTheFixedCombinationMatchesTheDescribedAlgorithm) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 1500; ++round) {
        const std::string lists[3] = {RandomText(rng, 10, kStylePieces),
                                      RandomText(rng, 8, kStylePieces),
                                      RandomText(rng, 6, kStylePieces)};
        const LineStyle style = RandomStyle(rng);
        // Even rounds ask for Results 1 and odd rounds do not, so both settings meet many random
        // styles.
        const bool withResults1 = round % 2 == 0;
        CKeywordCombiner combiner;
        combiner.SetOptions({style, withResults1});
        for (int forms = 0; forms < 8; ++forms) {
            const bool broad = forms & 1, phrase = forms & 2, exact = forms & 4;
            std::string want1, want2, got1, got2;
            const int wantCount = reference::Generate(lists[0], lists[1], lists[2], &want1,
                                                      &want2, broad, phrase, exact,
                                                      ReferenceStyle(style));
            const std::uint64_t gotCount = combiner.Generate(lists[0], lists[1], lists[2],
                                                             &got1, &got2, broad, phrase, exact);
            // Asked of the same combiner with the same options, lists and forms as the call above,
            // so the bound speaks of exactly that result.
            const GenerationEstimate bound =
                combiner.Estimate(lists[0], lists[1], lists[2], broad, phrase, exact);
            // With Results 1 off, got1 must stay empty while Results 2 and the count still match
            // the reference in full. The estimate is an upper bound on the bytes of both results
            // together; it may be too high but never too low.
            if (got1 != (withResults1 ? want1 : "") || got2 != want2 ||
                gotCount != std::uint64_t(wantCount) ||
                got1.size() + got2.size() > bound.bytes) {
                ADD_FAILURE() << "round " << round << ", forms " << forms << ", "
                              << StyleName(style) << (withResults1 ? "" : ", no Results 1")
                              << "\n list1: " << Escaped(lists[0])
                              << "\n list2: " << Escaped(lists[1])
                              << "\n list3: " << Escaped(lists[2])
                              << "\n results1 want: " << Escaped(want1)
                              << "\n results1 got:  " << Escaped(got1)
                              << "\n results2 want: " << Escaped(want2)
                              << "\n results2 got:  " << Escaped(got2) << "\n bytes bound "
                              << bound.bytes;
                return;
            }
        }
    }
}

// Random patterns over up to five random lists, in every style and choice of forms, with the
// ad groups from a random list: the lines, the count, what each pattern added and each line's
// keyword of the ad-group list.
TEST(Differential, PatternsMatchTheDescribedAlgorithm) {
    std::mt19937 rng(9);
    // The style travels in each request, so this combiner is shared by all rounds without any
    // options being set.
    CPatternCombiner combiner;
    int rounds = 0, withLines = 0, withRepeats = 0;
    for (int round = 0; round < 3000; ++round) {
        const int listCount = std::uniform_int_distribution<int>(1, 5)(rng);
        std::vector<std::string> lists;
        for (int i = 0; i < listCount; ++i) lists.push_back(RandomText(rng, 7, kStylePieces));
        std::vector<KeywordPattern> patterns(std::uniform_int_distribution<std::size_t>(1, 4)(rng));
        for (KeywordPattern& pattern : patterns) {
            // List numbers start at 1. Shuffling them all and keeping the first few gives a
            // pattern without a repeated list: with five lists, 4 1 5 2 3 cut to two becomes 4 1.
            // Different patterns may still overlap or be equal, which is one way to get repeated
            // lines.
            std::vector<int> order(static_cast<std::size_t>(listCount));
            for (int i = 0; i < listCount; ++i) order[static_cast<std::size_t>(i)] = i + 1;
            std::shuffle(order.begin(), order.end(), rng);
            // The upper limit is the smaller of 3 and the number of lists. A larger size would
            // make resize pad the pattern with zeros, which are not list numbers here.
            order.resize(std::uniform_int_distribution<std::size_t>(
                1, std::min<std::size_t>(3, order.size()))(rng));
            pattern.lists = order;
        }
        std::vector<std::vector<int>> numbers;
        for (const KeywordPattern& pattern : patterns) numbers.push_back(pattern.lists);
        const LineStyle style = RandomStyle(rng);
        // 0 asks for no ad groups. Any other number names a list that some patterns may not use,
        // so lines without a source occur too.
        const int adGroupList = std::uniform_int_distribution<int>(0, listCount)(rng);
        const unsigned forms = std::uniform_int_distribution<unsigned>(0, 7)(rng);
        const PatternRequest request{{lists.begin(), lists.end()}, patterns,
                                     MatchForms::FromBits(forms), style, adGroupList};
        const PatternEstimate bound = combiner.Estimate(request);
        const PatternResults got = combiner.Generate(request);
        ++rounds;
        withLines += got.count > 0;
        // A count below the line bound is taken as the sign that repeated lines were dropped.
        withRepeats += got.count > 0 && got.count < bound.lines;
        const reference::PatternOutcome want = reference::GeneratePatterns(
            lists, numbers, forms & 1, forms & 2, forms & 4, ReferenceStyle(style), adGroupList);
        // Called only in the streamed part of the assertions, which GoogleTest evaluates on
        // failure, so passing rounds do not pay for building this text.
        const auto where = [&] {
            std::string text = "round " + std::to_string(round) + ", forms " +
                               std::to_string(forms) + ", " + StyleName(style) +
                               ", ad groups from " + std::to_string(adGroupList) + ", patterns";
            for (const KeywordPattern& pattern : patterns) text += " [" + FormatPattern(pattern) + "]";
            for (const std::string& list : lists) text += "\n list: " + Escaped(list);
            return text + "\n want: " + Escaped(want.lines) + "\n got:  " + Escaped(got.lines);
        };
        ASSERT_EQ(got.lines, want.lines) << where();
        ASSERT_EQ(got.count, std::uint64_t(want.count)) << where();
        // The reference counts are converted element by element so that both sides are vectors of
        // the same type.
        ASSERT_EQ(got.perPattern,
                  std::vector<std::uint64_t>(want.perPattern.begin(), want.perPattern.end()))
            << where();
        ASSERT_LE(got.lines.size(), bound.bytes) << where();
        ASSERT_LE(got.count, bound.lines) << where();
        // The sizes must agree before the loop, which uses one index for both sides. Without an
        // ad-group list there must be no sources at all.
        ASSERT_EQ(got.sources.size(), adGroupList == 0 ? 0 : want.sources.size()) << where();
        for (std::size_t n = 0; n < got.sources.size(); ++n) {
            // kNoSource is tested first because it is not an index into the list. Keywords are
            // compared by text, as the reference gives text and not positions. No piece contains a
            // parenthesis, so "(none)" cannot be mistaken for a keyword.
            const std::string_view source = got.sources[n] == ResultSources::kNoSource
                                                ? std::string_view("(none)")
                                                : combiner.List(adGroupList)[got.sources[n]];
            ASSERT_EQ(source, want.hasSource[n] ? want.sources[n] : "(none)")
                << where() << "\n line " << n;
        }
    }
    // Random lists are often blank; enough rounds must still make lines, and drop some.
    EXPECT_GT(withLines, rounds / 3);
    // With all 3000 rounds run, more than 1000 must make lines and more than 300 must come out
    // below the line bound.
    EXPECT_GT(withRepeats, rounds / 10);
}

// The keyword a line names its group after must be in the line: its text, less what making
// the line may take off its ends (white space and one marker at each end), must be a piece of
// the line. A source out of step with its line fails this on such varied lists almost at once.
std::string_view Core(std::string_view keyword) {
    // White space goes first so that a marker behind it becomes the first or last character. The
    // markers need not pair up, and only one is taken at each end: [[a]] becomes [a].
    keyword = Trim(keyword);
    if (!keyword.empty() && (keyword.front() == '"' || keyword.front() == '['))
        keyword.remove_prefix(1);
    // Emptiness is checked again because the step above may have taken the only character: for a
    // lone quote, back() would otherwise be called on an empty view.
    if (!keyword.empty() && (keyword.back() == '"' || keyword.back() == ']'))
        keyword.remove_suffix(1);
    return Trim(keyword);
}

// The plain combiner runs the overload without sources and the other one the overload with them.
// Equal results from the two show that asking for sources leaves the lines and the count alone.
TEST(Differential, SourcesNameAKeywordOfEveryLineAndChangeNoResult) {
    std::mt19937 rng(515);
    CKeywordCombiner combiner, plain;
    for (int round = 0; round < 400; ++round) {
        const std::string lists[3] = {RandomList(rng, 12), RandomList(rng, 10),
                                      RandomList(rng, 8)};
        // Starts at 1, so at least one form is always asked for.
        for (int forms = 1; forms < 8; ++forms) {
            std::string want1, want2;
            const std::uint64_t wantCount = plain.Generate(
                lists[0], lists[1], lists[2], &want1, &want2, forms & 1, forms & 2, forms & 4);
            for (int list = 1; list <= 3; ++list) {
                std::string got1, got2;
                ResultSources sources;
                const std::uint64_t count =
                    combiner.Generate(lists[0], lists[1], lists[2], &got1, &got2,
                                      MatchForms::FromBits(static_cast<unsigned>(forms)), list,
                                      &sources);
                const auto where = [&] {
                    return "round " + std::to_string(round) + ", forms " +
                           std::to_string(forms) + ", list " + std::to_string(list) +
                           "\n list1: " + Escaped(lists[0]) + "\n list2: " + Escaped(lists[1]) +
                           "\n list3: " + Escaped(lists[2]);
                };
                ASSERT_TRUE(got1 == want1 && got2 == want2 && count == wantCount) << where();
                const std::pair<const std::string*, const std::vector<std::uint32_t>*> results[] =
                    {{&got1, &sources.results1}, {&got2, &sources.results2}};
                for (const auto& result : results) {
                    const std::string* const text = result.first;
                    const std::vector<std::uint32_t>* const lineSources = result.second;
                    // There must be one source for each line. This also keeps the index in the
                    // loop below within the vector.
                    ASSERT_EQ(lineSources->size(), CountLineBreaks(*text)) << where();
                    std::size_t n = 0;
                    ForEachLine(*text, [&](std::string_view line) {
                        // The index moves on before any return from the lambda, so a line without
                        // a source does not shift the sources of the lines after it.
                        const std::uint32_t source = (*lineSources)[n++];
                        if (source == ResultSources::kNoSource) {
                            // The one permitted case is Results 1 when the groups come from list
                            // 3. Every line of Results 2 must name a keyword, whichever list is
                            // chosen.
                            EXPECT_TRUE(list == 3 && text == &got1) << where();
                            return;
                        }
                        // Guards the lookup on the next line. A failed ASSERT here leaves only the
                        // lambda, so the remaining lines are still visited.
                        ASSERT_LT(source, combiner.List(list).Size()) << where();
                        const std::string_view core = Core(combiner.List(list)[source]);
                        // An empty core is found in any line, so such a keyword passes. The search
                        // is for exact bytes, which suits this test because it sets no lowercasing
                        // or squeezing that could alter the keyword within the line.
                        EXPECT_NE(line.find(core), std::string_view::npos)
                            << where() << "\n line " << Escaped(std::string(line))
                            << " named after " << Escaped(std::string(core));
                    });
                }
            }
        }
    }
}

}  // namespace
