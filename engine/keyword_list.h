#pragma once
// The keywords of one list, held compactly: the list's own text and where each keyword
// starts in it, 4 bytes a keyword (8 for a text beyond 4 GiB).
//
// The text is cut at "\r\n" once its right end is trimmed, so an empty list text is one empty
// keyword. A keyword that repeats an earlier one byte for byte is dropped: every combination
// it would make repeats one made earlier, which the results drop anyway, so they are the same
// without it. Read as typed, keywords that differ only in white space at their ends are both
// kept; the combiners read each line as the keyword it stands for (KeywordOfLine), where
// " red ", [red] and "red" are all red.
//
//   CKeywordList list;
//   list.Assign("red\r\n\r\nred\r\n blue \t\r\n");  // "red", "", " blue"
//   list.Size() == 3, list.Lines() == 4, list[2] == " blue"
//   list.Assign("red\r\n\r\n[red]\r\n blue \t\r\n", ListReading::SkipBlanks);  // "red", "blue"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text.h"

// How the lines of a list text become keywords.
enum class ListReading {
    AsTyped,     // each line as it is; an empty line inside the list is the empty keyword
    // Each line its keyword: trimmed, without match syntax (KeywordOfLine); a line that
    // leaves nothing is the empty keyword.
    Trimmed,
    SkipBlanks,  // the same, and lines that leave nothing are no keyword at all
};

class CKeywordList {
public:
    // Takes the list text over; its buffer becomes the keywords' storage, without a copy.
    void Assign(Text listText, ListReading reading = ListReading::AsTyped);
    void Clear();

    // Distinct keywords, in order of first appearance.
    std::size_t Size() const noexcept {
        return (m_wide.empty() ? m_narrow.size() : m_wide.size()) - 1;
    }
    std::string_view operator[](std::size_t i) const noexcept {
        const std::size_t start = StartOf(i);
        return std::string_view(m_text).substr(start, StartOf(i + 1) - kLineBreak.size() - start);
    }
    // Keywords before repeats were dropped: the line count of the list text, less its blank
    // lines where they are skipped.
    std::uint64_t Lines() const noexcept { return m_lines; }
    // Bytes of the distinct keywords together, line breaks not counted.
    std::uint64_t Bytes() const noexcept {
        return StartOf(Size()) - kLineBreak.size() * Size();
    }
    // True for the list an empty or all-white list text gives. Combined with it, a keyword
    // gains only white space at one end, which trimming takes off again.
    bool IsOnlyEmpty() const noexcept { return Size() == 1 && (*this)[0].empty(); }

    // Memory a list of this many lines and bytes holds besides its text, at most.
    static std::uint64_t HeldBytes(std::uint64_t lines, std::uint64_t bytes) noexcept;
    // Memory Assign needs for a while besides that, at most.
    static std::uint64_t ReadingBytes(std::uint64_t lines) noexcept;

private:
    std::size_t StartOf(std::size_t i) const noexcept {
        return m_wide.empty() ? m_narrow[i] : static_cast<std::size_t>(m_wide[i]);
    }
    void AddStart(std::uint64_t start);

    // The kept keywords, each followed by "\r\n" but the last.
    Text m_text;
    // Where each kept keyword starts, then where one after the last would start.
    std::vector<std::uint32_t> m_narrow{0};
    std::vector<std::uint64_t> m_wide;  // used instead for a text of 4 GiB or more
    std::uint64_t m_lines = 0;
};
