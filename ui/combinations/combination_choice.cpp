/*
 * Builds the keyword patterns the window's three lists can form and carries a chosen set to text
 * and back. Every pattern here holds list numbers counted from 1. ReadWindowPatterns takes the
 * text FormatPatterns writes, and is stricter than the parser: list checks and a search for
 * repeats follow the parse.
 */
#include "combinations/combination_choice.h"

#include <algorithm>

std::vector<KeywordPattern> WindowPatterns() {
    std::vector<KeywordPattern> patterns;
    for (std::size_t length = kWindowLists; length > 0; --length) {
        // Must start sorted: next_permutation returns false once it wraps round to sorted order,
        // so only this start visits all six orderings.
        std::vector<int> lists = {1, 2, 3};
        // Each ordering of all three, its first `length` lists taken once per distinct prefix.
        do {
            KeywordPattern pattern{{lists.begin(), lists.begin() + static_cast<std::ptrdiff_t>(length)}};
            // At length 1, orderings 1 2 3 and 1 3 2 both give 1, so the second is dropped.
            if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
                patterns.push_back(std::move(pattern));
        } while (std::next_permutation(lists.begin(), lists.end()));
    }
    return patterns;
}

std::vector<KeywordPattern> ProductPatterns(int productList) {
    std::vector<int> others;
    for (int list = 1; list <= static_cast<int>(kWindowLists); ++list)
        if (list != productList) others.push_back(list);
    const int before = others.at(0), after = others.at(1);
    return {{{productList}},
            {{before, productList}},
            {{productList, after}},
            {{before, productList, after}}};
}

std::string FormatPatterns(const std::vector<KeywordPattern>& patterns) {
    std::string text;
    for (const KeywordPattern& pattern : patterns) {
        if (!text.empty()) text += ", ";
        text += FormatPattern(pattern);
    }
    return text;
}

std::optional<std::vector<KeywordPattern>> ReadWindowPatterns(std::string_view text) {
    PatternParse parse = ParsePatterns(text);
    if (!parse.error.empty() || !CheckPatterns(parse.patterns, kWindowLists).empty())
        return std::nullopt;
    // The dialog offers each pattern once, so a repeat can only come from a changed file.
    for (auto it = parse.patterns.begin(); it != parse.patterns.end(); ++it)
        if (std::find(parse.patterns.begin(), it, *it) != it) return std::nullopt;
    // A member of a local is not moved implicitly on return; without the move the vector would be
    // copied.
    return std::move(parse.patterns);
}
