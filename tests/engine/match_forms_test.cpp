/*
 * Checks the small set of match forms (broad, phrase, exact, plus a negative mark) in each
 * notation it can take: flags, bits, wrap modes, names in a list, words in a sentence and markers
 * around a keyword. Where two functions are inverses, the test feeds the output of one to the
 * other, so a change to a written form must be made in its reader too. The last tests work on
 * whole texts, turning their lines into negatives and walking them line by line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "match_forms.h"

namespace {

TEST(MatchForms, ConvertsToAndFromFlagsBitsAndWrapModes) {
    struct Case {
        bool broad, phrase, exact;
        unsigned bits;
        std::optional<WrapMode> mode;
    };
    // All eight combinations of the three flags. A wrap mode exists only for a single form or for
    // all three, so the empty set and the pairs have none.
    const Case cases[] = {
        {false, false, false, 0, std::nullopt},
        {true, false, false, kBroadForm, WRAP_BROAD},
        {false, true, false, kPhraseForm, WRAP_PHRASE},
        {false, false, true, kExactForm, WRAP_EXACT},
        {true, true, false, kBroadForm | kPhraseForm, std::nullopt},
        {true, false, true, kBroadForm | kExactForm, std::nullopt},
        {false, true, true, kPhraseForm | kExactForm, std::nullopt},
        {true, true, true, kBroadForm | kPhraseForm | kExactForm, WRAP_ALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // The negative mark is kept apart from the forms: bits, count and wrap mode must be the
        // same with it and without it.
        for (bool negative : {false, true}) {
            const MatchForms f = MatchForms::FromFlags(c.broad, c.phrase, c.exact, negative);
            EXPECT_EQ(f.Bits(), c.bits);
            EXPECT_EQ(f.Broad(), c.broad);
            EXPECT_EQ(f.Phrase(), c.phrase);
            EXPECT_EQ(f.Exact(), c.exact);
            EXPECT_EQ(f.Negative(), negative);
            EXPECT_EQ(f.Count(), unsigned(c.broad) + unsigned(c.phrase) + unsigned(c.exact));
            EXPECT_EQ(f.ToWrapMode(), c.mode);
            EXPECT_EQ(MatchForms::FromBits(c.bits, negative), f);
            if (c.mode) {
                // A wrap mode says nothing about negatives, so the mark has to be put on
                // afterwards for the two sets to be equal.
                EXPECT_EQ(MatchForms::FromWrapMode(*c.mode).AsNegative(negative), f);
            }
        }
    }
    // A mode with no known form gives the empty set, unknown bits are dropped by FromBits, and two
    // sets that differ only in the negative mark are not equal.
    EXPECT_TRUE(MatchForms::FromWrapMode(static_cast<WrapMode>(7)).Empty());
    EXPECT_EQ(MatchForms::FromBits(0xFF).Bits(), MatchForms::All().Bits());
    EXPECT_NE(MatchForms(MatchForm::Exact), MatchForms(MatchForm::Exact).AsNegative());
}

TEST(MatchForms, ParsesNamesAndFormatsThemBack) {
    struct Case {
        const char* text;
        std::optional<MatchForms> expected;
    };
    const MatchForms broad = MatchForm::Broad;
    // Order, letter case, repeats and spaces around a name do not matter. An empty piece between
    // or after commas makes the whole text invalid, and so does "negative" alone, since it names
    // no form to negate.
    const Case cases[] = {
        {"broad", broad},
        {"Exact, PHRASE", MatchForms(MatchForm::Phrase).With(MatchForm::Exact)},
        {"all", MatchForms::All()},
        {"negative,broad", broad.AsNegative()},
        {" exact , negative ", MatchForms(MatchForm::Exact).AsNegative()},
        {"broad,broad", broad},
        {"negative", std::nullopt},
        {"", std::nullopt},
        {"broad,,exact", std::nullopt},
        {"broad,", std::nullopt},
        {"wide", std::nullopt},
        {"broad exact", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseMatchForms(c.text), c.expected);
    }
    EXPECT_EQ(FormatMatchForms(MatchForms::All().AsNegative()), "broad,phrase,exact,negative");
    EXPECT_EQ(FormatMatchForms(MatchForms()), "");
    // Starts at 1 because the empty set formats to an empty string, which does not parse; each
    // other set must survive the round trip.
    for (unsigned bits = 1; bits <= MatchForms::kAllBits; ++bits) {
        for (bool negative : {false, true}) {
            const MatchForms f = MatchForms::FromBits(bits, negative);
            SCOPED_TRACE(FormatMatchForms(f));
            EXPECT_EQ(ParseMatchForms(FormatMatchForms(f)), f);
        }
    }
}

TEST(MatchForms, InWordsForASentence) {
    // The given word goes before the last form only, with commas before that. The negative mark is
    // not put into words, so the caller has to mention it.
    const struct Case {
        MatchForms forms;
        const char* expected;
    } cases[] = {
        {MatchForm::Exact, "exact"},
        {MatchForms(MatchForm::Phrase).With(MatchForm::Exact), "phrase or exact"},
        {MatchForms::All().AsNegative(), "broad, phrase or exact"},
        {MatchForms(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(MatchFormsInWords(c.forms, "or"), c.expected);
    }
}

TEST(MatchForms, ReadsAResultLineBackIntoKeywordFormAndNegative) {
    struct Case {
        const char* line;
        std::optional<KeywordLine> expected;
    };
    using F = MatchForm;
    // The line is trimmed, a leading '-' is taken off, then a matching pair of markers, and what
    // is left is trimmed again: "  - [ red shoes ]\t" gives "red shoes", exact and negative. A
    // line such as "-[]" has a result with an empty keyword, whereas a blank line has no result.
    const Case cases[] = {
        {"red shoes", KeywordLine{"red shoes", F::Broad, false}},
        {"\"red shoes\"", KeywordLine{"red shoes", F::Phrase, false}},
        {"[red shoes]", KeywordLine{"red shoes", F::Exact, false}},
        {"-red shoes", KeywordLine{"red shoes", F::Broad, true}},
        {"-\"red shoes\"", KeywordLine{"red shoes", F::Phrase, true}},
        {"-[red shoes]", KeywordLine{"red shoes", F::Exact, true}},
        {"  - [ red shoes ]\t", KeywordLine{"red shoes", F::Exact, true}},
        // Unpaired markers are part of the keyword, as typed.
        {"[red shoes\"", KeywordLine{"[red shoes\"", F::Broad, false}},
        {"\"", KeywordLine{"\"", F::Broad, false}},
        {"size 10\" [wide]", KeywordLine{"size 10\" [wide]", F::Broad, false}},
        {"\"\"", KeywordLine{"", F::Phrase, false}},
        {"-[]", KeywordLine{"", F::Exact, true}},
        {"-", KeywordLine{"", F::Broad, true}},
        {"", std::nullopt},
        {" \t\r", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<KeywordLine> got = ParseKeywordLine(c.line);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        // Blank lines end here, after both sides agreed that there is no result; reading either
        // one below would be invalid.
        if (!got) continue;
        EXPECT_EQ(got->keyword, c.expected->keyword);
        EXPECT_EQ(got->form, c.expected->form);
        EXPECT_EQ(got->negative, c.expected->negative);
    }
}

TEST(MatchForms, WritesEachFormAndItsNegativeAsTheBoxShowsThem) {
    struct Case {
        MatchForm form;
        bool negative;
        const char* expected;
    };
    const Case cases[] = {
        {MatchForm::Broad, false, "red shoes"},     {MatchForm::Phrase, false, "\"red shoes\""},
        {MatchForm::Exact, false, "[red shoes]"},   {MatchForm::Broad, true, "-red shoes"},
        {MatchForm::Phrase, true, "-\"red shoes\""}, {MatchForm::Exact, true, "-[red shoes]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The leading x shows that the keyword is appended to what the string holds; substr(1)
        // takes it off again before the line is read back.
        std::string out = "x";
        AppendKeywordInForm(out, "red shoes", c.form, c.negative);
        EXPECT_EQ(out, std::string("x") + c.expected);
        const std::optional<KeywordLine> back = ParseKeywordLine(out.substr(1));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->form, c.form);
        EXPECT_EQ(back->negative, c.negative);
    }
}

TEST(MatchForms, ToNegativeLinesKeepsEachLinesFormAndSkipsBlankLines) {
    // The minus goes in front of the markers, not inside them, so each line keeps its form.
    EXPECT_EQ(ToNegativeLines("red shoes\r\n\"red shoes\"\r\n[red shoes]\r\n"),
              "-red shoes\r\n-\"red shoes\"\r\n-[red shoes]\r\n");
    // A box edited by hand: LF breaks, blank lines, one already negative, no final break.
    EXPECT_EQ(ToNegativeLines("  a \n\r\n-[b]\r\n\n c"), "-a\r\n-[b]\r\n-c\r\n");
    EXPECT_EQ(ToNegativeLines(""), "");
    // A '-' just inside the markers already makes the line negative (the phrase form of the
    // list keyword -cheap): marked again, it would read back as the keyword "-cheap".
    const std::string negatives = ToNegativeLines("\"-cheap\"\r\n[- cheap]\r\n-cheap\r\n");
    // All three lines come back byte for byte, including the space after the minus in the second
    // one.
    EXPECT_EQ(negatives, "\"-cheap\"\r\n[- cheap]\r\n-cheap\r\n");
    // The ASSERT inside the lambda leaves only the lambda, so the remaining lines are still
    // checked after a failure.
    ForEachBoxLine(negatives, [](std::string_view line) {
        if (line.empty()) return;
        const std::optional<KeywordLine> back = ParseKeywordLine(line);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->negative);
        EXPECT_EQ(back->keyword, "cheap") << line;
    });
}

TEST(MatchForms, ForEachBoxLineTakesCrLfLfAndAnUnendedLastLine) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A lone CR stays inside its line here, unlike in NormaliseLineBreaks, where it is a break. A
    // final break does not start another line, so "\r\n\r\n" gives two empty lines and not three.
    const Case cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"\r\n\r\n", {"", ""}},
        {"a\rb\r\n", {"a\rb"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        // Each view is copied into a string of its own, so the comparison below does not depend on
        // how long the view stays valid.
        ForEachBoxLine(c.text, [&](std::string_view line) { got.emplace_back(line); });
        EXPECT_EQ(got, c.lines);
    }
}

}  // namespace
