// The session file's text: what goes in comes back, and anything short of a whole file of
// this version is refused rather than half read.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "session/session_file.h"

namespace {

// A state with nearly every field moved off its default, so that a field the writer or the reader
// drops shows up as a difference. The tests below also cut it short, add to it and convert its
// line breaks, so they depend on its texts: list2 has to keep the word that one of the refused
// cases searches for.
SessionState Sample() {
    SessionState state;
    // These characters take several bytes each in UTF-8, and some list lines end in CR LF while
    // others have no break at the end. A list's length in the file therefore has to count bytes,
    // not characters or lines.
    state.list1 = "обувь\r\nботинки\r\n";
    state.list2 = "鞋子\r\n운동화\r\n👟🏃";
    state.list3 = "أحذية رخيصة\r\nchaussures été";
    state.broad = false;
    state.phrase = true;
    state.exact = true;
    state.combination.patterns = {{{3}}, {{1, 2, 3}}, {{2, 3}}};
    state.combination.style = {Joiner::None, true, true, true};
    // The left edge is negative, as it is for a window on a monitor to the left of the main one,
    // so the sign has to survive the round trip.
    state.window = WindowPlacementState{-1200, 35, 1400, 780, true};
    state.exportAnswers = {.campaign = "Plumbing, UK \"24/7\"",
                           .adGroup = "Other services",
                           .negatives = true,
                           .adGroupList = 2,
                           .nameTemplate = "UK | {Keyword}",
                           .splitAt = 0,
                           .sculpt = true,
                           .adGroupRecords = true,
                           .maxCpc = "exact=2.50, phrase=2.00",
                           .finalUrl = "https://flowfix.example/{ad group}?a=1",
                           // Line breaks of every kind, a backslash and what looks like an
                           // escape, a line that looks like the file's own.
                           .campaignNegatives = "free\r\n\"diy\"\nC:\\n\\\rend\r\nlist1 3\r\n",
                           .createCampaign = true,
                           .dailyBudget = "50.00"};
    return state;
}

TEST(SessionFile, RoundTripsListsInAnyScriptChoicesAndWindow) {
    const SessionState state = Sample();
    const auto read = ReadSessionText(WriteSessionText(state));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, state);

    // The other extreme: empty lists and no window placement. The placement has to come back
    // absent, not as a rectangle of zeros, which the reader refuses in a file.
    const SessionState empty;
    const auto readEmpty = ReadSessionText(WriteSessionText(empty));
    ASSERT_TRUE(readEmpty.has_value());
    EXPECT_EQ(*readEmpty, empty);
    EXPECT_FALSE(readEmpty->window.has_value());
}

// A list is taken by its length, so text that looks like the file's own lines stays text.
TEST(SessionFile, ListsThatLookLikeTheFileItselfRoundTrip) {
    SessionState state;
    // A reader that looked for the next setting line by line would stop at this "end" and take
    // "list2 3" for a setting.
    state.list1 = "end\nlist2 3\nabc\n";
    state.list2 = "Lexiweave session 1\r\nforms 0 0 0\r\n";
    // The length is given because a string built from the literal alone would stop at the NUL and
    // hold just "nul". The 12 bytes are 3 + 1 for the NUL + 6 + 2 line feeds.
    state.list3 = std::string("nul\0inside\n\n", 12);
    const auto read = ReadSessionText(WriteSessionText(state));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, state);
}

