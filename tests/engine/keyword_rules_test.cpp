#include <gtest/gtest.h>


#include <string>

#include "keyword_rules.h"
#include "unicode_tables.h"

namespace {

// Each rule has its own bit, so the breaches of one keyword are joined with | and 0 means that it
// breaks none.
constexpr unsigned kChars = RuleBit(KeywordRule::TooManyCharacters);
constexpr unsigned kWords = RuleBit(KeywordRule::TooManyWords);
constexpr unsigned kSymbols = RuleBit(KeywordRule::InvalidCharacters);
constexpr unsigned kUtf8 = RuleBit(KeywordRule::InvalidUtf8);
constexpr unsigned kEmpty = RuleBit(KeywordRule::Empty);
constexpr unsigned kNegPhrase = RuleBit(KeywordRule::NegativePhraseWords);
constexpr unsigned kNegExact = RuleBit(KeywordRule::NegativeExactWords);
constexpr unsigned kNegBroad = RuleBit(KeywordRule::NegativeBroad);
constexpr unsigned kFormula = RuleBit(KeywordRule::FormulaStart);
constexpr unsigned kControl = RuleBit(KeywordRule::ControlCharacters);

// The count is of pieces, not bytes: Repeat("靴", 80) is 80 characters but 240 bytes.
std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// n words "w1 w2 ...", each of a few letters.
std::string Words(std::size_t n, std::string_view separator = " ") {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += separator;
        out += "kw";
        // Words are three letters long, so 11 of them with single spaces take 43 characters. That
        // stays well below the character limits, and only rules about words can fail.
        out += static_cast<char>('a' + i % 26);
    }
    return out;
}

// Uses EXPECT_TRUE because gtest's ASSERT macros need a function that returns void. The line must
// still not be dereferenced when parsing fails, hence the 0, which comes with a recorded failure.
unsigned Check(Platform platform, const std::string& line) {
    const auto parsed = ParseKeywordLine(line);
    EXPECT_TRUE(parsed) << line;
    return parsed ? CheckKeyword(platform, *parsed) : 0;
}

struct RuleCase {
    const char* name;
    std::string line;
    unsigned google, microsoft, amazon;  // the rules each platform reports
};

// Taking the array by reference lets N be deduced and keeps the range-based loop working; a plain
// pointer would lose the size.
template <std::size_t N>
void ExpectRules(const RuleCase (&cases)[N]) {
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(Platform::Google, c.line), c.google);
        EXPECT_EQ(Check(Platform::Microsoft, c.line), c.microsoft);
        EXPECT_EQ(Check(Platform::Amazon, c.line), c.amazon);
    }
}

// Limits are inclusive. Google and Amazon accept 80 characters and 10 words, and Microsoft accepts
// 100 characters and has no word limit at 11. A line of 101 characters therefore fails on all
// three, while 81 fails on two.
TEST(KeywordRules, EachLimitHoldsAtItsValueAndFailsOnePast) {
    const std::string a80 = Repeat("a", 80), a81 = Repeat("a", 81);
    const RuleCase cases[] = {
        {"80 characters", a80, 0, 0, 0},
        {"81 characters", a81, kChars, 0, kChars},
        {"100 characters", Repeat("a", 100), kChars, 0, kChars},
        {"101 characters", Repeat("a", 101), kChars, kChars, kChars},
        // The match syntax and a negative's '-' are not part of the keyword.
        {"phrase of 80", "\"" + a80 + "\"", 0, 0, 0},
        {"phrase of 81", "\"" + a81 + "\"", kChars, 0, kChars},
        {"negative exact of 80", "-[" + a80 + "]", 0, 0, 0},
        {"negative exact of 81", "-[" + a81 + "]", kChars, 0, kChars},
        {"10 words", Words(10), 0, 0, 0},
        {"11 words", Words(11), kWords, 0, kWords},
        {"10 words, runs of spaces", Words(10, "   "), 0, 0, 0},
        {"exact, 11 words", "[" + Words(11) + "]", kWords, 0, kWords},
        // Characters are code points: a CJK character is one, though three bytes in UTF-8.
        {"80 CJK characters", Repeat("靴", 80), 0, 0, 0},
        {"81 CJK characters", Repeat("靴", 81), kChars, 0, kChars},
        // A combining mark is a code point of its own, and allowed beside its letter.
        {"79 letters and a combining mark", Repeat("a", 78) + "e\xCC\x81", 0, 0, 0},
        {"80 letters and a combining mark", Repeat("a", 79) + "e\xCC\x81", kChars, 0, kChars},
        {"empty phrase", "\"\"", kEmpty, kEmpty, kEmpty},
        {"empty exact", "[ ]", kEmpty, kEmpty, kEmpty},
    };
    ExpectRules(cases);
}

