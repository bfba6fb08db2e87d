#pragma once
// How the keywords of one combination become its line: what stands between them, and what
// every written line may be made uniform in before its repeats are dropped.
//
//   Text line;
//   AppendKeyword(line, "Cheap", Joiner::Space);     // "Cheap"
//   AppendKeyword(line, "", Joiner::Space);          // an empty keyword adds nothing
//   AppendKeyword(line, "LONDON  Eye", Joiner::Space);  // "Cheap LONDON  Eye"
//   NormaliseLine(line, {.lowercase = true, .squeezeSpaces = true}, out);  // "cheap london eye"

#include <cstdint>
#include <optional>
#include <string_view>

#include "text.h"

// What stands between two keywords of a line. Chinese, Japanese and Thai keywords are
// written without spaces, so their combinations want none.
enum class Joiner { Space, None };

struct LineStyle {
    Joiner joiner = Joiner::Space;
    // Every character by the Unicode simple lower-case mapping, so lines that differ only in
    // letter case become repeats.
    bool lowercase = false;
    // Each run of white space inside a line becomes one space, and white space at its ends
    // goes; white space is every character Unicode gives the White_Space property (the no-break
    // and ideographic spaces among them), not only ASCII's.
    bool squeezeSpaces = false;
    // A line in which a word comes twice, compared in small letters (RepeatsAWord), is left
    // out: "emergency Emergency plumber".
    bool noRepeatedWords = false;

    bool Normalises() const noexcept { return lowercase || squeezeSpaces; }
    friend bool operator==(const LineStyle&, const LineStyle&) = default;
};

// " " or "".
std::string_view JoinerText(Joiner joiner) noexcept;
// "space" or "none", as the command line names them.
std::string_view JoinerName(Joiner joiner) noexcept;
// A name JoinerName gives, in any letter case; nullopt for anything else.
std::optional<Joiner> ParseJoiner(std::string_view name) noexcept;

// Appends keyword to line, behind the joiner unless line is still empty. An empty keyword
// adds nothing at all, so a blank line in a list never doubles a space.
void AppendKeyword(Text& line, std::string_view keyword, Joiner joiner);

// out becomes line as style makes it uniform; the joiner plays no part. Bytes that are not
// UTF-8 pass through unchanged, and with nothing asked of style so does every byte.
//   NormaliseLine("red\u00A0\u00A0shoes\u3000", {.squeezeSpaces = true}, out);  // "red shoes"
void NormaliseLine(std::string_view line, const LineStyle& style, Text& out);

// At most how many bytes lowercasing can add to the keywords of text altogether, however they
// are joined: a few capitals have a longer small letter (Ⱥ, 2 bytes, becomes ⱥ, 3 bytes).
// Bytes that are not UTF-8 count one each, since joined without a space they may complete a
// character with the next keyword's bytes.
std::uint64_t LowercaseGrowthBound(std::string_view text) noexcept;
