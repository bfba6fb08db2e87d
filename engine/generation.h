#pragma once
// One generation, as both programs ask for it: the lists, the forms, how Results 2 combines
// the lists (both orders, or chosen patterns), whether Results 1 is wanted and which list names
// the ad groups. Estimate tells what it makes at most before any work; Generate makes it,
// whichever way the lists are combined, with CKeywordCombiner and CPatternCombiner underneath.
//
//   CGenerator generator;
//   GenerationRequest request{.lists = {"red\r\nblue", "shoes", ""},
//                             .forms = MatchForm::Broad};
//   if (generator.Estimate(request).lines > limit) ... refuse before any work
//   GenerationResults r = generator.Generate(std::move(request));
//   // r.results1 == "red shoes\r\nshoes red\r\nblue shoes\r\nshoes blue\r\n", r.count == 4
//
// Results 1 is lists 1 and 2 in both orders whatever Results 2 combines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "combination_writing.h"
#include "keyword_combiner.h"
#include "keyword_drop.h"
#include "keyword_list.h"
#include "keyword_patterns.h"
#include "line_style.h"
#include "match_forms.h"

// How Results 2 combines the lists: both orders of lists 1 to 3, or the patterns one after
// another. The style makes every line uniform either way, Results 1's too.
struct CombinationChoice {
    std::vector<KeywordPattern> patterns{};  // none: both orders
    LineStyle style{};

    bool BothOrders() const noexcept { return patterns.empty(); }
    friend bool operator==(const CombinationChoice&, const CombinationChoice&) = default;
};

struct GenerationRequest {
    // List n is lists[n - 1]. Both orders combine lists 1 to 3, a missing one as empty;
    // patterns may name up to kMaxKeywordLists.
    std::vector<Text> lists{};
    MatchForms forms = MatchForm::Broad;  // the negative flag is not used here
    CombinationChoice combination{};
    // Without Results 1 a generation needs memory for Results 2 alone, which matters most for
    // two long lists and no list 3.
    bool results1 = true;
    // Each line's source: the index of the keyword of this list it was made with, for naming
    // ad groups after the list's keywords (ResultSources). 0: no list.
    int adGroupList = 0;
    // Leaves out every form of the keywords failing a platform's check as the results are
    // made (keyword_drop.h), where DropsWhileGenerating allows it.
    std::optional<KeywordDrop> drop{};
};

// True if the request's lists let a drop be made while its results are made:
// KeywordsReadAsWritten, for every list given.
bool DropsWhileGenerating(const GenerationRequest& request);

// Where each pattern's lines stand in a result made of patterns: runs of lines one after the
// other, run r holding lines of pattern r % patterns. Each form written one after the other
// is a run over all the patterns.
struct ResultParts {
    std::size_t patterns = 0;
    std::vector<std::uint64_t> runs;

    // Lines of each pattern, every run together.
    std::vector<std::uint64_t> PerPattern() const;
};

// Counts lines of a result by the run they stand in, told their numbers among the result's
// non-blank lines in increasing order: what a table wrote, or a drop kept, of each pattern.
class CPartCounter {
public:
    explicit CPartCounter(const ResultParts& parts);
    void Count(std::uint64_t line);
    // The counted lines, in the same runs: where they stand in a result of them alone.
    const ResultParts& Counted() const noexcept { return m_counted; }

private:
    const ResultParts& m_parts;
    ResultParts m_counted;
    std::size_t m_run = 0;       // the run the last line counted stands in
    std::uint64_t m_runEnd = 0;  // the first line after that run
};

struct GenerationResults {
    Text results1;  // every line followed by "\r\n"; empty unless wanted
    Text results2;
    std::uint64_t count = 0;  // lines of Results 2
    // With an ad-group list: each line's source, and the list's distinct keywords they index.
    ResultSources sources;
    CKeywordList adGroups;
    std::optional<ResultParts> parts;  // with patterns: where each one's lines stand
};

class CGenerator {
public:
    // Told now and then how far the generation is: total is GenerationEstimate::lines, done
    // runs once over both results. A handler that throws stops the generation, the exception
    // passing on to Generate's caller.
    using ProgressHandler = CProgressCounter::Handler;

    void SetProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

    // Arithmetic on the list texts only. Figures saturate at UINT64_MAX instead of wrapping.
    GenerationEstimate Estimate(const GenerationRequest& request) const;

    // Takes the lists over. Throws std::invalid_argument for patterns that cannot be combined
    // from the lists given, for an ad-group list that is not one of them, or for a drop the
    // lists do not allow.
    GenerationResults Generate(GenerationRequest request);

private:
    // What the combining itself needs, a drop's selection aside.
    GenerationEstimate EstimateMaking(const GenerationRequest& request) const;
    GenerationResults InBothOrders(GenerationRequest& request);
    GenerationResults ByPatterns(GenerationRequest& request);

    ProgressHandler m_progress;
};
