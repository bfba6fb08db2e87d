#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "list_text.h"

namespace {

using namespace std::string_literals;

// The text of bytes read with the encoding told from them; fails the test when refused, or
// when decoding the bytes in their own buffer gives anything else.
std::string Decoded(const std::string& bytes, ListEncoding encoding = ListEncoding::kDetect) {
    DecodedList decoded = DecodeListText(bytes, encoding);
    EXPECT_FALSE(decoded.error) << decoded.error->what << " at byte " << decoded.error->byteOffset;
    const DecodedList inPlace = DecodeListTextInPlace(bytes, encoding);
    EXPECT_FALSE(inPlace.error);
    EXPECT_EQ(inPlace.text, decoded.text) << "decoded in place";
    return decoded.text;
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

TEST(ListText, EveryKindOfLineBreakBecomesCrLf) {
    const DecodeCase cases[] = {
        {"LF", "red\nblue\n", "red\r\nblue\r\n"},
        {"CR LF", "red\r\nblue\r\n", "red\r\nblue\r\n"},
        {"lone CR", "red\rblue\r", "red\r\nblue\r\n"},
        {"mixed", "a\nb\r\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"CR CR LF is two breaks", "a\r\r\nb", "a\r\n\r\nb"},
        {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
        {"empty lines kept", "\n\na\n\n", "\r\n\r\na\r\n\r\n"},
        {"no break", "shoes", "shoes"},
        {"empty", "", ""},
        {"tab and form feed untouched", "a\tb\fc", "a\tb\fc"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decoded(c.bytes), c.expected);
    }
}

TEST(ListText, ByteOrderMarksChooseTheEncoding) {
    const DecodeCase cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBFred\n", "red\r\n"},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", ""},
        {"UTF-8 mark only at the start", "a\n\xEF\xBB\xBF", "a\r\n\xEF\xBB\xBF"},
        {"UTF-16 LE", "\xFF\xFEr\0e\0d\0\n\0"s, "red\r\n"},
        {"UTF-16 BE", "\xFE\xFF\0r\0e\0d\0\r\0\n"s, "red\r\n"},
        {"UTF-16 LE non-ASCII", "\xFF\xFE\x3E\x04\x31\x04\r\0\n\0\x8B\x97"s,
         "\xD0\xBE\xD0\xB1\r\n\xE9\x9E\x8B"},
        {"UTF-16 LE surrogate pair", "\xFF\xFE\x3D\xD8\x5F\xDC"s, "\xF0\x9F\x91\x9F"},
        {"UTF-16 BE surrogate pair", "\xFE\xFF\xD8\x3D\xDC\x5F"s, "\xF0\x9F\x91\x9F"},
        {"UTF-16 mark alone", "\xFF\xFE", ""},
        {"tab and form feed are text", "\xFF\xFE" "a\0\t\0b\0\f\0"s, "a\tb\f"},
        {"no mark: UTF-8", "\xC3\xA9t\xC3\xA9\n", "\xC3\xA9t\xC3\xA9\r\n"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decoded(c.bytes), c.expected);
    }
}

TEST(ListText, Utf16WithoutAMarkIsToldByItsNulBytes) {
    const DecodeCase cases[] = {
        {"LE", "r\0e\0d\0\n\0b\0l\0u\0e\0"s, "red\r\nblue"},
        {"BE", "\0r\0e\0d\0\r\0\n\0b"s, "red\r\nb"},
        // U+4E00 has a NUL low byte: a few NULs on the other side do not change the verdict.
        {"LE with a character whose low byte is NUL", "\x00\x4E" "a\0b\0c\0d\0\n\0"s,
         "\xE4\xB8\x80" "abcd\r\n"},
        {"LE surrogate pair", "\x3D\xD8\x5F\xDC" "a\0"s, "\xF0\x9F\x91\x9F" "a"},
        {"one line of ASCII, LE", "r\0e\0d\0"s, "red"},
        {"one line of ASCII, BE", "\0r\0e\0d"s, "red"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decoded(c.bytes), c.expected);
    }
}

// Both byte orders are read, and the one that is text with line breaks wins: text rich in
// characters whose low byte is NUL (一 U+4E00, the ideographic space U+3000, Ā U+0100) puts
// most of its NUL bytes on the side that ASCII text would put them in the other order.
TEST(ListText, Utf16WithoutAMarkIsReadInTheByteOrderThatIsText) {
    const auto le = [](std::u16string_view text) {
        std::string bytes;
        for (const char16_t unit : text) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    };
    const auto be = [&](std::u16string_view text) {
        std::string bytes = le(text);
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
        return bytes;
    };
    const DecodeCase cases[] = {
        {"LE of characters ending in a NUL byte", le(u"\u4E00\u4E00\r\n\u3000\u0100\r\n\u4E00"),
         "\xE4\xB8\x80\xE4\xB8\x80\r\n\xE3\x80\x80\xC4\x80\r\n\xE4\xB8\x80"},
        {"BE of the same", be(u"\u4E00\u4E00\n\u3000\u4E00\n"),
         "\xE4\xB8\x80\xE4\xB8\x80\r\n\xE3\x80\x80\xE4\xB8\x80\r\n"},
        {"LE of letters with NUL low bytes and LF only", le(u"\u0100\u0200\n\u0100\n"),
         "\xC4\x80\xC8\x80\r\n\xC4\x80\r\n"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decoded(c.bytes), c.expected);
    }
    // Text in either order alike: refused rather than guessed, naming no order.
    const DecodedList tie = DecodeListText(le(u"\u4100\u0041"), ListEncoding::kDetect);
    ASSERT_TRUE(tie.error);
    EXPECT_EQ(tie.error->problem, ListTextProblem::kByteOrder);
}

TEST(ListText, BytesThatAreNotTextAreRefusedWithTheirPlace) {
    struct RefusalCase {
        const char* name;
        std::string bytes;
        const char* what;
        std::uint64_t line;
        std::uint64_t byteOffset;
    };
    const RefusalCase cases[] = {
        {"Latin-1 byte", "red\nblue\ncaf\xE9\n", "not valid UTF-8", 3, 12},
        {"after a UTF-8 mark", "\xEF\xBB\xBF" "a\r\n\xFF", "not valid UTF-8", 2, 6},
        {"lone CR and CR LF count once each", "a\rb\r\nc\xC3", "not valid UTF-8", 3, 6},
        {"continuation byte alone", "\x80", "not valid UTF-8", 1, 0},
        {"overlong slash", "a\xC0\xAF", "not valid UTF-8", 1, 1},
        {"overlong three bytes", "\xE0\x80\xAF", "not valid UTF-8", 1, 0},
        {"surrogate", "ok\xED\xA0\x80", "not valid UTF-8", 1, 2},
        {"over U+10FFFF", "\xF4\x90\x80\x80", "not valid UTF-8", 1, 0},
        {"cut at the end", "ab\xE2\x82", "not valid UTF-8", 1, 2},
        {"UTF-32 LE mark", "\xFF\xFE\0\0r\0\0\0"s, "UTF-32", 1, 0},
        {"UTF-32 BE mark", "\0\0\xFE\xFF\0\0\0r"s, "UTF-32", 1, 0},
        {"NUL in an odd-sized file", "ab\n\0x"s, "NUL", 2, 3},
        {"NULs on both sides", "a\0\0b\nc\0\0d"s, "NUL", 1, 1},
        {"U+0000 in UTF-16 LE", "\xFF\xFE" "a\0\n\0\0\0"s, "NUL", 2, 6},
        {"U+0000 in UTF-16 BE after CR LF", "\xFE\xFF\0a\0\r\0\n\0\0"s, "NUL", 2, 8},
        {"U+0000 in UTF-16 without a mark", "a\0\r\0b\0\0\0"s, "NUL", 2, 6},
        // 0x0A inside U+0A0D is no line break.
        {"U+0000 in UTF-16 after U+0A0D", "\xFF\xFE\x0D\x0A\0\0"s, "NUL", 1, 4},
        {"a picture", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "NUL", 1, 8},
        {"UTF-16 BE with a lone surrogate is not read as LE",
         "\0r\0e\0d\0\n\0b\xD8\x3D\0l\0u\0e"s, "lone surrogate, U+D83D", 2, 10},
        {"ESC in UTF-8", "red\n\x1B[1mblue"s, "control character (U+001B)", 2, 4},
        {"vertical tab", "a\vb"s, "control character (U+000B)", 1, 1},
        {"DEL", "ok\n\x7F"s, "control character (U+007F)", 2, 3},
        {"a control before bad UTF-8 is the reason", "\xE9t\xE9\n\x01"s, "control", 2, 4},
        {"a control after bad UTF-8 is the reason", "\x01\n\xE9t\xE9"s, "control", 1, 0},
        {"a control in UTF-16", "\xFF\xFE" "a\0\n\0\x02\0"s, "control character (U+0002)", 2, 6},
        {"unpaired high surrogate", "\xFF\xFE" "a\0\n\0\x3D\xD8" "a\0"s, "lone surrogate, U+D83D", 2, 6},
        {"unpaired low surrogate", "\xFF\xFE\x5F\xDC"s, "lone surrogate, U+DC5F", 1, 2},
        {"high surrogate at the end", "\xFE\xFF\xD8\x3D"s, "lone surrogate", 1, 2},
        {"odd last byte", "\xFF\xFE" "a\0b"s, "ends in the middle of a character", 1, 4},
        {"a lone surrogate without a mark", "a\0\n\0\x3D\xD8"s, "lone surrogate", 2, 4},
    };
    for (const RefusalCase& c : cases) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inPlace ? ", in place" : ""));
            const DecodedList decoded = inPlace
                                            ? DecodeListTextInPlace(c.bytes, ListEncoding::kDetect)
                                            : DecodeListText(c.bytes, ListEncoding::kDetect);
            ASSERT_TRUE(decoded.error);
            EXPECT_NE(decoded.error->what.find(c.what), std::string::npos) << decoded.error->what;
            EXPECT_EQ(decoded.error->line, c.line);
            EXPECT_EQ(decoded.error->byteOffset, c.byteOffset);
            EXPECT_EQ(decoded.text, "");
        }
    }
}

