#include "list_decoding.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "line_breaks.h"
#include "utf8.h"

namespace {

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

// What no list of keywords holds: the C0 controls but the four white-space ones a text file
// has (tab, line feed, carriage return, form feed), and DEL. NUL is told apart by its callers.
constexpr bool IsRefusedControl(char32_t c) noexcept {
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F;
}

std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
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

DecodedList Refused(ListTextError error) {
    DecodedList decoded;
    decoded.error = std::move(error);
    return decoded;
}

ListTextError ErrorAt(std::string_view bytes, std::size_t offset, ListTextProblem problem,
                      std::string what) {
    return {problem, std::move(what), LineAt(bytes, offset), offset};
}

// ---- UTF-8

struct Sequence {
    std::size_t length;  // of the character, or of the bytes that began one and broke off
    bool valid;
};

// The UTF-8 sequence that starts at s[i], which is not ASCII. A broken one is as long as its
// lead and the continuation bytes that fitted it, so a character cut at the end of the file
// is one piece (its bytes each one U+FFFD) and the next character starts right after it.
Sequence SequenceAt(std::string_view s, std::size_t i) noexcept {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing over U+10FFFF
    } else {
        return {1, false};
    }
    if (i + 1 >= s.size() || at(i + 1) < low || at(i + 1) > high) return {1, false};
    for (std::size_t k = 2; k < length; ++k)
        if (i + k >= s.size() || (at(i + k) & 0xC0) != 0x80) return {k, false};
    return {length, true};
}

// What a file's bytes hold as UTF-8. The bytes are looked at to the end, or to the first one
// that is no text, so that a file with such a byte anywhere is refused for it, whatever bad
// UTF-8 comes before: a picture is not text in any encoding.
struct Utf8Survey {
    std::size_t firstInvalid = std::string_view::npos;
    std::size_t firstNotText = std::string_view::npos;  // NUL or a refused control
    std::uint64_t characters = 0;  // well-formed sequences of two bytes or more
    std::uint64_t brokenPieces = 0;
};

Utf8Survey SurveyUtf8(std::string_view s, bool checkText) noexcept {
    Utf8Survey survey;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (checkText && (c == 0 || IsRefusedControl(c))) {
                survey.firstNotText = i;
                return survey;
            }
            ++i;
            continue;
        }
        const Sequence sequence = SequenceAt(s, i);
        if (sequence.valid) {
            ++survey.characters;
        } else {
            if (survey.firstInvalid == std::string_view::npos) survey.firstInvalid = i;
            ++survey.brokenPieces;
        }
        i += sequence.length;
    }
    return survey;
}

ListTextError NotTextByte(std::string_view bytes, std::size_t offset) {
    const auto c = static_cast<unsigned char>(bytes[offset]);
    if (c == 0)
        return ErrorAt(bytes, offset, ListTextProblem::kNul,
                       "a NUL byte, which no UTF-8 text holds");
    return ErrorAt(bytes, offset, ListTextProblem::kControl,
                   "a control character (" + CodePointName(c) + "), which no text holds");
}

// Why UTF-8 after a mark of `skip` bytes is refused, or nothing; NUL and control bytes are
// refused only when checkText.
std::optional<ListTextError> Utf8Refusal(std::string_view bytes, std::size_t skip, bool checkText) {
    const Utf8Survey survey = SurveyUtf8(bytes.substr(skip), checkText);
    if (survey.firstNotText != std::string_view::npos)
        return NotTextByte(bytes, skip + survey.firstNotText);
    if (survey.firstInvalid == std::string_view::npos) return std::nullopt;
    const std::size_t offset = skip + survey.firstInvalid;
    ListTextError error = ErrorAt(bytes, offset, ListTextProblem::kNotUtf8, "not valid UTF-8");
    error.value = static_cast<unsigned char>(bytes[offset]);
    return error;
}

// ---- UTF-16

// What the code units after a mark of `skip` bytes hold read in one byte order: the first
// reason they are no text, and what tells a byte order from the other one: line breaks, and
// characters below U+0100 (ASCII and Latin-1 text is half NUL bytes, on its own side).
struct Utf16Survey {
    std::optional<ListTextError> error;
    std::uint64_t breaks = 0;
    std::uint64_t latin = 0;
};

// The byte order that reads more like text, from what each reading holds: by its line breaks
// first, then by its Latin-1 characters. Nothing when they are alike.
std::optional<bool> MoreLikeText(const Utf16Survey& le, const Utf16Survey& be) noexcept {
    if (le.breaks != be.breaks) return le.breaks < be.breaks;
    if (le.latin != be.latin) return le.latin < be.latin;
    return std::nullopt;
}

