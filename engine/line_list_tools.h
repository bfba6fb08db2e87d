#pragma once
// Operations on line texts and string lists: cutting, joining, membership, de-duplication,
// and writing keywords in the match-type forms.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text.h"

class CUniqueLineWriter;

// The match-type form that Wrap writes. Any other value leaves each keyword as typed, apart
// from trimming and de-duplication.
enum WrapMode : int {
    WRAP_BROAD = 0,   // shoes
    WRAP_PHRASE = 1,  // "shoes"
    WRAP_EXACT = 2,   // [shoes]
    WRAP_ALL = 3,     // the three lines above, in that order
};

// The KeywordForm bits (unique_line_writer.h) of the forms mode writes; WRAP_ALL, and any
// value outside the four, all three.
unsigned FormsOf(WrapMode mode) noexcept;

class CLineListTools {
public:
    virtual ~CLineListTools() = default;

    // Appends to out each piece of text that separator ends; text after the last separator
    // is dropped. Returns out's size. Example: "a\r\n\r\nb\r\nc" appends "a", "", "b".
    // An empty separator cuts nothing.
    std::size_t Split(StringList& out, std::string_view text, std::string_view separator) const;

    // Writes every element followed by separator into out. An empty list leaves out as it
    // was and returns false.
    bool Join(const StringList& in, Text& out, std::string_view separator) const;

    // True if an element equals item once both are trimmed; the comparison is byte for byte,
    // so letter case counts.
    bool Contains(const StringList& list, std::string_view item) const;

    // The distinct non-empty lines of text, each trimmed, in order of first appearance, each
    // followed by "\r\n"; the empty text when none remains.
    Text UniqueLines(std::string_view text) const;

    // Writes every line of text in the form mode selects and de-duplicates the result.
    // Normalises text in place (trimmed, one "\r\n" appended), so the same text can be passed
    // to several Wrap calls in turn. A line whose keyword is empty once its markers are removed
    // produces nothing; when no line remains the result is the empty text.
    Text Wrap(Text& text, WrapMode mode) const;

    // Writes one raw line in the form mode selects. Only one opening marker (" or [) and one
    // closing marker (" or ]) are removed, each end tested on its own. Example: in WRAP_ALL,
    // [red shoes" gives red shoes, "red shoes" and [red shoes].
    void WrapLine(std::string_view line, WrapMode mode, CUniqueLineWriter& out) const;
};

// A list's line as the keyword it stands for: trimmed, one opening marker (" or [) and one
// closing marker (" or ]) taken off, each end on its own, and trimmed again. A keyword copied
// from an account or a negatives file in match syntax is that keyword: [red shoes] and
// "red shoes" are red shoes, and [ ] is no keyword at all.
std::string_view KeywordOfLine(std::string_view line) noexcept;

// What a list holds, for a person checking it: its distinct keywords, its blank lines and its
// repeats.
struct KeywordCounts {
    std::uint64_t keywords = 0;  // distinct keywords
    std::uint64_t blank = 0;     // lines without one: empty, white space, bare markers
    std::uint64_t repeats = 0;   // lines whose keyword came earlier
};

// Lines end in CR LF, LF or a lone CR, as the window shows them; a keyword is its line as
// KeywordOfLine reads it, as the combiners read it ([shoes] and "shoes" repeat shoes), and
// letter case counts. Example: "red\r\n\r\n[red]\r\nblue" gives 2
// keywords, 1 blank line, 1 repeat.
KeywordCounts CountKeywords(std::string_view listText);
