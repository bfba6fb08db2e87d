/*
 * Feeds list texts to CKeywordList::Assign and compares the keywords that come out, in order, with
 * those expected. A text is cut at CR LF, and a keyword seen before is dropped while its line
 * still counts in Lines. How much white space is trimmed and whether blank lines count depends on
 * the ListReading passed. The last tests cover a large list with scattered repeats and the
 * refilling and clearing of one list object.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "keyword_list.h"

namespace {

// Copies the keywords out in index order, so that comparing the result checks their order as well
// as their content.
std::vector<std::string> KeywordsOf(const CKeywordList& list) {
    std::vector<std::string> keywords;
    for (std::size_t i = 0; i < list.Size(); ++i) keywords.emplace_back(list[i]);
    return keywords;
}

struct ListCase {
    const char* name;
    std::string text;
    std::vector<std::string> keywords;
    // Repeats count here, but blank lines at the end of the text do not: "a\r\nb\r\n\r\na" has 4
    // lines for 3 keywords.
    std::uint64_t lines;
};

// Without a reading given, white space is cut from the end of the whole text but not from each
// line, so "a " followed by another line stays different from "a".
TEST(KeywordList, CutsTrimsTheEndAndDropsExactRepeats) {
    const ListCase cases[] = {
        {"empty text is one empty keyword", "", {""}, 1},
        {"white space and line breaks alone", " \r\n\t\r\n\r\n", {""}, 1},
        {"leading empty line is a keyword", "\r\na", {"", "a"}, 2},
        {"trailing empty lines are not", "a\r\nb\r\n\r\n  \r\n", {"a", "b"}, 2},
        {"repeats dropped, first one kept", "b\r\na\r\nb\r\nb\r\na", {"b", "a"}, 5},
        {"the last line a repeat", "a\r\nb\r\n\r\na", {"a", "b", ""}, 4},
        {"repeated empty lines", "\r\n\r\nx\r\n\r\ny", {"", "x", "y"}, 5},
        {"white space at the ends tells keywords apart", " a\r\na \r\na\r\n a",
         {" a", "a ", "a"}, 4},
        {"case tells keywords apart", "Red\r\nred\r\nRed", {"Red", "red"}, 3},
        {"bare LF and CR stay inside a keyword", "a\nb\r\na\rb\r\na\nb", {"a\nb", "a\rb"}, 3},
        {"UTF-8", "обувь\r\n鞋\r\nобувь", {"обувь", "鞋"}, 3},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKeywordList list;
        list.Assign(c.text);
        EXPECT_EQ(KeywordsOf(list), c.keywords);
        EXPECT_EQ(list.Lines(), c.lines);
        // Bytes covers the kept keywords alone, without line breaks or repeats: "a\nb" and "a\rb"
        // make 6.
        std::uint64_t bytes = 0;
        for (const std::string& k : c.keywords) bytes += k.size();
        EXPECT_EQ(list.Bytes(), bytes);
        EXPECT_EQ(list.IsOnlyEmpty(), c.keywords == std::vector<std::string>{""});
    }
}

// Trimmed cuts both ends of each line before looking for repeats, so " a", "a \t" and "a" become
// one keyword but still count as three lines. SkipBlanks also leaves blank lines out of Lines, and
// a text of blanks gives no keyword at all.
TEST(KeywordList, TrimmedReadingsMakeOneKeywordOfEndSpaceVariants) {
    struct ReadingCase {
        const char* name;
        ListReading reading;
        std::string text;
        std::vector<std::string> keywords;
        std::uint64_t lines;
    };
    const ReadingCase cases[] = {
        {"trimmed: end spaces gone, variants one keyword", ListReading::Trimmed,
         " a\r\na \t\r\na\r\n b c ", {"a", "b c"}, 4},
        {"trimmed: a blank line is the empty keyword", ListReading::Trimmed,
         "\r\n  \r\nx\r\n\t", {"", "x"}, 3},
        {"trimmed: bare CR and LF at the ends are white space", ListReading::Trimmed,
         "\na\r\r\nb", {"a", "b"}, 2},
        {"skipping blanks: blank lines are no keywords", ListReading::SkipBlanks,
         "\r\n \r\ncheap \r\n\r\n cheap\r\nnew", {"cheap", "new"}, 3},
        {"skipping blanks: a list of blanks has none", ListReading::SkipBlanks,
         " \r\n\t\r\n", {}, 0},
        {"skipping blanks: the last kept keyword before blank lines", ListReading::SkipBlanks,
         "a\r\nb\r\n \r\n\r\nb", {"a", "b"}, 3},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKeywordList list;
        list.Assign(c.text, c.reading);
        EXPECT_EQ(KeywordsOf(list), c.keywords);
        EXPECT_EQ(list.Lines(), c.lines);
        std::uint64_t bytes = 0;
        for (const std::string& k : c.keywords) bytes += k.size();
        EXPECT_EQ(list.Bytes(), bytes);
    }
}

// Enough distinct keywords to make the set of kept ones grow several times while earlier
// keywords are being moved to the front of the text.
TEST(KeywordList, ManyKeywordsWithRepeatsKeepTheirOrder) {
    std::string text;
    // 7919 and 5000 share no factor, so i * 7919 % 5000 takes each value from 0 to 4999 once, in
    // scattered order. The extra words i / 2 stay below 2500 and add no new ones, which is why
    // 5000 distinct keywords are expected.
    for (int i = 0; i < 5000; ++i) {
        const std::string word = "k" + std::to_string(i * 7919 % 5000);
        text += word + "\r\n";
        if (i % 3 == 0) text += "k" + std::to_string(i / 2) + "\r\n";
    }
    CKeywordList list;
    list.Assign(text);
    std::vector<std::string> firstSeen;
    std::set<std::string> seen;
    std::size_t start = 0;
    // The expected order is worked out separately with a std::set. The loop relies on each line
    // ending in CR LF, as an unended last line would be missed.
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos;
         start = pos + 2) {
        std::string k = text.substr(start, pos - start);
        if (seen.insert(k).second) firstSeen.push_back(std::move(k));
    }
    EXPECT_EQ(KeywordsOf(list), firstSeen);
    EXPECT_EQ(list.Size(), 5000u);
}

TEST(KeywordList, AssignReplacesTheEarlierList) {
    CKeywordList list;
    list.Assign("a\r\nb\r\nc");
    list.Assign("b\r\nb");
    EXPECT_EQ(KeywordsOf(list), (std::vector<std::string>{"b"}));
    EXPECT_EQ(list.Lines(), 2u);
    // Clear leaves no keyword, unlike assigning an empty text, which leaves one empty keyword.
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.Bytes(), 0u);
}

}  // namespace
