#pragma once
// Keyword lists for the benchmark: realistic words, the same on every run and every machine.
//
// Every word is distinct across all three lists, so no line of the results is a duplicate
// and the de-duplication tables are as full as they can get: the hardest case for time and
// memory alike.

#include <cstddef>
#include <string>

enum class Letters {
    Ascii,     // a-z, one byte each
    Cyrillic,  // а-я, two bytes each in UTF-8
};

struct KeywordLists {
    std::string list1, list2, list3;  // line texts, every line ended by "\r\n"
};

// Words of 5 to 9 letters.
KeywordLists MakeKeywordLists(std::size_t n1, std::size_t n2, std::size_t n3,
                              Letters letters = Letters::Ascii);

// A list of lines lines that cycles through distinct different words: a list of repeats.
std::string MakeRepeatedList(std::size_t lines, std::size_t distinct);

// One word in count letter cases (cheapest, Cheapest, cHeapest, CHeapest, ...): distinct
// keywords that lowercasing makes one. count is at most 2 to the word's length.
std::string MakeLetterCases(const std::string& word, std::size_t count);
