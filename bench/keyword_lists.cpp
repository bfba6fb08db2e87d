/*
 * Builds word lists from a fixed-seed engine, and two variations on them. One engine and one set
 * of used words serve all three lists, so a word drawn for one cannot return in another. Repeated
 * lists cycle through words from the same generator, while letter cases need no randomness.
 */
#include "keyword_lists.h"

#include <cstdint>
#include <random>
#include <unordered_set>

#include "utf8.h"

namespace {

// A fixed seed, and only the engine's raw output: std::mt19937_64's sequence is fixed by the
// C++ standard, whereas the standard distributions may differ between library vendors.
constexpr std::uint64_t kSeed = 20261215;

std::string RandomWord(std::mt19937_64& rng, Letters letters) {
    const auto length = 5 + rng() % 5;
    std::string word;
    for (std::uint64_t i = 0; i < length; ++i) {
        // 32 letters from U+0430 end at U+044F, so ё is left out.
        if (letters == Letters::Ascii)
            AppendUtf8(word, static_cast<char32_t>(U'a' + rng() % 26));
        else
            AppendUtf8(word, static_cast<char32_t>(U'\u0430' + rng() % 32));
    }
    return word;
}

}  // namespace

KeywordLists MakeKeywordLists(std::size_t n1, std::size_t n2, std::size_t n3, Letters letters) {
    std::mt19937_64 rng(kSeed);
    std::unordered_set<std::string> used;
    auto fill = [&](std::size_t count) {
        std::string text;
        while (count > 0) {
            std::string word = RandomWord(rng, letters);
            // A repeat leaves count as it is, so the list still gets its full number of lines.
            if (!used.insert(word).second) continue;
            text += word;
            text += "\r\n";
            --count;
        }
        return text;
    };
    KeywordLists lists;
    // The order matters: changing n1 also changes the words of the later lists.
    lists.list1 = fill(n1);
    lists.list2 = fill(n2);
    lists.list3 = fill(n3);
    return lists;
}

std::string MakeLetterCases(const std::string& word, std::size_t count) {
    std::string text;
    for (std::size_t variant = 0; variant < count; ++variant) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            // Bit i of variant raises letter i: variant 3 turns cheapest into CHeapest.
            const bool upper = (variant >> i & 1) != 0 && word[i] >= 'a' && word[i] <= 'z';
            text += upper ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
        }
        text += "\r\n";
    }
    return text;
}

std::string MakeRepeatedList(std::size_t lines, std::size_t distinct) {
    const std::string words = MakeKeywordLists(distinct, 0, 0).list1;
    std::string text;
    std::size_t start = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t end = words.find("\r\n", start) + 2;
        text.append(words, start, end - start);
        // Past the last word, start over at the first.
        start = end == words.size() ? 0 : end;
    }
    return text;
}
