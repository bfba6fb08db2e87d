#include <gtest/gtest.h>

#include <string>

#include "line_style.h"
#include "unicode_tables.h"

namespace {

TEST(LineStyle, SimpleLowercaseIsOneCodePointToOne) {
    struct Mapping {
        char32_t from, to;
    };
    const Mapping cases[] = {
        {U'A', U'a'},   {U'Z', U'z'},   {U'a', U'a'},    {U'0', U'0'},   {U'[', U'['},
        {U'É', U'é'},   {0x0130, U'i'} /* İ: no combining dot, whatever the locale */,
        {U'Σ', U'σ'},   {U'ς', U'ς'},   {0x1E9E, U'ß'},  {0x2126, U'ω'} /* Ohm sign */,
        {U'Ⱥ', U'ⱥ'},   {U'Ж', U'ж'},   {0x10400, 0x10428} /* Deseret */,
        {U'鞋', U'鞋'}, {0x1F45F, 0x1F45F}, {0x0149, 0x0149} /* no simple mapping */,
        {0x10FFFF, 0x10FFFF}, {0x110000, 0x110000},
    };
    for (const Mapping& m : cases) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned>(m.from)));
        EXPECT_EQ(SimpleLowercase(m.from), m.to);
    }
}

TEST(LineStyle, NormaliseLineLowersAndSqueezes) {
    struct Case {
        const char* name;
        LineStyle style;
        std::string line, want;
    };
    const Case cases[] = {
        {"nothing asked", {}, "Red  Shoes", "Red  Shoes"},
        {"lowercase", {.lowercase = true}, "Red SHOES İstanbul ÖL Ⱥ", "red shoes istanbul öl ⱥ"},
        {"lowercase keeps bytes that are not UTF-8", {.lowercase = true},
         "A\xC3\x28\xFF" "B\xE2\x82", "a\xC3\x28\xFF" "b\xE2\x82"},
        {"squeeze every kind of white space", {.squeezeSpaces = true},
         " a \t\v\f b\r\nc  ", " a b c "},
        {"both, markers untouched", {.joiner = Joiner::Space, .lowercase = true, .squeezeSpaces = true},
         "[ RED   Shoes ]", "[ red shoes ]"},
        {"the ideographic space is not white space", {.squeezeSpaces = true},
         "a\xe3\x80\x80\xe3\x80\x80" "b", "a\xe3\x80\x80\xe3\x80\x80" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "stale";
        NormaliseLine(c.line, c.style, out);
        EXPECT_EQ(out, c.want);
    }
}

TEST(LineStyle, JoinerSkipsEmptyKeywordsAndIsNamed) {
    std::string line;
    for (const char* keyword : {"", "cheap", "", "london"}) AppendKeyword(line, keyword, Joiner::Space);
    EXPECT_EQ(line, "cheap london");
    line.clear();
    for (const char* keyword : {"日本", "", "旅行"}) AppendKeyword(line, keyword, Joiner::None);
    EXPECT_EQ(line, "日本旅行");
    EXPECT_EQ(ParseJoiner("Space"), Joiner::Space);
    EXPECT_EQ(ParseJoiner("NONE"), Joiner::None);
    EXPECT_EQ(ParseJoiner("tab"), std::nullopt);
    EXPECT_EQ(ParseJoiner(JoinerName(Joiner::None)), Joiner::None);
}

// Two keywords joined without a space can complete a character between them, so the bound
// must hold for the joined line, not only for each keyword.
TEST(LineStyle, LowercaseGrowthBoundCoversJoinedLines) {
    const std::string keywords[][2] = {
        {"Ⱥ", "Ⱦ"}, {"abc", "ABC"}, {"x\xC8", "\xBAy"}, {"\xE2\xB1", "\xAF"}, {"", ""},
    };
    for (const auto& pair : keywords) {
        SCOPED_TRACE(pair[0] + "|" + pair[1]);
        std::string line;
        AppendKeyword(line, pair[0], Joiner::None);
        AppendKeyword(line, pair[1], Joiner::None);
        std::string lowered;
        NormaliseLine(line, {.joiner = Joiner::None, .lowercase = true, .squeezeSpaces = false},
                      lowered);
        EXPECT_LE(lowered.size(), line.size() + LowercaseGrowthBound(pair[0] + "\r\n" + pair[1]));
    }
    EXPECT_EQ(LowercaseGrowthBound("Ⱥ and Ⱦ, ÀÉ"), 2u);
}

}  // namespace
