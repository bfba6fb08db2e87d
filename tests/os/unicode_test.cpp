// The UTF-8 <-> UTF-16 edge of the Windows build.
#include <gtest/gtest.h>

#include <string>

#include "os/unicode.h"

namespace {

TEST(Unicode, TextSurvivesTheTripToUtf16AndBack) {
    const std::string samples[] = {"", "plain", "обувь", "παπούτσια", "鞋子", "👟", "a\r\nb\nc"};
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        EXPECT_EQ(Narrow(Widen(sample)), sample);
    }
    // U+1F45F is above U+FFFF: less 0x10000 it is 0xF45F, whose upper ten bits give D83D and lower
    // ten DC5F.
    EXPECT_EQ(Widen("\xF0\x9F\x91\x9F"), std::wstring(L"\xD83D\xDC5F")) << "one surrogate pair";
    // The literals are split before b, a hex digit that would otherwise join the escape.
    EXPECT_EQ(Widen("a\xFF" "b"), std::wstring(L"a\xFFFD" L"b")) << "invalid UTF-8 is marked";
}

}  // namespace