TEST(SessionFile, ReadsTheDocumentedExampleAndToleratesEditors) {
    // The 14 of list1 counts "red shoes", one line feed and "blue": 9 + 1 + 4. The line feed after
    // those bytes ends the entry and is not part of the list, which is why an empty list still has
    // a blank line after its 0.
    const std::string example =
        "Lexiweave session 1\n"
        "window 40 30 1024 640 0\n"
        "forms 1 0 1\n"
        "list1 14\nred shoes\nblue\n"
        "list2 0\n\n"
        "list3 0\n\n"
        "end\n";
    const auto read = ReadSessionText(example);
    ASSERT_TRUE(read.has_value());
    // An older file names no export answer: they are a new session's.
    EXPECT_EQ(read->exportAnswers, ExportAnswers{});
    EXPECT_FALSE(read->combination.style.noRepeatedWords);
    EXPECT_EQ(read->list1, "red shoes\nblue");
    EXPECT_TRUE(read->broad);
    EXPECT_FALSE(read->phrase);
    EXPECT_TRUE(read->exact);
    EXPECT_EQ(read->window, (WindowPlacementState{40, 30, 1024, 640, false}));
    EXPECT_EQ(read->combination, CombinationChoice{}) << "a file from before the Combinations "
                                                          "dialog combines in both orders";

    // Commas part the patterns and spaces the list numbers within one, so "1 2 3, 2 3" is two
    // patterns. The file names no list at all and is still accepted.
    const auto withPatterns = ReadSessionText(
        "Lexiweave session 1\nforms 1 0 0\npatterns 1 2 3, 2 3\njoin none\nlowercase 1\n"
        "squeeze-spaces 0\nend\n");
    ASSERT_TRUE(withPatterns.has_value());
    EXPECT_EQ(withPatterns->combination.patterns,
              (std::vector<KeywordPattern>{{{1, 2, 3}}, {{2, 3}}}));
    EXPECT_EQ(withPatterns->combination.style, (LineStyle{Joiner::None, true, false}));

    // A byte-order mark, CR LF after the settings and a setting from a later version.
    const auto edited = ReadSessionText(
        "\xEF\xBB\xBFLexiweave session 1\r\nforms 0 1 0\r\ntheme dark\r\nlist2 2\nab\nend\r\n");
    ASSERT_TRUE(edited.has_value());
    EXPECT_TRUE(edited->phrase);
    EXPECT_EQ(edited->list2, "ab");
    // A list the file leaves out is empty.
    EXPECT_EQ(edited->list1, "");
}

// Saved again by an editor that writes CR LF: the settings' lines gain a CR, the lists, whose
// lines the window breaks with CR LF, stay as long as they were, and every keyword is kept.
TEST(SessionFile, AFileConvertedToCrLfReadsWhole) {
    SessionState state = Sample();
    state.list3 = "last\r\n";  // a list that ends with a line break
    const std::string written = WriteSessionText(state);
    std::string converted;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // A CR goes only before an LF that has none. A CR LF inside a list is left alone, so the
        // byte count written before that list still holds; a bare LF there would grow by one byte
        // and make the count wrong. The sample's campaign negatives do hold a bare LF, so the
        // state can only come back equal if that answer is not written with its line breaks as
        // they are.
        if (written[i] == '\n' && (i == 0 || written[i - 1] != '\r')) converted += '\r';
        converted += written[i];
    }
    // Makes sure the conversion changed something; otherwise the test would just repeat the plain
    // round trip.
    ASSERT_NE(converted, written);
    const auto read = ReadSessionText(converted);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, state);
}

