#pragma once
// The Unicode classes the keyword rules need, the lower-case mapping and white space the
// results can be made uniform by, and the title-case mapping ad-group names can be written
// in, from tables generated out of the Unicode Character Database
// (scripts/gen_unicode_tables.py), so Linux and Windows builds classify and lower every code
// point alike, whatever the platform's own library or locale knows.

#include <string_view>

enum class CharClass : unsigned char {
    Other,
    Letter,  // general categories Lu, Ll, Lt, Lm, Lo
    Digit,   // Nd
    Mark,    // Mn, Mc, Me: the combining marks that belong to a letter or digit
};

// Other for every code point outside the three classes, unassigned ones and values beyond
// U+10FFFF included.
CharClass ClassifyCodePoint(char32_t cp) noexcept;

// The simple lower-case mapping of cp: one code point to one, the same in every locale
// (İ U+0130 gives i, and no letter becomes two). cp itself where it has none.
char32_t SimpleLowercase(char32_t cp) noexcept;

// The simple title-case mapping of cp, one code point to one: what the first letter of a word
// becomes when the word is written as in a title (ǆ U+01C6 gives ǅ U+01C5, not Ǆ). cp itself
// where it has none.
char32_t SimpleTitlecase(char32_t cp) noexcept;

// Whether cp has the White_Space property: the ASCII spaces, tab and line breaks, NEL
// (U+0085), the no-break spaces (U+00A0, U+202F), the typographic spaces U+2000 to U+200A,
// the line and paragraph separators, the ideographic space (U+3000) and the Ogham and
// mathematical spaces.
bool IsWhiteSpace(char32_t cp) noexcept;

// The Unicode version the tables were generated from, such as "15.0.0".
std::string_view UnicodeTablesVersion() noexcept;