TEST(KeywordRules, GoogleAllowsLettersDigitsMarksOfAnyScriptAndItsSymbols) {
    for (char symbol : kAllowedSymbols) {
        // The symbol stands between two letters because at the front of a line it could be read as
        // syntax, as '-' is for a negative.
        const std::string keyword = std::string("a") + symbol + "b";
        SCOPED_TRACE(keyword);
        EXPECT_EQ(Check(Platform::Google, keyword), 0u);
    }
    const char* allowed[] = {
        "обувь",                        // Cyrillic
        "鞋子 靴",                      // CJK
        "हिंदी",                          // Devanagari, with spacing and non-spacing marks
        "café",                         // precomposed é
        "cafe\xCC\x81",                 // e and a combining acute accent
        "\xD9\xA1\xD9\xA2\xD9\xA3",     // Arabic-Indic digits
        "\xF0\xA0\x80\x80",             // a CJK extension B ideograph, four bytes
        "c++ 4.5/5 \"best\" [deal]",    // symbols inside a broad keyword
    };
    for (const char* keyword : allowed) {
        SCOPED_TRACE(keyword);
        EXPECT_EQ(Check(Platform::Google, keyword), 0u);
    }
    // (A keyword beginning with @ or holding a tab fails everywhere: see below.)
    const char* refused[] = {"shoes!", "50%", "red, shoes", "shoe*", "a;b",      "(new)",
                             "a=b",    "~x",  "€5",         "a\\b",  "shoes 👟", "a|b",
                             "a?"};
    for (const char* keyword : refused) {
        SCOPED_TRACE(keyword);
        // Comparing the whole mask makes "a=b" show two things: = is refused by the character
        // list, and it is no formula start when it is not first.
        EXPECT_EQ(Check(Platform::Google, keyword), kSymbols);
        // Neither of the other platforms publishes a character list.
        EXPECT_EQ(Check(Platform::Microsoft, keyword), 0u);
        EXPECT_EQ(Check(Platform::Amazon, keyword), 0u);
    }
}

