#pragma once
// Turning the bytes of a keyword file into the list text the engine reads, whatever the
// system that wrote it: the command-line tool reads its list files with it, the window the
// files opened or dropped on a list.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

// How the bytes of a list file are read. kDetect looks at the bytes themselves; the others are
// for files whose encoding cannot be told from their bytes (the tool's --encoding names them).
enum class ListEncoding { kDetect, kUtf8, kUtf16Le, kUtf16Be, kWindows1252 };

// Why a file's bytes were refused; each has its own way out (another --encoding, or none).
enum class ListTextProblem {
    kNotUtf8,      // a byte that is no part of a UTF-8 character
    kNotUtf16,     // a lone surrogate, or a last character cut in half
    kNul,          // NUL bytes outside UTF-16, or U+0000 in it
    kControl,      // a control character other than tab, CR, LF and form feed
    kUtf32,        // a UTF-32 byte-order mark
    kByteOrder,    // UTF-16 without a mark that reads as text in both byte orders alike
};

// Why a file's bytes were refused, and where: line counts from 1, the byte offset from the
// start of the file counts from 0.
struct ListTextError {
    ListTextProblem problem = ListTextProblem::kNotUtf8;
    std::string what;  // "not valid UTF-8 (byte 0xE9)", "UTF-32, which is not read"
    std::uint64_t line = 1;
    std::uint64_t byteOffset = 0;
    std::uint32_t value = 0;  // kNotUtf8: the first byte that is not UTF-8
};

// The list text of a file's bytes, every line break (CR LF, LF or a lone CR) made CR LF so a
// file from any system gives the lines the window would show; or the reason it was refused.
//
// kDetect: a file must be text. A UTF-8 byte-order mark is dropped and the rest must be valid
// UTF-8; a UTF-16 LE or BE mark means UTF-16, which must hold no lone surrogate and no cut
// last character; a file with NUL bytes and no mark is UTF-16 in whichever byte order reads
// as text with line breaks (both alike: refused, as kByteOrder); a UTF-32 mark is refused.
// In every encoding NUL (U+0000) and the control characters other than tab, CR, LF and form
// feed are refused, so a picture or a program is never taken for a list.
// kUtf8: the same UTF-8 rules, but NUL bytes and control characters are kept. kUtf16Le,
// kUtf16Be: a leading mark of that order is dropped, U+0000 and controls kept, and an
// unpaired surrogate or an odd last byte becomes U+FFFD.
// kWindows1252: every byte is a character of that code page; 0x81, 0x8D, 0x8F, 0x90 and 0x9D,
// which it leaves undefined, become U+0081 and so on, as Windows itself converts them.
//   DecodeListText("red\nblue\rgreen", kDetect) gives "red\r\nblue\r\ngreen"
//   DecodeListText("ok\n\xFF", kDetect) fails with line 2, byte offset 3
struct DecodedList {
    Text text;
    std::optional<ListTextError> error;  // set when the bytes were refused; text is then empty

    // Only from DecodeListTextLeniently: how bytes that were not UTF-8 were read.
    bool readAsWindows1252 = false;
    std::uint64_t replacedBytes = 0;          // bytes shown as U+FFFD
    std::vector<std::uint64_t> replacedLines;  // the first lines that hold them, each once
    std::uint64_t linesReplaced = 0;           // how many lines hold them in all
};
DecodedList DecodeListText(std::string_view bytes, ListEncoding encoding);

// The same, taking the bytes over, so that a big list is never held twice: UTF-8 is checked
// and made CR LF in the bytes' own buffer, which grows in place within its capacity (see
// ReadRoom in os/files.h); any other encoding is converted and the bytes freed before the
// line breaks are made CR LF.
DecodedList DecodeListTextInPlace(Text bytes, ListEncoding encoding);

// How many of the lines that hold replaced bytes DecodedList::replacedLines keeps.
inline constexpr std::size_t kReplacedLinesKept = 5;

// As kDetect, for a person who can look at the result and undo it: text that is not UTF-8 is
// read anyway. A file whose bytes are UTF-8 nearly everywhere (a stray byte, a last
// character cut) is UTF-8 with each bad byte shown as U+FFFD, said in replacedBytes and
// replacedLines; one whose other bytes are mostly no UTF-8 at all (the usual "ANSI" save) is
// windows-1252. What is not text at all (NUL bytes, control characters, UTF-32, UTF-16 that
// is broken or of no byte order) is refused as kDetect refuses it.
//   DecodeListTextLeniently("caf\xC3\xA9\n\xFF") gives "café\r\n\xEF\xBF\xBD", 1 byte on line 2
//   DecodeListTextLeniently("caf\xE9") gives "café", read as windows-1252
DecodedList DecodeListTextLeniently(std::string_view bytes);