TEST(ListText, UtfEightDecodedInPlaceStaysInItsBufferWhenThereIsRoom) {
    // A big list is never held twice: its bytes become the text without a copy, the LF line
    // ends growing into the room left behind them, and a byte-order mark taken off in place.
    const DecodeCase cases[] = {
        {"LF ends", "red\nblue\ngreen\n", "red\r\nblue\r\ngreen\r\n"},
        {"mark and lone CRs", "\xEF\xBB\xBFred\rblue\r\n\r", "red\r\nblue\r\n\r\n"},
        {"nothing to change", "red\r\nblue", "red\r\nblue"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Text bytes = c.bytes;
        bytes.reserve(2 * bytes.size() + 64);  // past the small-string buffer
        const char* const buffer = bytes.data();
        const DecodedList decoded = DecodeListTextInPlace(std::move(bytes), ListEncoding::kDetect);
        ASSERT_FALSE(decoded.error);
        EXPECT_EQ(decoded.text, c.expected);
        EXPECT_EQ(decoded.text.data(), buffer);
    }
}

TEST(ListText, ANamedEncodingIsUsedWhateverTheBytesSuggest) {
    struct NamedCase {
        const char* name;
        ListEncoding encoding;
        std::string bytes;
        std::string expected;
    };
    const NamedCase cases[] = {
        {"UTF-8 keeps NUL bytes", ListEncoding::kUtf8, "a\0b\n"s, "a\0b\r\n"s},
        {"UTF-8 drops its mark", ListEncoding::kUtf8, "\xEF\xBB\xBFok", "ok"},
        {"UTF-16 LE, pure CJK without NULs", ListEncoding::kUtf16Le, "\x8B\x97\x2D\x4E",
         "\xE9\x9E\x8B\xE4\xB8\xAD"},
        {"UTF-16 LE drops its mark", ListEncoding::kUtf16Le, "\xFF\xFE" "a\0"s, "a"},
        {"UTF-16 LE: a lone surrogate is U+FFFD", ListEncoding::kUtf16Le,
         "\xFF\xFE\x3D\xD8" "a\0"s, "\xEF\xBF\xBD" "a"},
        {"UTF-16 LE: an odd last byte is U+FFFD", ListEncoding::kUtf16Le, "a\0b"s,
         "a\xEF\xBF\xBD"},
        {"UTF-16 LE keeps controls", ListEncoding::kUtf16Le, "\x1B\0"s, "\x1B"},
        {"UTF-8 keeps controls", ListEncoding::kUtf8, "a\x1B\x7F", "a\x1B\x7F"},
        {"UTF-16 BE", ListEncoding::kUtf16Be, "\x97\x8B\0\n"s, "\xE9\x9E\x8B\r\n"},
        {"UTF-16 BE keeps a LE mark as a character", ListEncoding::kUtf16Be, "\xFF\xFE",
         "\xEF\xBF\xBE"},
        {"Windows-1252 letters", ListEncoding::kWindows1252, "caf\xE9\r\n\xFC\xDF",
         "caf\xC3\xA9\r\n\xC3\xBC\xC3\x9F"},
        // The bytes where the code page differs from Latin-1, and its five holes.
        {"Windows-1252 0x80-0x9F", ListEncoding::kWindows1252,
         "\x80\x81\x82\x8A\x8D\x8F\x90\x91\x99\x9D\x9F",
         "\xE2\x82\xAC\xC2\x81\xE2\x80\x9A\xC5\xA0\xC2\x8D\xC2\x8F\xC2\x90\xE2\x80\x98"
         "\xE2\x84\xA2\xC2\x9D\xC5\xB8"},
        {"Windows-1252 0xA0 and 0xFF", ListEncoding::kWindows1252, "\xA0\xFF",
         "\xC2\xA0\xC3\xBF"},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decoded(c.bytes, c.encoding), c.expected);
    }
    const DecodedList bad = DecodeListText("ok\n\xE9", ListEncoding::kUtf8);
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->line, 2u);
}

