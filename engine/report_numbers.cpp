#include "report_numbers.h"

#include <charconv>
#include <string>

namespace {

// What stands around or between digits as room: spaces, tabs, the no-break space, the narrow
// no-break space (French thousands) and the thin space.
constexpr std::string_view kSpaces[] = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};
constexpr std::string_view kCurrencies[] = {"$", "\xE2\x82\xAC", "\xC2\xA3", "\xC2\xA5",
                                            "\xE2\x82\xB9"};
constexpr std::string_view kMinusSigns[] = {"-", "\xE2\x88\x92"};
constexpr std::string_view kRangeDashes[] = {"\xE2\x80\x93", "\xE2\x80\x94"};  // – —

bool TakePrefix(std::string_view& s, std::string_view prefix) noexcept {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

bool TakeSuffix(std::string_view& s, std::string_view suffix) noexcept {
    if (!s.ends_with(suffix)) return false;
    s.remove_suffix(suffix.size());
    return true;
}

template <std::size_t N>
bool TakeAnyPrefix(std::string_view& s, const std::string_view (&prefixes)[N]) noexcept {
    for (const std::string_view prefix : prefixes)
        if (TakePrefix(s, prefix)) return true;
    return false;
}

template <std::size_t N>
bool TakeAnySuffix(std::string_view& s, const std::string_view (&suffixes)[N]) noexcept {
    for (const std::string_view suffix : suffixes)
        if (TakeSuffix(s, suffix)) return true;
    return false;
}

std::string_view TrimRoom(std::string_view s) noexcept {
    while (TakeAnyPrefix(s, kSpaces)) {
    }
    while (TakeAnySuffix(s, kSpaces)) {
    }
    return s;
}

// The length of the thousands separator at s[i], or 0.
std::size_t GroupSeparatorAt(std::string_view s, std::size_t i, char group) noexcept {
    if (s[i] == group || s[i] == '\'') return 1;
    for (const std::string_view space : kSpaces)
        if (space != "\t" && s.substr(i).starts_with(space)) return space.size();
    return 0;
}

// Digits grouped in threes with an optional decimal part, as "1234.5" for from_chars.
std::optional<std::string> PlainDigits(std::string_view s, char mark) {
    const char group = mark == '.' ? ',' : '.';
    std::string plain;
    std::size_t run = 0;  // digits since the last separator or mark
    bool grouped = false;
    bool decimal = false;
    bool anyDigit = false;
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++run;
            anyDigit = true;
            ++i;
        } else if (c == mark && !decimal) {
            if (grouped && run != 3) return std::nullopt;
            decimal = true;
            plain += '.';
            run = 0;
            ++i;
        } else if (const std::size_t length = decimal ? 0 : GroupSeparatorAt(s, i, group)) {
            if (run == 0 || run > 3 || (grouped && run != 3)) return std::nullopt;
            grouped = true;
            run = 0;
            i += length;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit || (decimal && run == 0) || (!decimal && grouped && run != 3))
        return std::nullopt;
    return plain;
}

std::optional<double> ParseOne(std::string_view s, char decimalMark) {
    s = TrimRoom(s);
    bool negative = TakeAnyPrefix(s, kMinusSigns);
    if (!negative) TakePrefix(s, "+");
    s = TrimRoom(s);
    if (TakeAnyPrefix(s, kCurrencies)) {
        s = TrimRoom(s);
        if (!negative) negative = TakeAnyPrefix(s, kMinusSigns);
    }
    s = TrimRoom(s);
    TakeSuffix(s, "%");
    s = TrimRoom(s);
    TakeAnySuffix(s, kCurrencies);
    s = TrimRoom(s);
    double scale = 1;
    if (!s.empty()) {
        switch (s.back()) {
        case 'K': case 'k': scale = 1e3; break;
        case 'M': case 'm': scale = 1e6; break;
        case 'B': case 'b': scale = 1e9; break;
        default: break;
        }
        if (scale != 1) s = TrimRoom(s.substr(0, s.size() - 1));
    }
    std::optional<std::string> plain = PlainDigits(s, decimalMark);
    if (!plain && scale != 1) plain = PlainDigits(s, decimalMark == '.' ? ',' : '.');
    if (!plain) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain->data(), plain->data() + plain->size(), value);
    if (error != std::errc() || end != plain->data() + plain->size()) return std::nullopt;
    return (negative ? -value : value) * scale;
}

// Where a range's dash stands, and how long it is: an en or em dash anywhere, or a hyphen
// after the first character (before it, it is a minus sign).
std::pair<std::size_t, std::size_t> RangeDash(std::string_view s) noexcept {
    for (const std::string_view dash : kRangeDashes)
        if (const std::size_t at = s.find(dash); at != std::string_view::npos)
            return {at, dash.size()};
    const std::size_t hyphen = s.find('-', 1);
    return {hyphen, 1};
}

}  // namespace

std::optional<double> ParseReportNumber(std::string_view text, char decimalMark) {
    text = TrimRoom(text);
    const auto [dash, length] = RangeDash(text);
    if (dash == std::string_view::npos) return ParseOne(text, decimalMark);
    const std::optional<double> low = ParseOne(text.substr(0, dash), decimalMark);
    if (!low || !ParseOne(text.substr(dash + length), decimalMark)) return std::nullopt;
    return low;
}

void CDecimalMarkVote::Look(std::string_view cell) noexcept {
    cell = TrimRoom(cell);
    const std::size_t comma = cell.rfind(',');
    const std::size_t point = cell.rfind('.');
    if (comma == std::string_view::npos && point == std::string_view::npos) return;
    char mark;
    if (comma != std::string_view::npos && point != std::string_view::npos) {
        mark = comma > point ? ',' : '.';
    } else {
        // One mark alone and three digits after it is a thousands separator as well as not.
        const std::size_t at = comma != std::string_view::npos ? comma : point;
        std::size_t digits = 0;
        while (at + 1 + digits < cell.size() && cell[at + 1 + digits] >= '0' &&
               cell[at + 1 + digits] <= '9')
            ++digits;
        if (digits == 0 || digits == 3) return;
        mark = cell[at];
    }
    if (!ParseOne(cell, mark)) return;
    ++(mark == ',' ? m_comma : m_point);
}
