#pragma once
// Keywords as the ad platforms compare them: in small letters, their words separated by
// single spaces. What a negative keyword blocks, and whether a line says a word twice, are
// decided on this form.
//
//   std::string out;
//   AppendComparable(out, "  Free\u00A0Plumber  QUOTE ");   // out == "free plumber quote"
//   RepeatsAWord("Emergency emergency plumber") == true

#include <string>
#include <string_view>

// Appends text with every character in small letters by the Unicode simple lower-case mapping
// (and Greek's final sigma ς as σ, so that ΟΔΟΣ and οδος compare the same),
// each run of white space (the White_Space property, so no-break and ideographic spaces too)
// as one ASCII space, and none at either end. Bytes that are not UTF-8 pass as they are.
void AppendComparable(std::string& out, std::string_view text);

// Calls fn(word) for each word of comparable text, in order: the pieces between its spaces.
template <typename Fn>
void ForEachComparableWord(std::string_view comparable, Fn&& fn) {
    while (!comparable.empty()) {
        const std::size_t space = comparable.find(' ');
        fn(comparable.substr(0, space));
        if (space == std::string_view::npos) break;
        comparable.remove_prefix(space + 1);
    }
}

// True when a word of line, split at white space and compared as AppendComparable writes it,
// comes twice: "emergency Emergency plumber" does, "plumber emergency" and "red, red" do not
// ("red," is a word of its own).
bool RepeatsAWord(std::string_view line);
// The same with the caller's buffer for the comparable line, for a caller asking line after
// line.
bool RepeatsAWord(std::string_view line, std::string& comparable);
