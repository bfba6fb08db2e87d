// The engine against the plain transcription of the described algorithms, on thousands of
// seeded random lists built from the things that make keyword lists awkward.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "keyword_combiner.h"
#include "line_list_tools.h"
#include "reference_model.h"

namespace {

// Pieces a list text is made of: markers, white space of every kind, line breaks alone and in
// runs, letter-case variants and multi-byte UTF-8 (Cyrillic, CJK, an emoji, an accent).
const char* const kPieces[] = {
    "shoes", "Shoes", "SHOES", "red", "a", "b", "\"", "[", "]", " ", "  ", "\t", "\v",
    "\f", "\r", "\n", "\r\n", "\r\n", "\r\n", "\r\n\r\n", "обувь", "鞋", "👟", "é", "\"x\"",
    "[x]", "\xe3\x80\x80" /* ideographic space: not white space here */};

std::string RandomList(std::mt19937& rng, int maxPieces) {
    std::uniform_int_distribution<int> count(0, maxPieces);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::string text;
    for (int i = count(rng); i > 0; --i) text += kPieces[pick(rng)];
    return text;
}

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

TEST(Differential, GenerateMatchesTheDescribedAlgorithm) {
    std::mt19937 rng(20261215);
    CKeywordCombiner combiner;
    for (int round = 0; round < 3000; ++round) {
        const std::string lists[3] = {RandomList(rng, 12), RandomList(rng, 10),
                                      RandomList(rng, 8)};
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
                return;
            }
        }
    }
}

TEST(Differential, WrapAndUniqueLinesMatchTheDescribedAlgorithm) {
    std::mt19937 rng(7);
    CLineListTools tools;
    for (int round = 0; round < 5000; ++round) {
        const std::string text = RandomList(rng, 30);
        ASSERT_EQ(tools.UniqueLines(text), reference::UniqueLines(text))
            << "text: " << Escaped(text);
        for (int mode = 0; mode <= 4; ++mode) {
            std::string mine = text, theirs = text;
            const std::string got = tools.Wrap(mine, static_cast<WrapMode>(mode));
            const std::string want = reference::Wrap(theirs, mode);
            ASSERT_EQ(got, want) << "mode " << mode << ", text: " << Escaped(text);
            ASSERT_EQ(mine, theirs) << "normalised text differs, mode " << mode;
        }
    }
}

// The keyword a line names its group after must be in the line: its text, less what making
// the line may take off its ends (white space and one marker at each end), must be a piece of
// the line. A tag out of step with its line fails this on such varied lists almost at once.
std::string_view Core(std::string_view keyword) {
    keyword = Trim(keyword);
    if (!keyword.empty() && (keyword.front() == '"' || keyword.front() == '['))
        keyword.remove_prefix(1);
    if (!keyword.empty() && (keyword.back() == '"' || keyword.back() == ']'))
        keyword.remove_suffix(1);
    return Trim(keyword);
}

TEST(Differential, SourcesNameAKeywordOfEveryLineAndChangeNoResult) {
    std::mt19937 rng(515);
    CKeywordCombiner combiner, plain;
    for (int round = 0; round < 400; ++round) {
        const std::string lists[3] = {RandomList(rng, 12), RandomList(rng, 10),
                                      RandomList(rng, 8)};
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
                    const std::vector<std::uint32_t>* const tags = result.second;
                    ASSERT_EQ(tags->size(), CountLineBreaks(*text)) << where();
                    std::size_t n = 0;
                    ForEachLine(*text, [&](std::string_view line) {
                        const std::uint32_t tag = (*tags)[n++];
                        if (tag == ResultSources::kNoSource) {
                            EXPECT_TRUE(list == 3 && text == &got1) << where();
                            return;
                        }
                        ASSERT_LT(tag, combiner.List(list).Size()) << where();
                        const std::string_view core = Core(combiner.List(list)[tag]);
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
