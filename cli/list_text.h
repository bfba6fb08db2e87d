#pragma once
// Turning the bytes of a keyword file into the list text the engine reads, and the engine's
// result text into the line ends the user asked for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "named_choices.h"
#include "text.h"

// How the bytes of a list file are read. kDetect looks at the bytes themselves; the others are
// what --encoding names, for files whose encoding cannot be told from their bytes.
enum class ListEncoding { kDetect, kUtf8, kUtf16Le, kUtf16Be, kWindows1252 };

// The names --encoding takes; kDetect is what giving none means.
inline constexpr NamedChoice<ListEncoding> kListEncodingChoices[] = {
    {ListEncoding::kUtf8, "utf-8", {}, "utf8"},
    {ListEncoding::kUtf16Le, "utf-16le", {}, "utf16le"},
    {ListEncoding::kUtf16Be, "utf-16be", {}, "utf16be"},
    {ListEncoding::kWindows1252, "windows-1252", {}, "cp1252"},
};

// A name of kListEncodingChoices in any letter case, or nothing.
std::optional<ListEncoding> ListEncodingFromName(std::string_view name);

// The line ends of the results, as --eol names them.
enum class LineEnds { kLf, kCrLf };
inline constexpr NamedChoice<LineEnds> kLineEndChoices[] = {
    {LineEnds::kLf, "lf"},
    {LineEnds::kCrLf, "crlf"},
};
// Each system's own.
#ifdef _WIN32
inline constexpr LineEnds kDefaultLineEnds = LineEnds::kCrLf;
#else
inline constexpr LineEnds kDefaultLineEnds = LineEnds::kLf;
#endif

// Why a file's bytes were refused, and where: line counts from 1, the byte offset from the
// start of the file counts from 0.
struct ListTextError {
    std::string what;  // "not valid UTF-8", "UTF-32, which is not read"
    std::uint64_t line = 1;
    std::uint64_t byteOffset = 0;
};

// The list text of a file's bytes, every line break (CR LF, LF or a lone CR) made CR LF so a
// file from any system gives the lines the window would show; or the reason it was refused.
//
// kDetect: a UTF-8 byte-order mark is dropped and the rest must be valid UTF-8 without NUL
// bytes; a UTF-16 LE or BE mark, or NUL bytes standing mostly at odd offsets (LE) or mostly at
// even offsets (BE) of an even-sized file, mean UTF-16, which must not hold U+0000 either;
// a UTF-32 mark is refused.
// kUtf8: the same UTF-8 rules, but NUL bytes are kept. kUtf16Le, kUtf16Be: a leading mark of
// that order is dropped, U+0000 kept. In all UTF-16 an unpaired surrogate or an odd last
// byte becomes U+FFFD.
// kWindows1252: every byte is a character of that code page; 0x81, 0x8D, 0x8F, 0x90 and 0x9D,
// which it leaves undefined, become U+0081 and so on, as Windows itself converts them.
//   DecodeListText("red\nblue\rgreen", kDetect) gives "red\r\nblue\r\ngreen"
//   DecodeListText("ok\n\xFF", kDetect) fails with line 2, byte offset 3
struct DecodedList {
    Text text;
    std::optional<ListTextError> error;  // set when the bytes were refused; text is then empty
};
DecodedList DecodeListText(std::string_view bytes, ListEncoding encoding);

// The same, taking the bytes over, so that a big list is never held twice: UTF-8 is checked
// and made CR LF in the bytes' own buffer, which grows in place within its capacity (see
// ReadRoom in os/files.h); any other encoding is converted and the bytes freed before the
// line breaks are made CR LF.
DecodedList DecodeListTextInPlace(Text bytes, ListEncoding encoding);

// Rewrites every CR LF of a result text as LF, in place.
void UseLineFeeds(Text& text);
