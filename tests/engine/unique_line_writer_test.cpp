#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "unique_line_writer.h"

namespace {

// What the writer must do, as plainly as it can be said: a line is written unless the same
// line was written before.
struct PlainModel {
    std::string out;
    std::unordered_set<std::string> seen;

    void Add(const std::string& line) {
        if (seen.insert(line).second) out += line + "\r\n";
    }
    void AddKeyword(const std::string& keyword, unsigned forms) {
        if (forms & kBroadForm) Add(keyword);
        if (forms & kPhraseForm) Add("\"" + keyword + "\"");
        if (forms & kExactForm) Add("[" + keyword + "]");
    }
};

// Far more lines than the table starts with, so it grows several times while lines are
// staged; every line is then checked against a plain set.
TEST(UniqueLineWriter, KeepsFirstOccurrencesWhileTheTableGrows) {
    std::string out = "before\r\n";
    CUniqueLineWriter writer(out);
    PlainModel model{"before\r\n", {}};
    for (int i = 0; i < 200000; ++i) {
        const std::string line = "k" + std::to_string((i * 7919) % 90001);
        writer.Add(line);
        model.Add(line);
    }
    writer.Finish();
    EXPECT_EQ(out, model.out);
    EXPECT_EQ(writer.Count(), model.seen.size());
}

// The table grows by the keywords it finds, foreseeing from the share of new ones how many
// there will be: it must keep every line whatever it was told to expect and however the new
// keywords are spread, repeats first or last, or new ones coming late after many repeats.
TEST(UniqueLineWriter, KeepsEveryLineWhateverTheTableForesaw) {
    const auto repeatsThenNew = [](int i) {
        return "k" + std::to_string(i < 100000 ? i % 50 : i);
    };
    const auto newThenRepeats = [](int i) { return "k" + std::to_string(i < 20000 ? i : i % 7); };
    const auto spread = [](int i) { return "k" + std::to_string((i * 7919) % 40000); };
    const struct {
        const char* name;
        std::string (*line)(int);
        std::size_t expected;
    } cases[] = {
        {"repeats, then new keywords, told nothing", +repeatsThenNew, 0},
        {"repeats, then new keywords, told the most", +repeatsThenNew, 200000},
        {"repeats, then new keywords, told too few", +repeatsThenNew, 1000},
        {"new keywords, then repeats, told the most", +newThenRepeats, 200000},
        {"spread repeats, told the most", +spread, 200000},
        {"spread repeats, told the keywords there are", +spread, 40000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        CUniqueLineWriter writer(out, c.expected);
        PlainModel model;
        for (int i = 0; i < 200000; ++i) {
            const std::string line = c.line(i);
            writer.Add(line);
            model.Add(line);
        }
        writer.Finish();
        EXPECT_EQ(out, model.out);
        EXPECT_EQ(writer.Count(), model.seen.size());
    }
}

// Lines built from markers, spaces and two letters, handed in both ways and in every set of
// forms, so that the same line often arrives once as a broad line and once as a form of
// another keyword, and table growth has to find keywords first written in each form.
TEST(UniqueLineWriter, MatchesAPlainSetForLinesFullOfMarkers) {
    std::mt19937 random(20261215);
    const std::string alphabet = "ab\"[] ";
    std::string out;
    CUniqueLineWriter writer(out);
    PlainModel model;
    for (int i = 0; i < 60000; ++i) {
        std::string keyword;
        const int length = static_cast<int>(random() % 9);
        for (int c = 0; c < length; ++c) keyword += alphabet[random() % alphabet.size()];
        const unsigned forms = random() % 8;
        if (forms == 0) {
            writer.Add(keyword);
            model.Add(keyword);
        } else {
            writer.AddKeyword(keyword, forms);
            model.AddKeyword(keyword, forms);
        }
    }
    writer.Finish();
    EXPECT_EQ(out, model.out);
    EXPECT_EQ(writer.Count(), model.seen.size());
}

// Sources must follow the lines actually written, in output order, across staged batches (far
// more keywords than one batch), across a keyword written first in some forms and later in
// others, and through broad lines that are another keyword's phrase form.
TEST(UniqueLineWriter, RecordsTheSourceOfEachLineItWritesWhereItFirstCameFrom) {
    std::mt19937 random(8);
    const std::string alphabet = "ab\"[] ";
    std::string out;
    CUniqueLineWriter writer(out);
    std::vector<std::uint32_t> sources;
    writer.RecordSources(&sources);
    std::unordered_map<std::string, std::uint32_t> firstSource;
    std::vector<std::string> order;
    const auto modelAdd = [&](const std::string& line, std::uint32_t source) {
        if (firstSource.emplace(line, source).second) order.push_back(line);
    };
    for (std::uint32_t source = 0; source < 20000; ++source) {
        std::string keyword;
        const int length = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < length; ++c) keyword += alphabet[random() % alphabet.size()];
        while (!keyword.empty() && keyword.back() == ' ') keyword.pop_back();
        while (!keyword.empty() && keyword.front() == ' ') keyword.erase(0, 1);
        if (keyword.empty()) continue;
        const unsigned forms = random() % 8;
        writer.SetSource(source);
        if (forms == 0) {
            writer.Add(keyword);
            modelAdd(keyword, source);
        } else {
            writer.AddKeyword(keyword, forms);
            if (forms & kBroadForm) modelAdd(keyword, source);
            if (forms & kPhraseForm) modelAdd("\"" + keyword + "\"", source);
            if (forms & kExactForm) modelAdd("[" + keyword + "]", source);
        }
    }
    writer.Finish();
    std::string modelOut;
    std::vector<std::uint32_t> modelSources;
    for (const std::string& line : order) {
        modelOut += line + "\r\n";
        modelSources.push_back(firstSource.at(line));
    }
    ASSERT_EQ(out, modelOut);
    EXPECT_EQ(sources.size(), writer.Count());
    EXPECT_EQ(sources, modelSources);
}

TEST(UniqueLineWriter, TellsKeywordsApartByTheirFormsAndTheirEnds) {
    struct Step {
        const char* text;
        unsigned forms;  // 0: Add(text)
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"prefixes", {{"ab", 0}, {"a", 0}, {"abc", 0}, {"a", 0}}, "ab\r\na\r\nabc\r\n"},
        {"a typed phrase line is the phrase form",
         {{"\"a\"", 0}, {"a", kBroadForm | kPhraseForm}},
         "\"a\"\r\na\r\n"},
        {"a phrase form is a typed phrase line",
         {{"a", kExactForm}, {"[a]", 0}, {"\"a\"", kBroadForm}},
         "[a]\r\n\"a\"\r\n"},
        {"a quoted keyword in every form",
         {{"\"a\"", kBroadForm | kPhraseForm | kExactForm}, {"a", kPhraseForm}},
         "\"a\"\r\n\"\"a\"\"\r\n[\"a\"]\r\n"},
        {"forms added later",
         {{"a", kBroadForm}, {"a", kBroadForm | kExactForm}, {"a", kExactForm}},
         "a\r\n[a]\r\n"},
        {"a marker at one end only is broad",
         {{"abc\"", 0}, {"abc", kBroadForm}, {"\"abc", 0}, {"abc", kPhraseForm}},
         "abc\"\r\nabc\r\n\"abc\r\n\"abc\"\r\n"},
        {"the stored keyword's closing marker is not part of it",
         {{"abc", kPhraseForm}, {"abc\"", kBroadForm}, {"abc", kExactForm}, {"abc]", 0}},
         "\"abc\"\r\nabc\"\r\n[abc]\r\nabc]\r\n"},
        {"mismatched markers", {{"\"a]", 0}, {"[a\"", 0}, {"a", kPhraseForm | kExactForm}},
         "\"a]\r\n[a\"\r\n\"a\"\r\n[a]\r\n"},
        {"empty keyword and lone markers",
         {{"", kPhraseForm}, {"\"\"", 0}, {"\"", 0}, {"[]", 0}, {"", kExactForm}},
         "\"\"\r\n\"\r\n[]\r\n"},
    };
    for (const auto& c : cases) {
        std::string out;
        CUniqueLineWriter writer(out, 4);
        for (const Step& step : c.steps) {
            if (step.forms == 0)
                writer.Add(step.text);
            else
                writer.AddKeyword(step.text, step.forms);
        }
        writer.Finish();
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(UniqueLineWriter, OnlyComparesItsOwnLines) {
    std::string out = "x\r\n\"y\"\r\n";
    CUniqueLineWriter first(out);
    first.Add("x");
    first.Finish();
    CUniqueLineWriter second(out);
    second.Add("x");
    second.AddKeyword("y", kPhraseForm);
    second.Add("x");
    second.Finish();
    EXPECT_EQ(out, "x\r\n\"y\"\r\nx\r\nx\r\n\"y\"\r\n");
}

// Lines known to be distinct skip the table: each is written at once, in the forms asked for,
// with its source, and counted; the writer does not look for repeats at all.
TEST(UniqueLineWriter, LinesKnownDistinctAreWrittenAsGiven) {
    std::string out = "kept\r\n";
    std::vector<std::uint32_t> sources;
    CUniqueLineWriter writer(out, 0, LineRepeats::Impossible);
    writer.RecordSources(&sources);
    writer.SetSource(1);
    writer.AddKeyword("a", kBroadForm | kExactForm);
    writer.SetSource(2);
    writer.Add("\"b\"");
    writer.AddKeyword("\"c\"", kBroadForm | kPhraseForm);
    EXPECT_EQ(writer.Count(), 5u);  // no batch waits for Finish
    writer.Finish();
    EXPECT_EQ(out, "kept\r\na\r\n[a]\r\n\"b\"\r\n\"c\"\r\n\"\"c\"\"\r\n");
    EXPECT_EQ(sources, (std::vector<std::uint32_t>{1, 1, 2, 2, 2}));
}

}  // namespace