// A keyword a spreadsheet would run, or one holding control codes, is refused by every
// platform's check: an editor's table keeps keywords as they are, and is often opened in a
// spreadsheet on its way to the platform.
TEST(KeywordRules, FormulaStartsAndControlCharactersFailOnEveryPlatform) {
    struct Case {
        std::string line;
        unsigned everywhere;  // besides Google's character list
        // Whether Google's character list refuses the keyword as well: true for "@home", false for
        // "+cheap shoes".
        bool googleSymbols;
    };
    const Case cases[] = {
        {"=1+1", kFormula, true},
        {"=HYPERLINK(\"http://x.example/?q\",\"click\")", kFormula, true},
        {"@SUM(1+1)", kFormula, true},
        {"@home", kFormula, true},
        {"-[=cheap]", kFormula, true},          // a negative: the keyword is "=cheap"
        {"\"=cheap shoes\"", kFormula, true},   // inside the match syntax
        {"a=b", 0, true},                       // only a keyword's first character counts
        {"+cheap shoes", 0, false},             // + is a modifier's syntax, never refused
        {"a\tb", kControl, true},
        {"red\x1B[31mshoes", kControl, true},   // an escape sequence for a terminal
        {"next\xC2\x85line", kControl, true},   // U+0085, a C1 control
        {"del\x7F", kControl, true},
        {"=a\tb", kFormula | kControl, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The inner parentheses are needed, since | binds tighter than ?: and would otherwise
        // become part of the condition. For "=a\tb" Google reports three rules: formula start,
        // control character and refused symbol.
        EXPECT_EQ(Check(Platform::Google, c.line), c.everywhere | (c.googleSymbols ? kSymbols : 0));
        EXPECT_EQ(Check(Platform::Microsoft, c.line), c.everywhere);
        EXPECT_EQ(Check(Platform::Amazon, c.line), c.everywhere);
    }
}

// The check's examples reach a terminal and message boxes: control codes and stray bytes are
// shown by their values, everything else as it is.
TEST(KeywordRules, ExamplesAreShownVisibly) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // A control character is shown by its code point and a stray byte by its own value. U+0085
    // therefore appears as one \x85 although it takes two bytes, C2 85, and FF appears as \xFF.
    // Letters of other scripts and emoji pass through unchanged.
    const Case cases[] = {
        {"red shoes", "red shoes"},
        {"обувь 靴 👟", "обувь 靴 👟"},
        {"a\tb", "a\\x09b"},
        {"\x1B]0;owned\x07x", "\\x1B]0;owned\\x07x"},
        {"nel\xC2\x85", "nel\\x85"},
        {"bad\xFF", "bad\\xFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // AppendVisibly adds to the string it is given, so each case starts with an empty one.
        std::string out;
        AppendVisibly(out, c.text);
        EXPECT_EQ(out, c.shown);
    }
    // The summary must follow the same rule. Both checks are needed: a summary that left the
    // example out would hold no escape either, and only the second check would notice.
    CKeywordChecker check(Platform::Microsoft);
    check.CheckText("red\x1B[2Jshoes\r\n");
    EXPECT_EQ(check.Summary().find('\x1B'), std::string::npos) << check.Summary();
    EXPECT_NE(check.Summary().find("red\\x1B[2Jshoes"), std::string::npos) << check.Summary();
}

// A negative's form decides which word rule applies. Amazon stops negative phrases at 4 words and
// negative exacts at 10, each under its own rule in place of the general one, while its negative
// broads fall under the general limit. A bare "-" parses as an empty negative broad, so Microsoft
// reports two rules for it.
TEST(KeywordRules, NegativeKeywordsHaveTheirOwnLimits) {
    const RuleCase cases[] = {
        {"amazon negative phrase of 4 words", "-\"" + Words(4) + "\"", 0, 0, 0},
        {"amazon negative phrase of 5 words", "-\"" + Words(5) + "\"", 0, 0, kNegPhrase},
        {"positive phrase of 5 words", "\"" + Words(5) + "\"", 0, 0, 0},
        {"negative exact of 10 words", "-[" + Words(10) + "]", 0, 0, 0},
        {"negative exact of 11 words", "-[" + Words(11) + "]", kWords, 0, kNegExact},
        {"negative broad of 11 words", "-" + Words(11), kWords, kNegBroad, kWords},
        {"negative phrase of 11 words", "-\"" + Words(11) + "\"", kWords, 0, kNegPhrase},
        // Microsoft Advertising's negative keywords are phrase or exact only.
        {"negative broad", "-red shoes", 0, kNegBroad, 0},
        {"negative phrase", "-\"red shoes\"", 0, 0, 0},
        {"bare minus", "-", kEmpty, kEmpty | kNegBroad, kEmpty},
    };
    ExpectRules(cases);
}

// A bad byte breaks only the UTF-8 rule and is not also reported as a refused symbol; "\xFF!" gets
// both bits because of the "!". With 80 letters the bad byte is character 81, past the limit of
// Google and Amazon but not Microsoft's 100. When adding cases, keep hex digits from directly
// following a \x escape, as the escape would take them in.
TEST(KeywordRules, InvalidUtf8FailsItsOwnRuleAndIsStillMeasured) {
    const RuleCase cases[] = {
        {"stray byte", "shoes\xFF", kUtf8, kUtf8, kUtf8},
        {"lone continuation byte", "\x80shoes", kUtf8, kUtf8, kUtf8},
        {"overlong slash", "a\xC0\xAF", kUtf8, kUtf8, kUtf8},
        {"surrogate", "a\xED\xA0\x80", kUtf8, kUtf8, kUtf8},
        {"beyond U+10FFFF", "a\xF4\x90\x80\x80", kUtf8, kUtf8, kUtf8},
        {"truncated at the end", "a\xE2\x82", kUtf8, kUtf8, kUtf8},
        {"truncated before ASCII", "\xE2\x82z", kUtf8, kUtf8, kUtf8},
        // Each bad byte counts as one character.
        {"79 letters and a bad byte", Repeat("a", 79) + "\xFF", kUtf8, kUtf8, kUtf8},
        {"80 letters and a bad byte", Repeat("a", 80) + "\xFF", kUtf8 | kChars, kUtf8,
         kUtf8 | kChars},
        {"bad byte and a refused symbol", "\xFF!", kUtf8 | kSymbols, kUtf8, kUtf8},
    };
    ExpectRules(cases);
}

TEST(KeywordRules, MeasuresCharactersAndWords) {
    struct Case {
        const char* keyword;
        std::size_t characters, words;
    };
    // Spaces count as characters but only separate words, so " a  b " has 6 characters and 2
    // words. Characters are not bytes: "обувь да" has 8 in 15 bytes. The longer cases put a word's
    // start or end at byte 8 or 16, or run one word across blocks, where a count kept per block
    // could lose a word or count it twice.
    const Case cases[] = {
        {"", 0, 0},          {"a", 1, 1},       {" a  b ", 6, 2},
        {"обувь да", 8, 2},  {"靴\xE3\x80\x80靴", 3, 1},  // an ideographic space joins
        // Words meeting the edges of the 8-byte blocks the count reads at once.
        {"a       b", 9, 2},          {"       a b", 10, 2},
        {"abcdefgh ijklmnop", 17, 2}, {"abcdefghijklmnopq", 17, 1},
        {"                 ", 17, 0}, {"a b c d e f g h i j k", 21, 11},
        {"        abcdefgh        x", 25, 2},
        {"обувь обувь обувь обувь", 23, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        const KeywordMeasure m = MeasureKeyword(c.keyword);
        EXPECT_EQ(m.characters, c.characters);
        EXPECT_EQ(m.words, c.words);
    }
}

// Several values sit on the edge of a range, such as D7A3, a letter, and D7A4 right after it,
// which is not. Surrogates and values past 10FFFF, up to FFFFFFFF, must come back as Other, so
// callers need no range check of their own.
TEST(UnicodeTables, ClassifiesFromTheCharacterDatabase) {
    struct Case {
        char32_t cp;
        CharClass cls;
    };
    const Case cases[] = {
        {U'A', CharClass::Letter},     {U'z', CharClass::Letter},    {U'0', CharClass::Digit},
        {U' ', CharClass::Other},      {U'!', CharClass::Other},     {0x00E9, CharClass::Letter},
        {0x0301, CharClass::Mark},     {0x0660, CharClass::Digit},   {0x0903, CharClass::Mark},
        {0x20DD, CharClass::Mark},     {0x3400, CharClass::Letter},  {0x4DBF, CharClass::Letter},
        {0x4E00, CharClass::Letter},   {0x9FFF, CharClass::Letter},  {0xAC00, CharClass::Letter},
        {0xD7A3, CharClass::Letter},   {0xD7A4, CharClass::Other},   {0xD800, CharClass::Other},
        {0x20AC, CharClass::Other},    {0x1F45F, CharClass::Other},  {0x20000, CharClass::Letter},
        {0x1D7CE, CharClass::Digit},   {0x10FFFF, CharClass::Other}, {0x110000, CharClass::Other},
        {0xFFFFFFFF, CharClass::Other},
    };
    for (const Case& c : cases) {
        // The cast makes the trace print a plain number, in decimal: U+0301 shows as 769.
        SCOPED_TRACE(static_cast<unsigned>(c.cp));
        EXPECT_EQ(ClassifyCodePoint(c.cp), c.cls);
    }
    // Only the presence of a version is checked, so new tables do not need a change here.
    EXPECT_FALSE(UnicodeTablesVersion().empty());
}

TEST(KeywordChecker, CountsFailingLinesPerRuleWithTheFirstExamples) {
    // The second argument caps the examples kept for each rule at 2; the counts go on beyond it.
    CKeywordChecker check(Platform::Google, 2);
    const std::string text = "red shoes\r\n"
                             "shoes!\r\n"
                             "\r\n"
                             "\"50%\"\r\n"
                             "[a@b]\n" +
                             Repeat("x", 81) + "!\r\n" + Words(11) + "\r\n   \r\nfine";
    check.CheckText(text);
    // The text has nine lines, two of them blank and not counted. Five of the seven others fail,
    // yet the counts per rule add up to 6, because the line of 81 x's and a "!" breaks both the
    // length and the character rule.
    EXPECT_EQ(check.LinesChecked(), 7u);
    EXPECT_EQ(check.FailingLines(), 5u);
    // There is one result for each rule the platform checks, even when no line broke it. The
    // default branch below depends on this to find its zero counts.
    ASSERT_EQ(check.Results().size(), RulesChecked(Platform::Google).size());
    for (const auto& r : check.Results()) {
        SCOPED_TRACE(DescribeRule(Platform::Google, r.rule));
        switch (r.rule) {
        case KeywordRule::InvalidCharacters:
            EXPECT_EQ(r.failingLines, 4u);
            // Examples are whole lines with their match syntax, in the order of the text.
            EXPECT_EQ(r.examples, (std::vector<std::string>{"shoes!", "\"50%\""}));
            break;
        case KeywordRule::TooManyCharacters:
            EXPECT_EQ(r.failingLines, 1u);
            EXPECT_EQ(r.examples, (std::vector<std::string>{Repeat("x", 81) + "!"}));
            break;
        case KeywordRule::TooManyWords: EXPECT_EQ(r.failingLines, 1u); break;
        default: EXPECT_EQ(r.failingLines, 0u); EXPECT_TRUE(r.examples.empty());
        }
    }
    const std::string summary = check.Summary();
    EXPECT_NE(summary.find("Google Ads: 5 of 7 lines fail"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1 line: more than 80 characters"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1 line: more than 10 words"), std::string::npos) << summary;
    // The dots tell that more lines failed than are shown, here 4 against 2 examples.
    EXPECT_NE(summary.find("shoes!, \"50%\", ...)"), std::string::npos) << summary;
}

TEST(KeywordChecker, DescribesFailuresWithThePlatformsLimits) {
    // Descriptions are joined with "; " and carry the platform's own number: 100 characters for
    // Microsoft, where Google's summary says 80.
    EXPECT_EQ(DescribeFailures(Platform::Microsoft, kChars | kNegBroad),
              "more than 100 characters; negative broad match is not offered");
    EXPECT_EQ(DescribeFailures(Platform::Amazon, kNegPhrase),
              "negative phrase keyword with more than 4 words");
    EXPECT_EQ(DescribeFailures(Platform::Google, 0), "");
    // Each platform's name has to parse back to that platform. An unknown name gives nullopt and
    // does not fall back to a platform.
    for (Platform p : kPlatforms) EXPECT_EQ(ParsePlatform(PlatformName(p)), p);
    EXPECT_EQ(ParsePlatform("Google"), Platform::Google);
    EXPECT_EQ(ParsePlatform("bing"), std::nullopt);
}

// The place is counted in characters of the line as shown, syntax included, so a user can
// count along the example to the character.
TEST(KeywordRules, ABreachNamesTheFirstRefusedCharacterOrHowFarOverTheLimit) {
    const struct {
        const char* name;
        Platform platform;
        KeywordRule rule;
        std::string line;
        // The first character is number 1, counted after trimming and in characters, not bytes: in
        // -"shoes!" the "!" is at 8. A visible character is quoted, while an invisible one is
        // given by its code point and a bad byte by its value. Length and word rules give the
        // measured amount instead of a place.
        std::string breach;
    } cases[] = {
        {"a comma", Platform::Google, KeywordRule::InvalidCharacters, "shoe, red", "',' at 5"},
        {"the first of several", Platform::Google, KeywordRule::InvalidCharacters, "a!b?", "'!' at 2"},
        {"inside the syntax", Platform::Google, KeywordRule::InvalidCharacters, "-\"shoes!\"",
         "'!' at 8"},
        {"trimmed first", Platform::Google, KeywordRule::InvalidCharacters, "  50% off", "'%' at 3"},
        {"after letters of another script", Platform::Google, KeywordRule::InvalidCharacters,
         "обувь\xE2\x84\xA2", "'\xE2\x84\xA2' at 6"},
        {"emoji", Platform::Google, KeywordRule::InvalidCharacters, "run \xF0\x9F\x91\x9F",
         "'\xF0\x9F\x91\x9F' at 5"},
        {"an invisible space", Platform::Google, KeywordRule::InvalidCharacters,
         "red\xC2\xA0shoes", "U+00A0 at 4"},
        {"a tab", Platform::Google, KeywordRule::InvalidCharacters, "red\tshoes", "U+0009 at 4"},
        {"a byte that is no UTF-8", Platform::Microsoft, KeywordRule::InvalidUtf8, "ab\xFF",
         "byte 0xFF at 3"},
        {"length", Platform::Google, KeywordRule::TooManyCharacters, Repeat("a", 90),
         "90 characters"},
        {"words", Platform::Amazon, KeywordRule::TooManyWords, Words(11), "11 words"},
        {"negative phrase words", Platform::Amazon, KeywordRule::NegativePhraseWords,
         "-\"" + Words(5) + "\"", "5 words"},
        {"a control character", Platform::Microsoft, KeywordRule::ControlCharacters,
         "red\x1B[31mshoes", "U+001B at 4"},
        {"a formula's first character", Platform::Amazon, KeywordRule::FormulaStart,
         "[=1+1]", "'=' at 2"},
        {"nothing to point at", Platform::Microsoft, KeywordRule::NegativeBroad, "-shoes", ""},
        {"a rule the line keeps", Platform::Google, KeywordRule::InvalidCharacters, "shoes", ""},
        {"a rule the platform does not have", Platform::Microsoft,
         KeywordRule::InvalidCharacters, "shoes!", ""},
        {"blank", Platform::Google, KeywordRule::InvalidCharacters, "  ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is empty when the rule is kept, when the platform does not have it, or when
        // no single place is to blame, as with a negative broad.
        EXPECT_EQ(DescribeBreach(c.platform, c.rule, c.line), c.breach);
    }
}

TEST(KeywordRules, DropRemovesEveryFormOfAFailingKeywordAndCountsHonestly) {
    struct Case {
        const char* name;
        Platform platform;
        std::string text;
        std::string kept;
        std::uint64_t keptLines, droppedLines;
    };
    const Case cases[] = {
        {"all forms of a refused keyword go", Platform::Google,
         "ok\r\n\"ok\"\r\n[ok]\r\nbad!\r\n\"bad!\"\r\n[bad!]\r\n", "ok\r\n\"ok\"\r\n[ok]\r\n", 3,
         3},
        // Only the negative phrase breaks Amazon's 4-word limit, yet its exact form goes too,
        // even when it came first.
        {"a form failing after its keyword passed", Platform::Amazon,
         "-[" + Words(5) + "]\r\n-\"" + Words(5) + "\"\r\n-[" + Words(4) + "]\r\n",
         "-[" + Words(4) + "]\r\n", 1, 2},
        {"blank lines counted nowhere, last line unended", Platform::Google,
         "\r\n a \r\n\n\r\nb!\n  c", "a\r\nc\r\n", 2, 1},
        {"nothing fails", Platform::Microsoft, "a\r\n[a]", "a\r\n[a]\r\n", 2, 0},
        // Kept lines ended by LF alone each gain a CR: in place, the text grows first.
        {"lines ended by LF alone", Platform::Google, "a\nb\n[c]", "a\r\nb\r\n[c]\r\n", 3, 0},
        // A CR alone does not end a line, so it is a control character in the keyword.
        {"a CR inside a line", Platform::Google, "a\rb\nc", "c\r\n", 1, 1},
        {"everything fails", Platform::Google, "x!\r\n[y%]\r\n", "", 0, 2},
        {"empty text", Platform::Google, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DropResult r = DropFailingKeywords(c.platform, c.text);
        EXPECT_EQ(r.text, c.kept);
        EXPECT_EQ(r.kept, c.keptLines);
        EXPECT_EQ(r.dropped, c.droppedLines);
        // In place, the same, and each kept line's number among the non-blank lines is told.
        Text inPlace = c.text;
        std::vector<std::uint64_t> told;
        const DropCounts counts = DropFailingKeywordsInPlace(
            c.platform, inPlace, nullptr, [&](std::uint64_t n) { told.push_back(n); });
        EXPECT_EQ(inPlace, c.kept);
        EXPECT_EQ(counts.kept, c.keptLines);
        EXPECT_EQ(counts.dropped, c.droppedLines);
        std::vector<std::string_view> lines;
        ForEachBoxLine(c.text, [&](std::string_view line) {
            if (!Trim(line).empty()) lines.push_back(Trim(line));
        });
        std::string toldLines;
        for (const std::uint64_t n : told)
            toldLines += std::string(n < lines.size() ? lines[n] : "?") + "\r\n";
        EXPECT_EQ(toldLines, c.kept);
        // The count matches the text, and what is kept passes.
        CKeywordChecker recheck(c.platform);
        recheck.CheckText(r.text);
        EXPECT_EQ(recheck.LinesChecked(), r.kept);
        EXPECT_EQ(recheck.FailingLines(), 0u);
        // A checker handed to the drop sees every line once, as a check of its own would.
        CKeywordChecker alone(c.platform), during(c.platform);
        alone.CheckText(c.text);
        Text checked = c.text;
        DropFailingKeywordsInPlace(c.platform, checked, nullptr, {}, &during);
        EXPECT_EQ(during.Summary(), alone.Summary());
        EXPECT_EQ(checked, c.kept);
    }
}

// Many keywords, every other one failing in the last of its forms only (Microsoft takes no
// negative broad keyword): its earlier forms must be found again among thousands.
TEST(KeywordRules, DropFindsEachFailingKeywordAmongMany) {
    Text text, kept;
    std::uint64_t failing = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string keyword = "shoes " + std::to_string(i);
        std::string lines = "-\"" + keyword + "\"\r\n-[" + keyword + "]\r\n";
        if (i % 2 == 0) {
            kept += lines;
        } else {
            lines += "-" + keyword + "\r\n";
            failing += 3;
        }
        text += lines;
    }
    const DropResult copied = DropFailingKeywords(Platform::Microsoft, text);
    EXPECT_EQ(copied.text, kept);
    EXPECT_EQ(copied.dropped, failing);
    DropFailingKeywordsInPlace(Platform::Microsoft, text);
    EXPECT_EQ(text, kept);
}

}  // namespace
