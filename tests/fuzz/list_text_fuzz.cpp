// List decoding on arbitrary bytes. The first byte chooses how the file is read (told from
// the bytes, or one of the names --encoding takes); the rest is the file. Whatever is
// accepted must be valid UTF-8 whose every line break is CR LF, as the engine expects, and
// what is told from the bytes must be text. The window's lenient reading refuses only what
// is no text, and otherwise agrees with the strict one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "list_text.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Written apart from the decoder's own check, so that one mistake does not hide in both.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t code;
        std::size_t extra;
        if (c < 0x80) { code = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { code = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { code = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { code = c & 0x07; extra = 3; }
        else return false;
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// No NUL, and no control character but tab, line feed, carriage return and form feed.
bool IsText(std::string_view s) {
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F)
            return false;
    }
    return true;
}

bool EveryBreakIsCrLf(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n')) return false;
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    constexpr ListEncoding kEncodings[] = {ListEncoding::kDetect, ListEncoding::kUtf8,
                                           ListEncoding::kUtf16Le, ListEncoding::kUtf16Be,
                                           ListEncoding::kWindows1252};
    const ListEncoding encoding = kEncodings[data[0] % 5];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    const DecodedList decoded = DecodeListText(bytes, encoding);
    const DecodedList inPlace = DecodeListTextInPlace(Text(bytes), encoding);
    Require(inPlace.text == decoded.text && inPlace.error.has_value() == decoded.error.has_value());
    if (decoded.error)
        Require(inPlace.error->byteOffset == decoded.error->byteOffset &&
                inPlace.error->line == decoded.error->line);
    const DecodedList lenient = DecodeListTextLeniently(bytes);
    if (encoding == ListEncoding::kDetect) {
        if (!decoded.error || decoded.error->problem != ListTextProblem::kNotUtf8) {
            Require(lenient.text == decoded.text &&
                    lenient.error.has_value() == decoded.error.has_value());
            Require(lenient.replacedBytes == 0 && !lenient.readAsWindows1252);
        } else {
            Require(!lenient.error);
        }
        if (!lenient.error) {
            Require(IsValidUtf8(lenient.text) && EveryBreakIsCrLf(lenient.text));
            Require(IsText(lenient.text));
            Require(lenient.replacedLines.size() <= kReplacedLinesKept);
            Require(lenient.replacedLines.size() <= lenient.linesReplaced);
            Require((lenient.replacedBytes == 0) == (lenient.linesReplaced == 0));
        }
    }
    if (decoded.error) {
        // Only UTF-8 can be refused, and the place named lies inside the file.
        Require(encoding == ListEncoding::kDetect || encoding == ListEncoding::kUtf8);
        Require(decoded.text.empty());
        Require(decoded.error->byteOffset <= bytes.size());
        Require(decoded.error->line >= 1 && decoded.error->line <= bytes.size() + 1);
        return 0;
    }
    Require(IsValidUtf8(decoded.text));
    Require(EveryBreakIsCrLf(decoded.text));
    if (encoding == ListEncoding::kDetect) Require(IsText(decoded.text));

    // Text that is already UTF-8 with LF breaks comes back with CR LF breaks and nothing else
    // changed; the result line ends undo that.
    Text lines = decoded.text;
    UseLineFeeds(lines);
    Require(lines.find('\r') == std::string::npos);
    if (encoding == ListEncoding::kUtf8 && !bytes.starts_with("\xEF\xBB\xBF") &&
        bytes.find('\r') == std::string_view::npos)
        Require(lines == bytes);
    return 0;
}
