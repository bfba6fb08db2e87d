#pragma once
// Combines up to three keyword lists into match-type keyword lines.
//
// Results 1 pairs every keyword of list 1 with every keyword of list 2, in both orders.
// A list's keyword is its line without match syntax: [cheap] and "cheap" are cheap.
// Results 2 combines every such pair with every keyword of list 3, again in both orders, so
// the list-3 keyword always stands at one end: for "red shoes" and "cheap" it writes
// "red shoes cheap" and "cheap red shoes". Each selected form (broad, phrase, exact) is
// written as its own group; with all three selected, each keyword comes out as three
// consecutive lines instead. Each line of a result comes out once, whatever forms make it.
//
// Keywords are trimmed at both ends before they are joined, and a blank line inside a list is
// an optional slot: it joins as nothing, so a blank line of list 2 makes "cheap london" of
// "cheap" and "london", never "cheap  london". Chosen orders of up to nine lists are
// CPatternCombiner's (pattern_combiner.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "combination_writing.h"
#include "keyword_drop.h"
#include "keyword_list.h"
#include "line_list_tools.h"
#include "line_style.h"
#include "match_forms.h"

// What a generation will produce at most, known before any of the work is done. Every figure
// saturates at UINT64_MAX instead of wrapping, so a request too large to count still compares
// as too large.
struct GenerationEstimate {
    std::uint64_t pairs = 0;    // 2 x N1 x N2 combinations
    std::uint64_t triples = 0;  // 4 x N1 x N2 x N3 combinations
    unsigned forms = 0;         // how many of broad, phrase, exact are selected
    std::uint64_t lines = 0;    // (pairs + triples) x forms, before de-duplication
    // Of them, the lines of each result, before de-duplication: Results 1 holds the pairs in
    // every form (whether or not it is built), Results 2 what the combination makes of them.
    std::uint64_t results1Lines = 0;
    std::uint64_t results2Lines = 0;
    std::uint64_t bytes = 0;    // upper bound of the result texts together (Results 1 if wanted)
    // Upper bound of the memory Generate needs at its peak: its copies of the list texts,
    // both results and its working tables. A list line still in match syntax once a marker
    // is off each end (""red"") can need a little more, as its broad line "red" is the
    // phrase line of red and counts as a keyword of its own.
    std::uint64_t peakMemory = 0;
};

// Which keyword of one chosen list each line of the results was made with, so that rows can
// be grouped by it (one ad group per product, say). Entry n belongs to line n; it is the
// keyword's index among the list's distinct keywords (CKeywordCombiner::List(n)[index]), or
// kNoSource where that list has no keyword in the line: list 3 in Results 1.
struct ResultSources {
    static constexpr std::uint32_t kNoSource = 0xFFFFFFFF;
    std::vector<std::uint32_t> results1;
    std::vector<std::uint32_t> results2;
};

// What a generation makes besides the lists and forms it is given.
struct CombinerOptions {
    LineStyle style;
    // Results 1 is built only when wanted; without it a generation needs memory for Results 2
    // alone, which matters most for two long lists and no list 3.
    bool results1 = true;
    // Leaves out the keywords failing a platform's check as the results are made: only for
    // lists KeywordsReadAsWritten takes (keyword_drop.h).
    std::optional<KeywordDrop> drop{};
};

class CKeywordCombiner {
public:
    // Told now and then how many of the combinations a generation makes have been written;
    // total is the same as GenerationEstimate::lines. A handler that throws stops the
    // generation, the exception passing on to Generate's caller.
    using ProgressHandler = CProgressCounter::Handler;

    virtual ~CKeywordCombiner() = default;

    // Appends first + " " + second and second + " " + first to out; returns out's size.
    std::size_t AddPair(Text first, Text second, StringList* out) const;

    // Writes Results 1 and Results 2 as line texts (every line followed by "\r\n") and returns
    // the number of lines of Results 2. List texts are cut at "\r\n"; blank lines inside a list
    // count as empty keywords, trailing ones do not. With no form selected, or when no keyword
    // line remains, both results are empty and the count is 0. Where the options leave
    // Results 1 out, results1 is emptied (it may then be null).
    std::uint64_t Generate(Text list1, Text list2, Text list3, Text* results1, Text* results2,
                           bool broad, bool phrase, bool exact);

    // The same results, and for every line the keyword of list adGroupList (1, 2 or 3) it was
    // made with. A line that several combinations give is written by the first of them and
    // keeps its keyword, form by form: with all three forms, the broad line a b may come
    // from an earlier combination (one that made " a b) while "a b" and [a b] come from a
    // later one. forms' negative flag is not used here: negatives are a way of writing the
    // results.
    std::uint64_t Generate(Text list1, Text list2, Text list3, Text* results1, Text* results2,
                           MatchForms forms, int adGroupList, ResultSources* sources);

    // The distinct keywords of list n (1, 2 or 3) of the last generation.
    const CKeywordList& List(int n) const;
    // The same, moved out, for results that outlive the combiner; the list is then empty.
    CKeywordList TakeList(int n);

    // For a generation with the options set now: a joiner, lowercasing and Results 1 change
    // the bytes and the memory, never the lines counted.
    GenerationEstimate Estimate(std::string_view list1, std::string_view list2,
                                std::string_view list3, bool broad, bool phrase,
                                bool exact) const;
    GenerationEstimate Estimate(std::string_view list1, std::string_view list2,
                                std::string_view list3, MatchForms forms) const;

    void SetProgressHandler(ProgressHandler handler) { m_progress.SetHandler(std::move(handler)); }
    // For the generations and estimates from now on.
    void SetOptions(const CombinerOptions& options) { m_options = options; }
    const CombinerOptions& Options() const noexcept { return m_options; }

private:
    // Where a combination came from: the index of its keyword among each list's distinct
    // keywords (m_list1[list1] is its text, trimmed; list3 is npos for a pair), and its
    // order: bit 0 puts the list-2 keyword first within the pair, bit 1 puts the list-3
    // keyword before the pair.
    struct Source {
        std::size_t list1 = 0;
        std::size_t list2 = 0;
        std::size_t list3 = static_cast<std::size_t>(-1);
        unsigned order = 0;
    };

    // Call visit(line, source) for each combination, in the order of the results. The
    // combinations are never held: each is built in one reused buffer. A pair with the empty
    // keyword is the same line in both orders, so its second order is not visited, nor are
    // the triples made from it; each returns how many combinations it left out so.
    template <typename Visit>
    std::uint64_t ForEachPair(Visit&& visit) const;
    template <typename Visit>
    std::uint64_t ForEachTriple(Visit&& visit) const;

    // Where the writers record each line's source, if anywhere, and which list it names.
    struct Recording {
        std::vector<std::uint32_t>* sources = nullptr;
        int list = 0;
    };

    enum class Combinations { Pairs, Triples };
    // Writes every pair or every triple in each of the modes in turn, each line once, in the
    // pass given (WriteResult); returns the lines written.
    std::uint64_t WriteCombinations(Combinations which, const std::vector<WrapMode>& modes,
                                    const ResultPass& pass, Recording recording);
    // True if no two pairs can make the same line: then they are written without a table.
    bool PairsAreDistinct() const noexcept;

    CKeywordList m_list1;
    CKeywordList m_list2;
    CKeywordList m_list3;
    CombinerOptions m_options;
    CProgressCounter m_progress;
};
