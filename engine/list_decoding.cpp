#include "list_decoding.h"

#include <array>
#include <cstring>

#include "line_breaks.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr std::string_view kUtf32LeBom{"\xFF\xFE\0\0", 4};
constexpr std::string_view kUtf32BeBom{"\0\0\xFE\xFF", 4};
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 from 0x80 to 0x9F; the rest of the page is Latin-1. The five bytes the page
// leaves undefined map to the control characters of the same number, as MultiByteToWideChar
// maps them, so a file Windows reads is read the same way here.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code units after the byte-order mark.
std::string Utf16ToUtf8(std::string_view units, bool bigEndian) {
    std::string out;
    out.reserve(units.size() + units.size() / 2);
    const auto unitAt = [&](std::size_t i) -> char16_t {
        const auto hi = static_cast<unsigned char>(units[i + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(units[i + (bigEndian ? 1 : 0)]);
        return static_cast<char16_t>(hi << 8 | lo);
    };
    const std::size_t whole = units.size() & ~std::size_t{1};
    for (std::size_t i = 0; i < whole; i += 2) {
        const char16_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 2 < whole) {
            const char16_t next = unitAt(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : char32_t{unit});
    }
    if (whole != units.size()) AppendUtf8(out, kReplacement);
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80)
            out += byte;
        else
            AppendUtf8(out, b < 0xA0 ? char32_t{kWindows1252High[b - 0x80]} : char32_t{b});
    }
    return out;
}

// The offset of the first byte that does not belong to valid UTF-8 (an overlong form, a
// surrogate, a code point over U+10FFFF, a cut sequence), or npos.
std::size_t FirstInvalidUtf8(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char lead = at(i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return i;
        }
        if (i + 1 >= s.size() || at(i + 1) < low || at(i + 1) > high) return i;
        for (std::size_t k = 2; k < length; ++k)
            if (i + k >= s.size() || (at(i + k) & 0xC0) != 0x80) return i;
        i += length;
    }
    return std::string_view::npos;
}

// The line (from 1) that holds the byte at offset, counting breaks as the list reader does.
std::uint64_t LineAt(std::string_view bytes, std::size_t offset) {
    std::uint64_t line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

DecodedList Refused(std::string_view bytes, std::size_t offset, std::string what) {
    return {Text(), ListTextError{std::move(what), LineAt(bytes, offset), offset}};
}

// Why UTF-8 after a mark of `skip` bytes is refused, or nothing; NUL bytes are refused unless
// allowed.
std::optional<DecodedList> Utf8Refusal(std::string_view bytes, std::size_t skip, bool allowNul) {
    const std::string_view body = bytes.substr(skip);
    if (const std::size_t bad = FirstInvalidUtf8(body); bad != std::string_view::npos)
        return Refused(bytes, skip + bad, "not valid UTF-8");
    if (!allowNul && !body.empty()) {
        if (const void* nul = std::memchr(body.data(), 0, body.size()))
            return Refused(bytes, skip + (static_cast<const char*>(nul) - body.data()),
                           "a NUL byte, which no UTF-8 text holds");
    }
    return std::nullopt;
}

// Why UTF-16 after a mark of `skip` bytes is refused: a U+0000, since a file told to be
// UTF-16 by its bytes must still be text. Nothing when it is not.
std::optional<DecodedList> Utf16Refusal(std::string_view bytes, std::size_t skip, bool bigEndian) {
    const std::string_view units = bytes.substr(skip);
    std::uint64_t line = 1;
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const char low = units[i + (bigEndian ? 1 : 0)];
        const char high = units[i + (bigEndian ? 0 : 1)];
        if (high == '\0' && low == '\0')
            return DecodedList{Text(), ListTextError{"a NUL character, which no text holds", line,
                                                     skip + i}};
        const bool crNotBeforeLf =
            low == '\r' && !(i + 3 < units.size() && units[i + 2 + (bigEndian ? 1 : 0)] == '\n' &&
                             units[i + 2 + (bigEndian ? 0 : 1)] == '\0');
        if (high == '\0' && (low == '\n' || crNotBeforeLf)) ++line;
    }
    return std::nullopt;
}

