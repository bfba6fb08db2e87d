#pragma once
// Combines up to nine keyword lists in the orders the patterns name (keyword_patterns.h).
//
// A list's keywords are its lines without match syntax (KeywordOfLine), lines that leave
// nothing skipped, repeats dropped.
// The result is, pattern after pattern in the order given, every combination of one keyword
// from each of the pattern's lists, the first list's keyword changing slowest, joined by the
// joiner. Forms are written as the fixed combination writes them: with all three, the three
// forms of each line together; otherwise every line in the first chosen form, then every line
// in the next. A line already written anywhere in the result is dropped.
//
//   CPatternCombiner combiner;
//   PatternRequest request{.lists = {"cheap", "shoes\r\nboots", "london"},
//                          .patterns = {{{1, 2, 3}}, {{2, 3}}},
//                          .forms = MatchForm::Broad};
//   PatternResults r = combiner.Generate(std::move(request));
//   // r.lines == "cheap shoes london\r\ncheap boots london\r\nshoes london\r\nboots london\r\n"
//   // r.perPattern == {2, 2}

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "combination_writing.h"
#include "keyword_drop.h"
#include "keyword_combiner.h"
#include "keyword_list.h"
#include "keyword_patterns.h"
#include "line_style.h"
#include "match_forms.h"

struct PatternRequest {
    std::vector<Text> lists;  // list n is lists[n - 1]; at most kMaxKeywordLists
    std::vector<KeywordPattern> patterns;
    MatchForms forms;  // the negative flag is not used here
    LineStyle style;
    // Each line's source is the index of this list's keyword in it (List(n)[source]), or
    // ResultSources::kNoSource where its pattern does not name the list: such lines take the
    // fixed ad group. 0 records no sources.
    int adGroupList = 0;
    // Leaves out the keywords failing a platform's check as the lines are made, telling of them
    // as Results 2: only for lists KeywordsReadAsWritten takes (keyword_drop.h).
    std::optional<KeywordDrop> drop{};
};

struct PatternResults {
    Text lines;  // every line followed by "\r\n"
    std::uint64_t count = 0;
    // Lines each pattern wrote that nothing before it in the result had written.
    std::vector<std::uint64_t> perPattern;
    // The same for each run over the patterns, in the order the lines stand: one run for each
    // form where the forms are written one after the other, each holding every pattern's
    // lines in the patterns' order (run r, pattern r % patterns).
    std::vector<std::uint64_t> perRun;
    std::vector<std::uint32_t> sources;  // one per line, when a list was chosen for ad groups
};

// What a list gives the patterns, counted from its text without holding its keywords, so
// a window can keep one per list and estimate again at each keystroke elsewhere.
struct ListMeasure {
    std::uint64_t textBytes = 0;
    std::uint64_t keywords = 0;  // non-blank lines, repeats included
    std::uint64_t bytes = 0;     // theirs, trimmed, and what lowercasing may add
};

ListMeasure MeasureList(std::string_view listText, const LineStyle& style);

// What a generation will produce at most, known before any of the work is done. Figures
// saturate at UINT64_MAX instead of wrapping.
struct PatternEstimate {
    // Combinations each pattern makes before de-duplication: the product of its lists'
    // keywords (repeats included), whatever the forms.
    std::vector<std::uint64_t> combinations;
    unsigned forms = 0;
    std::uint64_t lines = 0;  // all combinations x forms, before de-duplication
    std::uint64_t bytes = 0;  // upper bound of the result text
    // Upper bound of the memory Generate needs at its peak: its copies of the list texts,
    // the result and its working tables.
    std::uint64_t peakMemory = 0;
};

// Arithmetic only. A pattern naming a list that lists does not hold counts it as empty.
PatternEstimate EstimatePatterns(std::span<const ListMeasure> lists,
                                 std::span<const KeywordPattern> patterns, MatchForms forms,
                                 const LineStyle& style);

// The line pattern makes first, made uniform as style asks but in no form: for showing what
// the pattern gives. Empty when one of its lists has no keyword. Reads no further into a list
// than its first keyword.
Text ExampleLine(std::span<const std::string_view> lists, const KeywordPattern& pattern,
                 const LineStyle& style);

class CPatternCombiner {
public:
    // As CKeywordCombiner's: total is PatternEstimate::lines, and a handler that throws stops
    // the generation.
    using ProgressHandler = CProgressCounter::Handler;

    void SetProgressHandler(ProgressHandler handler) { m_progress.SetHandler(std::move(handler)); }

    PatternEstimate Estimate(const PatternRequest& request) const;

    // Throws std::invalid_argument with CheckPatterns' message for patterns that cannot be
    // combined from the lists given, or for an ad-group list that is not one of them.
    PatternResults Generate(PatternRequest request);

    // The keywords of list n (1 to the lists given) of the last generation.
    const CKeywordList& List(int n) const;
    // The same, moved out, for results that outlive the combiner; the list is then empty.
    CKeywordList TakeList(int n);

private:
    template <typename Visit>
    void ForEachCombination(const KeywordPattern& pattern, Joiner joiner, Visit&& visit) const;
    // Combinations of distinct keywords the pattern makes, or lines of the lists if told.
    std::uint64_t Combinations(const KeywordPattern& pattern, bool told) const;

    // How a generation's patterns are written, whichever pass of it (WriteResult) is made.
    struct PatternWriting {
        const PatternRequest& request;
        MatchForms forms;
        const std::vector<bool>& repeated;  // patterns given again, which make only repeats
        bool linesDistinct;                 // no line can repeat another: written with no table
    };
    // Writes every pattern's lines in each form in turn, in the pass given; only the result's
    // own pass counts each pattern's lines and records their sources into results.
    std::uint64_t WritePatterns(const PatternWriting& writing, const ResultPass& pass,
                                PatternResults& results);

    std::vector<CKeywordList> m_lists;
    CProgressCounter m_progress;
};
