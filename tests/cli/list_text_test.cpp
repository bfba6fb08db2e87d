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
        {"other white space untouched", "a\tb\vc\fd", "a\tb\vc\fd"},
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
        {"unpaired high surrogate", "\xFF\xFE\x3D\xD8" "a\0"s, "\xEF\xBF\xBD" "a"},
        {"unpaired low surrogate", "\xFF\xFE\x5F\xDC"s, "\xEF\xBF\xBD"},
        {"high surrogate at the end", "\xFF\xFE\x3D\xD8"s, "\xEF\xBF\xBD"},
        {"odd last byte", "\xFF\xFE" "a\0b"s, "a\xEF\xBF\xBD"},
        {"UTF-16 mark alone", "\xFF\xFE", ""},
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
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decoded(c.bytes), c.expected);
    }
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