TEST(SessionFile, RefusesAnythingButAWholeFileOfThisVersion) {
    // A text the round trip test shows to be readable, so the cases made from it fail for the one
    // thing done to them. Its last 4 bytes are "end" and a line feed, and dropping them leaves
    // every setting and list complete but the file without its end line.
    const std::string whole = WriteSessionText(Sample());
    struct Case {
        const char* why;
        std::string text;
    };
    // Each text breaks one rule. With "list1 2" before "abc" the list takes "ab", and the "c" left
    // over stands where the line break has to be. With 999 the count runs past the end of the
    // text. "patterns 23" must not be read as lists 2 and 3, nor may the same pattern appear
    // twice, as "2 3" does around "1".
    const Case cases[] = {
        {"empty", ""},
        {"not a session file", "hello\n"},
        {"a later version", "Lexiweave session 2\nend\n"},
        {"a version that is not a number", "Lexiweave session one\nend\n"},
        {"cut short before the end line", whole.substr(0, whole.size() - 4)},
        {"cut short inside a list", whole.substr(0, whole.find("운동화"))},
        {"a list longer than the file", "Lexiweave session 1\nlist1 999\nabc\nend\n"},
        {"a list shorter than its length says", "Lexiweave session 1\nlist1 2\nabc\nend\n"},
        {"a list length that is not a number", "Lexiweave session 1\nlist1 -3\nabc\nend\n"},
        {"a choice that is not 0 or 1", "Lexiweave session 1\nforms 1 2 0\nend\n"},
        {"a window without a size", "Lexiweave session 1\nwindow 1 2 0 0 0\nend\n"},
        {"a window with a word for a number", "Lexiweave session 1\nwindow a 2 3 4 0\nend\n"},
        {"text after the end", whole + "list1 1\nx\n"},
        {"a blank setting line", "Lexiweave session 1\n\nend\n"},
        {"patterns without any", "Lexiweave session 1\npatterns\nend\n"},
        {"a pattern naming list 4", "Lexiweave session 1\npatterns 1 4\nend\n"},
        {"a pattern naming a list twice", "Lexiweave session 1\npatterns 1 2 1\nend\n"},
        {"a pattern given twice", "Lexiweave session 1\npatterns 2 3, 1, 2 3\nend\n"},
        {"list numbers run together", "Lexiweave session 1\npatterns 23\nend\n"},
        {"a joiner the window does not offer", "Lexiweave session 1\njoin tab\nend\n"},
        {"a style flag that is not 0 or 1", "Lexiweave session 1\nlowercase yes\nend\n"},
        {"a style flag with two values", "Lexiweave session 1\nsqueeze-spaces 1 1\nend\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(ReadSessionText(c.text).has_value());
    }
}

// An export answer this version cannot use gives that answer's default and costs nothing
// else: the lists and the other answers are read as they are.
TEST(SessionFile, AnExportAnswerThatCannotBeUsedGivesItsDefault) {
    // A default-constructed set of answers, which is what each case has to end up with once the
    // sculpt answer is set aside.
    const ExportAnswers defaults;
    const struct {
        const char* line;
        // True when the answer named in the line has its default. The value is spelled out here,
        // so a changed default is noticed, which comparing with a default-constructed object alone
        // would miss.
        std::function<bool(const ExportAnswers&)> kept;
    } cases[] = {
        {"export-campaign ", [](const ExportAnswers& a) { return a.campaign == "Campaign 1"; }},
        {"export-campaign =SUM(A1)", [](const ExportAnswers& a) { return a.campaign == "Campaign 1"; }},
        {"export-negative maybe", [](const ExportAnswers& a) { return !a.negatives; }},
        {"export-grouping list 4", [](const ExportAnswers& a) { return a.adGroupList == 0; }},
        {"export-grouping every", [](const ExportAnswers& a) { return !a.groupPerKeyword; }},
        {"export-name-template UK", [](const ExportAnswers& a) { return a.nameTemplate.empty(); }},
        {"export-split -1", [](const ExportAnswers& a) { return !a.splitAt; }},
        {"export-bids wide=1", [](const ExportAnswers& a) { return a.maxCpc.empty(); }},
        {"export-final-url ftp://a.example", [](const ExportAnswers& a) { return a.finalUrl.empty(); }},
        {"export-daily-budget 0", [](const ExportAnswers& a) { return a.dailyBudget.empty(); }},
        {"export-later-answer 1", [](const ExportAnswers& a) { return a == ExportAnswers{}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The line under test stands between valid ones. The forms line comes before it; the
        // sculpt answer and the lists come after it, and they are lost if the reader gives up at
        // the bad line.
        const std::string text = std::string("Lexiweave session 1\nforms 1 0 0\n") + c.line +
                                 "\nexport-sculpt 1\nlist1 3\nred\nlist2 0\n\nlist3 0\n\nend\n";
        const std::optional<SessionState> read = ReadSessionText(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->list1, "red");
        EXPECT_TRUE(read->exportAnswers.sculpt) << "the next answer is read";
        ExportAnswers others = read->exportAnswers;
        // The text itself turned sculpt on, so it is put back before the comparison. Any other
        // difference from the defaults then comes from the line under test.
        others.sculpt = false;
        EXPECT_TRUE(c.kept(others));
        EXPECT_EQ(others, defaults);
    }
}

}  // namespace
