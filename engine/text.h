#pragma once
// Text as the engine sees it: UTF-8 bytes in std::string.
//
// White space is exactly the bytes 0x09-0x0D and 0x20. Every byte of a multi-byte UTF-8
// character is 0x80 or above, so trimming and searching byte by byte never split such a
// character and never take one for white space; bytes that are not valid UTF-8 simply pass
// through.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Text = std::string;
using StringList = std::vector<Text>;

// Every line of a line text ends with this, the last line included.
inline constexpr std::string_view kLineBreak = "\r\n";

constexpr bool IsSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr std::string_view TrimLeft(std::string_view s) noexcept {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    return s;
}

constexpr std::string_view TrimRight(std::string_view s) noexcept {
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

constexpr std::string_view Trim(std::string_view s) noexcept { return TrimLeft(TrimRight(s)); }

// True if text, with its ASCII capitals made small, equals lowerCase: how names typed by a
// person are read. Example: ("Exact", "exact") is true.
constexpr bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) noexcept {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i]) return false;
    }
    return true;
}

// How many line breaks text holds, that is, how many lines a line text has.
constexpr std::size_t CountLineBreaks(std::string_view text) noexcept {
    std::size_t breaks = 0;
    for (std::size_t pos = text.find(kLineBreak); pos != std::string_view::npos;
         pos = text.find(kLineBreak, pos + kLineBreak.size()))
        ++breaks;
    return breaks;
}

// Calls fn(line) for each piece of text that a line break ends; text after the last break is
// not a line. Example: "a\r\n\r\nb\r\nc" gives "a", "", "b".
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    std::size_t start = 0;
    for (std::size_t pos = text.find(kLineBreak); pos != std::string_view::npos;
         pos = text.find(kLineBreak, start)) {
        fn(text.substr(start, pos - start));
        start = pos + kLineBreak.size();
    }
}

// 1234567 -> "1,234,567": counts as the programs show them to people.
inline std::string WithThousands(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (std::size_t pos = digits.size(); pos > 3; pos -= 3) digits.insert(pos - 3, ",");
    return digits;
}

// The count with thousands separators and the word that goes with it: "1 line", "1,200 lines".
inline std::string Counted(std::uint64_t count, std::string_view one, std::string_view many) {
    return WithThousands(count) + " " + std::string(count == 1 ? one : many);
}
