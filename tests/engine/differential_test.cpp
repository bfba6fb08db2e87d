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

}  // namespace
