#include "list_text.h"

#include <cstdint>
#include <cstring>

#include "line_breaks.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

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

}  // namespace

Text ListTextFromBytes(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) return NormaliseLineBreaks(bytes.substr(kUtf8Bom.size()));
    if (bytes.starts_with(kUtf16LeBom))
        return NormaliseLineBreaks(Utf16ToUtf8(bytes.substr(kUtf16LeBom.size()), false));
    if (bytes.starts_with(kUtf16BeBom))
        return NormaliseLineBreaks(Utf16ToUtf8(bytes.substr(kUtf16BeBom.size()), true));
    return NormaliseLineBreaks(bytes);
}

void UseLineFeeds(Text& text) {
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* write = begin;
    const char* read = begin;
    while (read < end) {
        const auto* cr = static_cast<const char*>(std::memchr(read, '\r', end - read));
        const char* stop = cr ? cr : end;
        if (write != read) std::memmove(write, read, stop - read);
        write += stop - read;
        read = stop;
        if (!cr) break;
        ++read;
        if (read == end || *read != '\n') *write++ = '\r';  // a CR of its own is kept
    }
    text.resize(write - begin);
}
