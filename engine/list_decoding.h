#pragma once
// Turning the bytes of a keyword file into the list text the engine reads, whatever the
// system that wrote it: the command-line tool reads its list files with it, the window the
// files opened or dropped on a list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text.h"

// How the bytes of a list file are read. kDetect looks at the bytes themselves; the others are
// for files whose encoding cannot be told from their bytes (the tool's --encoding names them).
enum class ListEncoding { kDetect, kUtf8, kUtf16Le, kUtf16Be, kWindows1252 };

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