// ASCII text in UTF-16 has a NUL byte in every other place, and the other characters of a
// keyword list rarely put one on the other side: a clear majority of NULs on one side of an
// even-sized file is taken as UTF-16 without a mark. Returns nothing for any other file.
std::optional<bool> LooksLikeUtf16BigEndian(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::size_t even = 0, odd = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        even += bytes[i] == '\0';
        odd += bytes[i + 1] == '\0';
    }
    if (odd > 3 * even) return false;
    if (even > 3 * odd) return true;
    return std::nullopt;
}

// How a file's bytes are read, told before any of them is decoded.
struct Reading {
    enum class As { kUtf8, kUtf16, kWindows1252, kUtf32 };
    As as = As::kUtf8;
    std::size_t skip = 0;  // the byte-order mark
    bool bigEndian = false;
    bool allowNul = false;  // only where the encoding was named
};

Reading ReadingOf(std::string_view bytes, ListEncoding encoding) {
    using As = Reading::As;
    switch (encoding) {
    case ListEncoding::kUtf8:
        return {As::kUtf8, bytes.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0, false, true};
    case ListEncoding::kUtf16Le:
        return {As::kUtf16, bytes.starts_with(kUtf16LeBom) ? kUtf16LeBom.size() : 0, false, true};
    case ListEncoding::kUtf16Be:
        return {As::kUtf16, bytes.starts_with(kUtf16BeBom) ? kUtf16BeBom.size() : 0, true, true};
    case ListEncoding::kWindows1252:
        return {As::kWindows1252};
    case ListEncoding::kDetect:
        break;
    }
    if (bytes.starts_with(kUtf32LeBom) || bytes.starts_with(kUtf32BeBom)) return {As::kUtf32};
    if (bytes.starts_with(kUtf8Bom)) return {As::kUtf8, kUtf8Bom.size()};
    if (bytes.starts_with(kUtf16LeBom)) return {As::kUtf16, kUtf16LeBom.size()};
    if (bytes.starts_with(kUtf16BeBom)) return {As::kUtf16, kUtf16BeBom.size(), true};
    if (!bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr) {
        if (const std::optional<bool> bigEndian = LooksLikeUtf16BigEndian(bytes))
            return {As::kUtf16, 0, *bigEndian};
    }
    return {As::kUtf8};
}

// Text converted into a buffer of its own, so the bytes it came from can go before its line
// breaks are made CR LF.
DecodedList Converted(Text text, Text* owned) {
    if (owned) *owned = Text();
    NormaliseLineBreaksInPlace(text);
    return {std::move(text), std::nullopt};
}

// bytes decoded; owned, when given, is the string that holds them and is taken over.
DecodedList Decode(std::string_view bytes, ListEncoding encoding, Text* owned) {
    const Reading reading = ReadingOf(bytes, encoding);
    switch (reading.as) {
    case Reading::As::kUtf32:
        return Refused(bytes, 0, "UTF-32, which is not read");
    case Reading::As::kWindows1252:
        return Converted(Windows1252ToUtf8(bytes), owned);
    case Reading::As::kUtf16:
        if (!reading.allowNul) {
            if (std::optional<DecodedList> refusal =
                    Utf16Refusal(bytes, reading.skip, reading.bigEndian))
                return std::move(*refusal);
        }
        return Converted(Utf16ToUtf8(bytes.substr(reading.skip), reading.bigEndian), owned);
    case Reading::As::kUtf8:
        break;
    }
    if (std::optional<DecodedList> refusal = Utf8Refusal(bytes, reading.skip, reading.allowNul))
        return std::move(*refusal);
    if (!owned) return {NormaliseLineBreaks(bytes.substr(reading.skip)), std::nullopt};
    owned->erase(0, reading.skip);
    NormaliseLineBreaksInPlace(*owned);
    return {std::move(*owned), std::nullopt};
}

}  // namespace

DecodedList DecodeListText(std::string_view bytes, ListEncoding encoding) {
    return Decode(bytes, encoding, nullptr);
}

DecodedList DecodeListTextInPlace(Text bytes, ListEncoding encoding) {
    const std::string_view view(bytes);
    return Decode(view, encoding, &bytes);
}