// The window reads what the tool refuses as not UTF-8, since a person sees the result: UTF-8
// with a few bad bytes stays UTF-8, each bad byte shown as U+FFFD and its line noted; a file
// of single bytes beyond ASCII is "ANSI", windows-1252.
TEST(ListText, TheWindowReadsTextThatIsNotUtf8AsWhatItMostlyIs) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        bool windows1252;
        std::uint64_t replacedBytes;
        std::vector<std::uint64_t> lines;
        std::uint64_t linesReplaced;
    } cases[] = {
        {"valid UTF-8 is as the tool reads it", "caf\xC3\xA9\n", "café\r\n", false, 0, {}, 0},
        {"a stray byte", "Z\xC3\xBCrich\ncaf\xC3\xA9\nbad\xFF\n", "Zürich\r\ncafé\r\nbad" + replacement + "\r\n",
         false, 1, {3}, 1},
        {"the last character cut", "caf\xC3\xA9\r\nZ\xC3\xBCrich\r\n\xE2\x82",
         "café\r\nZürich\r\n" + replacement + replacement, false, 2, {3}, 1},
        {"two lines, a repeat on one", "\xC3\xA9\xC3\xA9\xC3\xA9\n\n\n\x80\n\n\n\n\n\x80\x80\n",
         "ééé\r\n\r\n\r\n" + replacement + "\r\n\r\n\r\n\r\n\r\n" + replacement + replacement + "\r\n",
         false, 3, {4, 9}, 2},
        {"the lines named are the first five", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n\xFF\n\xFF\n\xFF\n\xFF\n\xFF\n\xFF",
         "éééééé\r\n" + replacement + "\r\n" + replacement + "\r\n" + replacement + "\r\n" +
             replacement + "\r\n" + replacement + "\r\n" + replacement,
         false, 6, {2, 3, 4, 5, 6}, 6},
        {"a mark says UTF-8 whatever follows", "\xEF\xBB\xBF" "caf\xE9", "caf" + replacement, false, 1, {1}, 1},
        {"ANSI", "caf\xE9\r\nM\xFCller\r\n\x80 off", "café\r\nMüller\r\n€ off", true, 0, {}, 0},
        {"ANSI with a pair that happens to be UTF-8", "\xC3\xA9 caf\xE9 M\xFCller",
         "Ã© café Müller", true, 0, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedList decoded = DecodeListTextLeniently(c.bytes);
        ASSERT_FALSE(decoded.error) << decoded.error->what;
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.readAsWindows1252, c.windows1252);
        EXPECT_EQ(decoded.replacedBytes, c.replacedBytes);
        EXPECT_EQ(decoded.replacedLines, c.lines);
        EXPECT_EQ(decoded.linesReplaced, c.linesReplaced);
    }
    // What is no text at all is refused as the tool refuses it.
    for (const std::string& bytes : {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "caf\xE9\x1B"s,
                                     "\xFF\xFE\x3D\xD8"s, "\xFF\xFE\0\0r\0\0\0"s}) {
        const DecodedList decoded = DecodeListTextLeniently(bytes);
        EXPECT_TRUE(decoded.error) << decoded.text;
    }
}

