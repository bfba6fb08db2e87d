/*
 * Runs the line list tools and the line break normalisers on literal strings and compares the
 * exact bytes that come back. Most tests walk a table of cases and put the case's name in a
 * SCOPED_TRACE; as they compare with EXPECT, a failing case does not hide the later ones. Split
 * appends to the list it is given and Wrap rewrites the text it is given. A test that calls either
 * of them twice on one variable therefore depends on the order of its calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "line_breaks.h"
#include "line_list_tools.h"

namespace {

// The expected list is what Split leaves in an empty list, so its size is also the expected return
// value.
struct SplitCase {
    const char* name;
    std::string text;
    StringList expected;
};

TEST(LineListTools, SplitCutsAtEveryLineBreakAndDropsTheTail) {
    // A piece exists only where a break ends it. "a\r\n\r\nb\r\n" has three breaks and gives three
    // pieces, the middle one empty; "a\r\nb" has one break, so "b" is dropped. In "a\r\r\n\nb\r\n"
    // the first CR has no LF behind it and stays with "a", and the second LF has no CR before it
    // and opens the next piece.
    const SplitCase cases[] = {
        {"empty piece between breaks", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"text after the last break", "a\r\nb", {"a"}},
        {"no break at all", "abc", {}},
        {"empty text", "", {}},
        {"bare LF and CR are not breaks", "a\nb\rc\r\n", {"a\nb\rc"}},
        {"CR before the break stays", "a\r\r\n\nb\r\n", {"a\r", "\nb"}},
        {"multi-byte characters whole", "обувь\r\n鞋 👟\r\n", {"обувь", "鞋 👟"}},
    };
    CLineListTools tools;
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, because Split appends and would otherwise carry over the
        // pieces of the case before.
        StringList out;
        EXPECT_EQ(tools.Split(out, c.text, "\r\n"), c.expected.size());
        EXPECT_EQ(out, c.expected);
    }
}

TEST(LineListTools, SplitAppendsBehindWhatTheListHolds) {
    CLineListTools tools;
    StringList out{"kept"};
    // The return value is the size of the whole list, not the number of pieces added: one kept and
    // one new make 2.
    EXPECT_EQ(tools.Split(out, "x\r\n", "\r\n"), 2u);
    EXPECT_EQ(out, (StringList{"kept", "x"}));
    EXPECT_EQ(tools.Split(out, "", "\r\n"), 2u);
    EXPECT_EQ(tools.Split(out, "y\r\n", ""), 2u) << "an empty separator must not loop";
}

TEST(LineListTools, JoinEndsEveryElementWithTheSeparator) {
    CLineListTools tools;
    // Preset so that a Join of no elements can be seen to return false and leave the target alone,
    // while the next Join replaces the old text instead of adding to it.
    Text out = "untouched";
    EXPECT_FALSE(tools.Join({}, out, "\r\n"));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(tools.Join({"a", "b"}, out, "\r\n"));
    EXPECT_EQ(out, "a\r\nb\r\n");
}

TEST(LineListTools, ContainsIgnoresEndWhiteSpaceButNotCase) {
    CLineListTools tools;
    // Both sides are compared without their end white space: the stored " shoes\t" matches
    // "shoes", and the stored "Red" matches "\vRed ", so a vertical tab counts as white space too.
    const StringList list{" shoes\t", "Red"};
    EXPECT_TRUE(tools.Contains(list, "shoes"));
    EXPECT_TRUE(tools.Contains(list, "\vRed "));
    EXPECT_FALSE(tools.Contains(list, "red"));
    EXPECT_FALSE(tools.Contains(list, "sho es"));
    EXPECT_EQ(list[0], " shoes\t") << "the list itself is not trimmed";
}

struct LinesCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(LineListTools, UniqueLinesKeepsFirstOccurrenceTrimmed) {
    // In the first case the trimmed lines are b, a, empty, b, a: the empty one goes and the two
    // repeats go, leaving b and a in order of first appearance. Unlike Split, a last line without
    // a break is kept, and it gets a break in the result.
    const LinesCase cases[] = {
        {"trim, drop empty, first wins", " b\r\na\r\n\r\nb \r\na\r\n", "b\r\na\r\n"},
        {"only white space", " \r\n\t\r\n\r\n  ", ""},
        {"case is significant", "Shoes\r\nshoes\r\nShoes\r\n", "Shoes\r\nshoes\r\n"},
        {"inner white space kept", "red  shoes\r\nred shoes\r\n", "red  shoes\r\nred shoes\r\n"},
        {"last line without break", "a\r\nb", "a\r\nb\r\n"},
        {"prefixes are different lines", "ab\r\na\r\nabc\r\na\r\n", "ab\r\na\r\nabc\r\n"},
        {"ideographic space is not white space", "\xe3\x80\x80x\r\nx\r\n",
         "\xe3\x80\x80x\r\nx\r\n"},
    };
    CLineListTools tools;
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tools.UniqueLines(c.input), c.expected);
    }
}

struct WrapCase {
    const char* name;
    std::string input;
    WrapMode mode;
    std::string expected;
};

TEST(LineListTools, WrapWritesEachForm) {
    // One marker is taken from each end, then the form is written, then repeats are dropped over
    // the whole result. For ["x"] the brackets go and "x" with its quotes is the keyword, giving
    // "x", ""x"" and ["x"]; the next line x gives x, "x" and [x], of which "x" is already there,
    // so five lines remain.
    const WrapCase cases[] = {
        {"broad strips markers and dedupes", "[shoes]\r\nshoes\r\n", WRAP_BROAD, "shoes\r\n"},
        {"one marker per end only", "\"\"shoes\"\"\r\n", WRAP_BROAD, "\"shoes\"\r\n"},
        {"phrase", "shoes\r\n", WRAP_PHRASE, "\"shoes\"\r\n"},
        {"phrase of a phrase", "\"shoes\"\r\n", WRAP_PHRASE, "\"shoes\"\r\n"},
        {"phrase of an exact", "[shoes]\r\n", WRAP_PHRASE, "\"shoes\"\r\n"},
        {"exact of a phrase", "\"shoes\"\r\n", WRAP_EXACT, "[shoes]\r\n"},
        {"markers matched independently", "[shoes\"\r\n", WRAP_EXACT, "[shoes]\r\n"},
        {"all three, keyword by keyword", "shoes\r\nred\r\n", WRAP_ALL,
         "shoes\r\n\"shoes\"\r\n[shoes]\r\nred\r\n\"red\"\r\n[red]\r\n"},
        {"all three dedupe across forms", "[\"x\"]\r\nx\r\n", WRAP_ALL,
         "\"x\"\r\n\"\"x\"\"\r\n[\"x\"]\r\nx\r\n[x]\r\n"},
        {"inner space kept inside markers", "[ red shoes ]\r\n", WRAP_PHRASE,
         "\" red shoes \"\r\n"},
        {"broad trims what the markers held", "[ red shoes ]\r\n", WRAP_BROAD,
         "red shoes\r\n"},
        {"unknown mode only trims", " [x] \r\n[x]\r\n", static_cast<WrapMode>(7), "[x]\r\n"},
        {"bare LF is not a line break", "a\nb\r\n", WRAP_EXACT, "[a\nb]\r\n"},
        {"UTF-8 passes through", "обувь\r\n鞋\r\n", WRAP_PHRASE,
         "\"обувь\"\r\n\"鞋\"\r\n"},
    };
    CLineListTools tools;
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Wrap changes its argument, so it works on a copy and the constant case stays as written.
        Text text = c.input;
        EXPECT_EQ(tools.Wrap(text, c.mode), c.expected);
    }
}

// A keyword made only of markers and white space used to come out as a blank, a lone quote
// or an empty pair of brackets; now it gives no line in any form.
TEST(LineListTools, WrapDropsKeywordsThatAreOnlyMarkers) {
    // Nothing is left of these once a marker is taken from each end and the rest is trimmed:
    // "[\t\"" loses the bracket and the quote, and the tab that remains is white space.
    const char* const lines[] = {"\"", "\"\"", "[]", "[ ]", "[", "]", "\" \"", "[\t\""};
    CLineListTools tools;
    for (const char* line : lines) {
        for (const WrapMode mode : {WRAP_BROAD, WRAP_PHRASE, WRAP_EXACT, WRAP_ALL}) {
            SCOPED_TRACE(std::string(line) + " in mode " + std::to_string(mode));
            Text text = std::string(line) + "\r\nkeep\r\n";
            // What "keep" gives on its own is the expected result, so one comparison serves every
            // mode, including WRAP_ALL with its three lines.
            Text keepAlone = "keep";
            EXPECT_EQ(tools.Wrap(text, mode), tools.Wrap(keepAlone, mode));
            Text alone = line;
            EXPECT_EQ(tools.Wrap(alone, mode), "") << "no line at all, not an empty one";
        }
    }
}

TEST(LineListTools, WrapNormalisesItsInputForTheNextCall) {
    CLineListTools tools;
    Text text = "  red\r\nblue \r\n\r\n";
    EXPECT_EQ(tools.Wrap(text, WRAP_BROAD), "red\r\nblue\r\n");
    // The argument now holds the trimmed lines without the blank one, and the WRAP_EXACT call
    // below starts from that text.
    EXPECT_EQ(text, "red\r\nblue\r\n");
    EXPECT_EQ(tools.Wrap(text, WRAP_EXACT), "[red]\r\n[blue]\r\n");
    Text blank = " \t\r\n ";
    EXPECT_EQ(tools.Wrap(blank, WRAP_BROAD), "");
    // With no keyword in the input the result is empty, but the argument is left as a single
    // break, not as an empty string.
    EXPECT_EQ(blank, "\r\n");
}

}  // namespace

namespace {

TEST(LineBreaks, EveryKindOfBreakBecomesCrLf) {
    // Only CR followed by LF counts as one break. "a\r\r\nb" is therefore a lone CR and a pair,
    // two breaks, and "a\n\r" is an LF and a CR, also two.
    const std::pair<std::string, std::string> cases[] = {
        {"a\nb\rc\r\nd", "a\r\nb\r\nc\r\nd"},
        {"a\n\nb", "a\r\n\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"a\n\r", "a\r\n\r\n"},
        {"\r\n", "\r\n"},
        {"", ""},
        {"обувь\n鞋", "обувь\r\n鞋"},
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(NormaliseLineBreaks(input), expected);
        // Both variants must agree on each input, so the second one gets its own copy to
        // overwrite.
        Text inPlace = input;
        NormaliseLineBreaksInPlace(inPlace);
        EXPECT_EQ(inPlace, expected) << "in place";
    }
}

}  // namespace
