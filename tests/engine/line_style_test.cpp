/*
 * Checks how one line is built and cleaned: keywords are appended with a joiner, then the line is
 * lowercased and its white space squeezed as a LineStyle asks. The tests go from single code
 * points to whole lines and end with the bound on how many bytes lowercasing can add to a joined
 * line. Bytes that are not valid UTF-8 appear throughout, since they must come through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "line_style.h"
#include "unicode_tables.h"

namespace {

TEST(LineStyle, SimpleLowercaseIsOneCodePointToOne) {
    struct Mapping {
        char32_t from, to;
    };
    // A code point without a simple mapping comes back as it is, and so does 0x110000, which lies
    // just past the last valid code point. Several targets lie far from their source, such as the
    // Ohm sign, which maps to the Greek omega.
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
    // Literals are split before B and b because a hex escape takes in each hex digit that follows
    // it, and those letters are hex digits. In the case of stray bytes beside white space, C2 A0
    // is a whole no-break space and becomes a plain one, while the lone E2, C2 and A0 around it
    // stay.
    const Case cases[] = {
        {"nothing asked", {}, "Red  Shoes", "Red  Shoes"},
        {"lowercase", {.lowercase = true}, "Red SHOES İstanbul ÖL Ⱥ", "red shoes istanbul öl ⱥ"},
        {"lowercase keeps bytes that are not UTF-8", {.lowercase = true},
         "A\xC3\x28\xFF" "B\xE2\x82", "a\xC3\x28\xFF" "b\xE2\x82"},
        {"squeeze every kind of ASCII white space, and none left at the ends",
         {.squeezeSpaces = true}, " a \t\v\f b\r\nc  ", "a b c"},
        {"both, markers untouched", {.joiner = Joiner::Space, .lowercase = true, .squeezeSpaces = true},
         "[ RED   Shoes ]", "[ red shoes ]"},
        {"no-break spaces", {.squeezeSpaces = true},
         "red\u00A0\u00A0shoes\u00A0", "red shoes"},
        {"ideographic spaces between CJK keywords", {.squeezeSpaces = true},
         "\u4FBF\u5B9C\u3000\u3000\u978B", "\u4FBF\u5B9C \u978B"},
        {"every other White_Space character, mixed with ASCII ones",
         {.squeezeSpaces = true},
         "\u3000a\u0085b\u1680c\u2000\u2005\u200Ad\u2028e\u2029f\u202F \u205Fg\t\u3000",
         "a b c d e f g"},
        {"near white space that is none: zero-width space, joiners, marks",
         {.squeezeSpaces = true}, "a\u200Bb\u200Dc\u2060d\uFEFFe", "a\u200Bb\u200Dc\u2060d\uFEFFe"},
        {"a no-break space stays without squeezing", {.lowercase = true},
         "Red\u00A0\u00A0Shoes\u00A0", "red\u00A0\u00A0shoes\u00A0"},
        {"nothing asked keeps every byte", {}, "a\u3000\u3000b\u00A0", "a\u3000\u3000b\u00A0"},
        {"bytes that are not UTF-8 beside white space stay", {.squeezeSpaces = true},
         "\xE2\xC2\xA0\xC2 \xA0x", "\xE2 \xC2 \xA0x"},
        {"a line of white space alone", {.squeezeSpaces = true}, "\u00A0 \u3000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand to show that NormaliseLine replaces the output and does not append to
        // it.
        std::string out = "stale";
        NormaliseLine(c.line, c.style, out);
        EXPECT_EQ(out, c.want);
    }
}

TEST(LineStyle, JoinerSkipsEmptyKeywordsAndIsNamed) {
    std::string line;
    // The space is written only between two keywords that have text: the first "" adds nothing,
    // "cheap" finds an empty line and gets no space, and "london" gets one.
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
    // The third pair joins C8 and BA into Ⱥ, whose lowercase takes three bytes instead of two. The
    // fourth completes a three-byte character whose lowercase is shorter, so a line may also
    // shrink.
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
        // The bound is taken from the keywords as lines of a list, where the halves are still
        // apart. For "x\xC8" and "\xBAy" the joined line grows from 4 bytes to 5, so the bound
        // must be at least 1 although the list holds no whole Ⱥ.
        EXPECT_LE(lowered.size(), line.size() + LowercaseGrowthBound(pair[0] + "\r\n" + pair[1]));
    }
    // Ⱥ and Ⱦ grow by one byte each; À and É take two bytes in either case and add nothing.
    EXPECT_EQ(LowercaseGrowthBound("Ⱥ and Ⱦ, ÀÉ"), 2u);
}

}  // namespace