TEST(ListText, EncodingNames) {
    EXPECT_EQ(ListEncodingFromName("utf-8"), ListEncoding::kUtf8);
    EXPECT_EQ(ListEncodingFromName("UTF-16LE"), ListEncoding::kUtf16Le);
    EXPECT_EQ(ListEncodingFromName("utf-16be"), ListEncoding::kUtf16Be);
    EXPECT_EQ(ListEncodingFromName("Windows-1252"), ListEncoding::kWindows1252);
    EXPECT_EQ(ListEncodingFromName("cp1252"), ListEncoding::kWindows1252);
    for (const char* name : {"", "latin1", "utf-16", "utf-32", "utf-8 "})
        EXPECT_FALSE(ListEncodingFromName(name)) << name;
}

TEST(ListText, UseLineFeedsDropsTheCrOfEveryCrLfOnly) {
    const DecodeCase cases[] = {
        {"lines", "red shoes\r\n\"red shoes\"\r\n", "red shoes\n\"red shoes\"\n"},
        {"empty", "", ""},
        {"a CR of its own stays", "a\rb\r\n\r", "a\rb\n\r"},
        {"CR CR LF", "a\r\r\n", "a\r\n"},
        {"no CR", "abc\n", "abc\n"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.bytes;
        UseLineFeeds(text);
        EXPECT_EQ(text, c.expected);
    }
}

}  // namespace
