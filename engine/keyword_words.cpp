#include "keyword_words.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text.h"
#include "unicode_tables.h"
#include "utf8.h"

void AppendComparable(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    bool spaceDue = false;
    const auto beforeCharacter = [&] {
        if (spaceDue && out.size() > start) out.push_back(' ');
        spaceDue = false;
    };
    const auto isPlainAscii = [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && !IsSpace(c);
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (IsSpace(static_cast<char>(c))) {
                spaceDue = true;
                ++i;
                continue;
            }
            // A run of ASCII is copied at once, its capitals made small in place.
            beforeCharacter();
            std::size_t end = i + 1;
            while (end < text.size() && isPlainAscii(text[end])) ++end;
            const std::size_t at = out.size();
            out.append(text.substr(i, end - i));
            for (std::size_t k = at; k < out.size(); ++k)
                if (out[k] >= 'A' && out[k] <= 'Z') out[k] = static_cast<char>(out[k] + 32);
            i = end;
            continue;
        }
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text.substr(i), cp);
        if (length == 0) {
            beforeCharacter();
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (IsWhiteSpace(cp)) {
            spaceDue = true;
        } else {
            beforeCharacter();
            // Greek's final sigma is its sigma at a word's end: ΟΔΟΣ lower-cased in context,
            // as the platforms do, is οδος, which the simple mapping would make οδοσ.
            const char32_t lower = cp == U'\u03C2' ? U'\u03C3' : SimpleLowercase(cp);
            if (lower != cp)
                AppendUtf8(out, lower);
            else
                out.append(text.substr(i, length));
        }
        i += length;
    }
}

bool RepeatsAWord(std::string_view line, std::string& comparable) {
    // Lines hold a few words: compared pairwise on the stack, sorted only when long.
    comparable.clear();
    AppendComparable(comparable, line);
    std::array<std::string_view, 16> few;
    std::size_t count = 0;
    std::vector<std::string_view> many;
    bool repeated = false;
    ForEachComparableWord(comparable, [&](std::string_view word) {
        if (repeated) return;
        if (count < few.size()) {
            repeated = std::find(few.begin(), few.begin() + count, word) != few.begin() + count;
            few[count++] = word;
        } else {
            many.push_back(word);
        }
    });
    if (repeated || many.empty()) return repeated;
    many.insert(many.end(), few.begin(), few.end());
    std::sort(many.begin(), many.end());
    return std::adjacent_find(many.begin(), many.end()) != many.end();
}

bool RepeatsAWord(std::string_view line) {
    std::string comparable;
    return RepeatsAWord(line, comparable);
}
