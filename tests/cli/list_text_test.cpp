#include <gtest/gtest.h>

#include <string>

#include "list_text.h"

namespace {

using namespace std::string_literals;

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
        EXPECT_EQ(ListTextFromBytes(c.bytes), c.expected);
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
        {"no mark: bytes pass", "\xC3\xA9t\xE9\n", "\xC3\xA9t\xE9\r\n"},
        {"no mark: NUL bytes pass", "a\0b\n"s, "a\0b\r\n"s},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListTextFromBytes(c.bytes), c.expected);
    }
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