Utf16Survey SurveyUtf16(std::string_view bytes, std::size_t skip, bool bigEndian) {
    Utf16Survey survey;
    const std::string_view units = bytes.substr(skip);
    const auto unitAt = [&](std::size_t i) -> char16_t {
        const auto hi = static_cast<unsigned char>(units[i + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(units[i + (bigEndian ? 1 : 0)]);
        return static_cast<char16_t>(hi << 8 | lo);
    };
    const auto refuse = [&](std::size_t i, ListTextProblem problem, std::string what) {
        if (!survey.error)
            survey.error = ListTextError{problem, std::move(what), survey.breaks + 1, skip + i};
    };
    const std::size_t whole = units.size() & ~std::size_t{1};
    for (std::size_t i = 0; i < whole; i += 2) {
        const char16_t unit = unitAt(i);
        const bool hasNext = i + 2 < whole;
        if (unit < 0x100) ++survey.latin;
        if (unit == 0) {
            refuse(i, ListTextProblem::kNul, "a NUL character, which no text holds");
        } else if (IsRefusedControl(unit)) {
            refuse(i, ListTextProblem::kControl,
                   "a control character (" + CodePointName(unit) + "), which no text holds");
        } else if (unit >= 0xD800 && unit <= 0xDBFF && hasNext && unitAt(i + 2) >= 0xDC00 &&
                   unitAt(i + 2) <= 0xDFFF) {
            i += 2;  // a pair
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            refuse(i, ListTextProblem::kNotUtf16,
                   "not valid UTF-16 (a lone surrogate, " + CodePointName(unit) + ")");
        } else if (unit == '\n' || (unit == '\r' && !(hasNext && unitAt(i + 2) == '\n'))) {
            ++survey.breaks;
        }
    }
    if (whole != units.size())
        refuse(whole, ListTextProblem::kNotUtf16,
               "not valid UTF-16 (the file ends in the middle of a character)");
    return survey;
}

// Code units after the byte-order mark; anything broken becomes U+FFFD.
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

// ---- Telling the encoding

// How a file's bytes are read, told before any of them is decoded.
struct Reading {
    enum class As { kUtf8, kUtf16, kWindows1252, kRefused };
    As as = As::kUtf8;
    std::size_t skip = 0;  // the byte-order mark
    bool bigEndian = false;
    bool checkText = false;  // only where the encoding was told from the bytes
    std::optional<ListTextError> refusal;
};

Reading ReadAs(Reading::As as, std::size_t skip = 0, bool bigEndian = false,
               bool checkText = false) {
    Reading reading;
    reading.as = as;
    reading.skip = skip;
    reading.bigEndian = bigEndian;
    reading.checkText = checkText;
    return reading;
}

Reading RefusedReading(ListTextError error) {
    Reading reading;
    reading.as = Reading::As::kRefused;
    reading.refusal = std::move(error);
    return reading;
}

// A file with NUL bytes and no mark: UTF-16 in the byte order that reads as text, or refused.
Reading ReadingWithNuls(std::string_view bytes, std::size_t firstNul) {
    using As = Reading::As;
    if (bytes.size() % 2 != 0) return RefusedReading(NotTextByte(bytes, firstNul));
    Utf16Survey le = SurveyUtf16(bytes, 0, false);
    Utf16Survey be = SurveyUtf16(bytes, 0, true);
    // The order that reads more like text is the file's, and its reason the file's when it
    // is broken: a lone surrogate in a UTF-16 LE list must not make it BE, in which the same
    // bytes are all characters (CJK, mostly) but never a line break.
    if (const std::optional<bool> bigEndian = MoreLikeText(le, be)) {
        Utf16Survey& chosen = *bigEndian ? be : le;
        if (chosen.error) return RefusedReading(std::move(*chosen.error));
        return ReadAs(As::kUtf16, 0, *bigEndian, true);
    }
    if (!le.error && !be.error)
        return RefusedReading({ListTextProblem::kByteOrder,
                               "UTF-16 without a byte-order mark that reads as text in either "
                               "byte order"});
    if (!le.error || !be.error) return ReadAs(As::kUtf16, 0, le.error.has_value(), true);
    // Neither order is text, nor more like it: the file is no UTF-16, and has NUL bytes.
    return RefusedReading(NotTextByte(bytes, firstNul));
}

Reading ReadingOf(std::string_view bytes, ListEncoding encoding) {
    using As = Reading::As;
    switch (encoding) {
    case ListEncoding::kUtf8:
        return ReadAs(As::kUtf8, bytes.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0);
    case ListEncoding::kUtf16Le:
        return ReadAs(As::kUtf16, bytes.starts_with(kUtf16LeBom) ? kUtf16LeBom.size() : 0);
    case ListEncoding::kUtf16Be:
        return ReadAs(As::kUtf16, bytes.starts_with(kUtf16BeBom) ? kUtf16BeBom.size() : 0, true);
    case ListEncoding::kWindows1252:
        return ReadAs(As::kWindows1252);
    case ListEncoding::kDetect:
        break;
    }
    if (bytes.starts_with(kUtf32LeBom) || bytes.starts_with(kUtf32BeBom))
        return RefusedReading({ListTextProblem::kUtf32, "UTF-32, which is not read"});
    if (bytes.starts_with(kUtf8ByteOrderMark)) return ReadAs(As::kUtf8, kUtf8ByteOrderMark.size(), false, true);
    if (bytes.starts_with(kUtf16LeBom)) return ReadAs(As::kUtf16, kUtf16LeBom.size(), false, true);
    if (bytes.starts_with(kUtf16BeBom)) return ReadAs(As::kUtf16, kUtf16BeBom.size(), true, true);
    if (!bytes.empty()) {
        if (const void* nul = std::memchr(bytes.data(), 0, bytes.size()))
            return ReadingWithNuls(bytes, static_cast<const char*>(nul) - bytes.data());
    }
    return ReadAs(As::kUtf8, 0, false, true);
}

// Text converted into a buffer of its own, so the bytes it came from can go before its line
// breaks are made CR LF.
DecodedList Converted(Text text, Text* owned) {
    if (owned) *owned = Text();
    NormaliseLineBreaksInPlace(text);
    DecodedList decoded;
    decoded.text = std::move(text);
    return decoded;
}

// bytes decoded; owned, when given, is the string that holds them and is taken over.
DecodedList Decode(std::string_view bytes, ListEncoding encoding, Text* owned) {
    Reading reading = ReadingOf(bytes, encoding);
    switch (reading.as) {
    case Reading::As::kRefused:
        return Refused(std::move(*reading.refusal));
    case Reading::As::kWindows1252:
        return Converted(Windows1252ToUtf8(bytes), owned);
    case Reading::As::kUtf16:
        if (reading.checkText) {
            Utf16Survey survey = SurveyUtf16(bytes, reading.skip, reading.bigEndian);
            if (survey.error) return Refused(std::move(*survey.error));
        }
        return Converted(Utf16ToUtf8(bytes.substr(reading.skip), reading.bigEndian), owned);
    case Reading::As::kUtf8:
        break;
    }
    if (std::optional<ListTextError> refusal = Utf8Refusal(bytes, reading.skip, reading.checkText))
        return Refused(std::move(*refusal));
    DecodedList decoded;
    if (!owned) {
        decoded.text = NormaliseLineBreaks(bytes.substr(reading.skip));
        return decoded;
    }
    owned->erase(0, reading.skip);
    NormaliseLineBreaksInPlace(*owned);
    decoded.text = std::move(*owned);
    return decoded;
}

// UTF-8 whose broken bytes each become U+FFFD, with the lines that hold them noted.
DecodedList WithReplacements(std::string_view body) {
    DecodedList decoded;
    Text& out = decoded.text;
    out.reserve(body.size() + body.size() / 8);
    std::uint64_t line = 1;
    std::uint64_t lastLine = 0;  // the last line noted
    for (std::size_t i = 0; i < body.size();) {
        const auto c = static_cast<unsigned char>(body[i]);
        if (c < 0x80) {
            out += body[i];
            if (c == '\n' || (c == '\r' && (i + 1 == body.size() || body[i + 1] != '\n'))) ++line;
            ++i;
            continue;
        }
        const Sequence sequence = SequenceAt(body, i);
        if (sequence.valid) {
            out.append(body.substr(i, sequence.length));
        } else {
            for (std::size_t k = 0; k < sequence.length; ++k) AppendUtf8(out, kReplacement);
            decoded.replacedBytes += sequence.length;
            if (line != lastLine) {
                lastLine = line;
                ++decoded.linesReplaced;
                if (decoded.replacedLines.size() < kReplacedLinesKept)
                    decoded.replacedLines.push_back(line);
            }
        }
        i += sequence.length;
    }
    NormaliseLineBreaksInPlace(out);
    return decoded;
}

}  // namespace

DecodedList DecodeListText(std::string_view bytes, ListEncoding encoding) {
    return Decode(bytes, encoding, nullptr);
}

DecodedList DecodeListTextInPlace(Text bytes, ListEncoding encoding) {
    const std::string_view view(bytes);
    return Decode(view, encoding, &bytes);
}

DecodedList DecodeListTextLeniently(std::string_view bytes) {
    DecodedList decoded = DecodeListText(bytes, ListEncoding::kDetect);
    // Refused as UTF-8, the bytes hold no NUL or control byte, which is looked for first.
    if (!decoded.error || decoded.error->problem != ListTextProblem::kNotUtf8) return decoded;
    const bool marked = bytes.starts_with(kUtf8ByteOrderMark);
    const std::string_view body = bytes.substr(marked ? kUtf8ByteOrderMark.size() : 0);
    const Utf8Survey survey = SurveyUtf8(body, false);
    // An "ANSI" file's letters beyond ASCII are single bytes, which UTF-8 never has alone;
    // two or three of them in a row that happen to make a UTF-8 character are rare.
    if (marked || (survey.characters > 0 && survey.characters >= survey.brokenPieces))
        return WithReplacements(body);
    decoded = DecodeListText(bytes, ListEncoding::kWindows1252);
    decoded.readAsWindows1252 = true;
    return decoded;
}
