#pragma once
// Patterns: which ordered combinations of up to nine keyword lists a generation makes.
//
// A pattern is a sequence of distinct list numbers; "2 3" makes every keyword of list 2
// followed by every keyword of list 3, so a marketer who wants "modifier product place" but not
// "place modifier product" names exactly that order.
//
//   ParsePatterns("2 3, 1 2 3").patterns == {{2, 3}, {1, 2, 3}}
//   FormatPattern({{1, 2, 3}}) == "1 2 3"
//   CheckPatterns(patterns, 2) == "pattern 1 2 3 names list 3, but only 2 lists were given"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// At most this many lists are combined; a pattern names each at most once.
inline constexpr int kMaxKeywordLists = 9;

struct KeywordPattern {
    std::vector<int> lists;  // list numbers, 1 to kMaxKeywordLists, in the order written

    friend bool operator==(const KeywordPattern&, const KeywordPattern&) = default;
};

// Patterns read from text, or why the text is not patterns.
struct PatternParse {
    std::vector<KeywordPattern> patterns;
    std::string error;  // empty when the text was read
};

// Patterns separated by commas, each its list numbers separated by spaces: "2 3, 1 2 3".
// Each number is one digit from 1 to 9 standing on its own: "23" is refused rather than
// guessed to mean "2 3". An empty text or piece is refused too.
PatternParse ParsePatterns(std::string_view text);

// The list numbers separated by spaces, as ParsePatterns reads them.
std::string FormatPattern(const KeywordPattern& pattern);

// Why patterns cannot be combined from listCount lists, as one sentence without a final
// full stop; empty when they can. No patterns at all is no error: that is the fixed
// combination of lists 1 to 3.
std::string CheckPatterns(std::span<const KeywordPattern> patterns, std::size_t listCount);
