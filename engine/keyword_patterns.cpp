#include "keyword_patterns.h"

#include <algorithm>

#include "text.h"

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Reads one pattern: list numbers separated by white space.
std::optional<KeywordPattern> ParsePattern(std::string_view text, std::string& error) {
    KeywordPattern pattern;
    text = Trim(text);
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && !IsSpace(text[end])) ++end;
        const std::string_view number = text.substr(0, end);
        if (number.size() != 1 || number[0] < '1' || number[0] > '9') {
            error = "a pattern is list numbers from 1 to 9 separated by spaces, such as "
                    "\"2 3\"; " + Quoted(number) + " is not a list number";
            return std::nullopt;
        }
        pattern.lists.push_back(number[0] - '0');
        text = TrimLeft(text.substr(end));
    }
    if (pattern.lists.empty()) {
        error = "a pattern names at least one list, such as \"2 3\"";
        return std::nullopt;
    }
    return pattern;
}

}  // namespace

PatternParse ParsePatterns(std::string_view text) {
    PatternParse parse;
    for (;;) {
        const std::size_t comma = text.find(',');
        std::optional<KeywordPattern> pattern = ParsePattern(text.substr(0, comma), parse.error);
        if (!pattern) {
            parse.patterns.clear();
            return parse;
        }
        parse.patterns.push_back(std::move(*pattern));
        if (comma == std::string_view::npos) return parse;
        text.remove_prefix(comma + 1);
    }
}

std::string FormatPattern(const KeywordPattern& pattern) {
    std::string text;
    for (const int list : pattern.lists) {
        if (!text.empty()) text += ' ';
        text += std::to_string(list);
    }
    return text;
}

std::string CheckPatterns(std::span<const KeywordPattern> patterns, std::size_t listCount) {
    if (listCount > kMaxKeywordLists)
        return "at most " + std::to_string(kMaxKeywordLists) + " keyword lists can be combined; " +
               std::to_string(listCount) + " were given";
    for (const KeywordPattern& pattern : patterns) {
        const std::string name = "pattern " + FormatPattern(pattern);
        if (pattern.lists.empty()) return "a pattern names at least one list";
        for (std::size_t i = 0; i < pattern.lists.size(); ++i) {
            const int list = pattern.lists[i];
            if (list < 1 || list > kMaxKeywordLists)
                return name + " names list " + std::to_string(list) + "; lists are numbered 1 to " +
                       std::to_string(kMaxKeywordLists);
            if (static_cast<std::size_t>(list) > listCount)
                return name + " names list " + std::to_string(list) + ", but only " +
                       std::to_string(listCount) + (listCount == 1 ? " list was" : " lists were") +
                       " given";
            if (std::find(pattern.lists.begin(), pattern.lists.begin() + static_cast<std::ptrdiff_t>(i),
                          list) != pattern.lists.begin() + static_cast<std::ptrdiff_t>(i))
                return name + " names list " + std::to_string(list) +
                       " twice; a pattern takes each list at most once";
        }
    }
    return {};
}
