#include "generation.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "pattern_combiner.h"
#include "saturating.h"

namespace {

std::string_view ListOf(const GenerationRequest& request, std::size_t index) {
    return index < request.lists.size() ? std::string_view(request.lists[index])
                                        : std::string_view();
}

// Results 1 beside patterns: lists 1 and 2 in both orders are the fixed combination's pairs,
// which a generation with no list 3 and no Results 1 writes once, as its Results 2; what a
// drop leaves out of them is told as Results 1's.
CKeywordCombiner PairsCombiner(const LineStyle& style, const std::optional<KeywordDrop>& drop) {
    CKeywordCombiner pairs;
    CombinerOptions options{.style = style, .results1 = false, .drop = drop};
    if (drop && drop->dropped)
        options.drop->dropped = [told = drop->dropped](WhichResult, std::string_view lines) {
            told(WhichResult::Results1, lines);
        };
    pairs.SetOptions(options);
    return pairs;
}

// What the patterns make, from the lists' texts without holding their keywords.
PatternEstimate EstimatePatternsOf(const GenerationRequest& request) {
    const CombinationChoice& combination = request.combination;
    std::vector<ListMeasure> measures;
    for (const Text& list : request.lists)
        measures.push_back(MeasureList(list, combination.style));
    return EstimatePatterns(measures, combination.patterns, request.forms, combination.style);
}

}  // namespace

std::vector<std::uint64_t> ResultParts::PerPattern() const {
    std::vector<std::uint64_t> lines(patterns, 0);
    for (std::size_t run = 0; run < runs.size() && patterns != 0; ++run)
        lines[run % patterns] += runs[run];
    return lines;
}

CPartCounter::CPartCounter(const ResultParts& parts) : m_parts(parts) {
    m_counted.patterns = parts.patterns;
    m_counted.runs.assign(parts.runs.size(), 0);
    if (!parts.runs.empty()) m_runEnd = parts.runs[0];
}

void CPartCounter::Count(std::uint64_t line) {
    while (line >= m_runEnd && m_run + 1 < m_parts.runs.size())
        m_runEnd += m_parts.runs[++m_run];
    if (line < m_runEnd) ++m_counted.runs[m_run];
}

bool DropsWhileGenerating(const GenerationRequest& request) {
    return KeywordsReadAsWritten(request.lists, request.combination.style);
}

GenerationEstimate CGenerator::Estimate(const GenerationRequest& request) const {
    GenerationEstimate estimate = EstimateMaking(request);
    // Each result's drop remembers a bit for each of its combinations, one result at a time;
    // its passes hold no more than the generation without it (keyword_drop.h).
    if (request.drop) {
        const std::uint64_t keywords =
            estimate.forms != 0 ? estimate.lines / estimate.forms : estimate.lines;
        estimate.peakMemory =
            SatAdd(estimate.peakMemory, CKeywordSelection::WorkingBytes(keywords));
    }
    return estimate;
}

GenerationEstimate CGenerator::EstimateMaking(const GenerationRequest& request) const {
    const CombinationChoice& combination = request.combination;
    const LineStyle& style = combination.style;
    if (combination.BothOrders()) {
        CKeywordCombiner fixed;
        fixed.SetOptions({.style = style, .results1 = request.results1});
        return fixed.Estimate(ListOf(request, 0), ListOf(request, 1), ListOf(request, 2),
                              request.forms);
    }
    const PatternEstimate patterns = EstimatePatternsOf(request);
    GenerationEstimate estimate;
    estimate.forms = patterns.forms;
    estimate.lines = patterns.lines;
    estimate.results2Lines = patterns.lines;
    estimate.bytes = patterns.bytes;
    estimate.peakMemory = patterns.peakMemory;
    if (!request.results1) return estimate;
    // Results 1 is made first and held while the patterns run.
    const GenerationEstimate pairs = PairsCombiner(style, {}).Estimate(
        ListOf(request, 0), ListOf(request, 1), {}, request.forms);
    estimate.pairs = pairs.pairs;
    estimate.forms = pairs.forms;
    estimate.results1Lines = SatMul(pairs.pairs, pairs.forms);
    estimate.lines = SatAdd(estimate.results1Lines, patterns.lines);
    estimate.bytes = SatAdd(pairs.bytes, patterns.bytes);
    estimate.peakMemory = SatAdd(pairs.peakMemory, patterns.peakMemory);
    return estimate;
}

GenerationResults CGenerator::Generate(GenerationRequest request) {
    if (request.drop && !DropsWhileGenerating(request))
        throw std::invalid_argument(
            "these lists make lines that read back as other keywords, which only a drop of "
            "the finished results can judge");
    return request.combination.BothOrders() ? InBothOrders(request) : ByPatterns(request);
}

GenerationResults CGenerator::InBothOrders(GenerationRequest& request) {
    request.lists.resize(3);
    CKeywordCombiner combiner;
    combiner.SetOptions(
        {.style = request.combination.style, .results1 = request.results1, .drop = request.drop});
    combiner.SetProgressHandler(m_progress);
    GenerationResults results;
    const int list = request.adGroupList;
    results.count = combiner.Generate(std::move(request.lists[0]), std::move(request.lists[1]),
                                      std::move(request.lists[2]), &results.results1,
                                      &results.results2, request.forms, list,
                                      list != 0 ? &results.sources : nullptr);
    if (list != 0) results.adGroups = combiner.TakeList(list);
    return results;
}

// Results 1 first, then the patterns' lines; the progress told runs once over both.
GenerationResults CGenerator::ByPatterns(GenerationRequest& request) {
    const CombinationChoice& combination = request.combination;
    GenerationResults results;
    std::uint64_t pairsTotal = 0;
    if (request.results1) {
        const std::uint64_t patternLines = EstimatePatternsOf(request).lines;
        CKeywordCombiner pairs = PairsCombiner(combination.style, request.drop);
        if (m_progress)
            pairs.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
                pairsTotal = total;
                m_progress(done, SatAdd(total, patternLines));
            });
        pairs.Generate(Text(ListOf(request, 0)), Text(ListOf(request, 1)), Text(), nullptr,
                       &results.results1, request.forms, 0, nullptr);
    }
    CPatternCombiner combiner;
    if (m_progress)
        combiner.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
            m_progress(SatAdd(pairsTotal, done), SatAdd(pairsTotal, total));
        });
    const int list = request.adGroupList;
    PatternResults made = combiner.Generate({std::move(request.lists), combination.patterns,
                                             request.forms, combination.style, list,
                                             std::move(request.drop)});
    results.results2 = std::move(made.lines);
    results.count = made.count;
    results.sources.results2 = std::move(made.sources);
    if (list != 0) results.adGroups = combiner.TakeList(list);
    results.parts = ResultParts{combination.patterns.size(), std::move(made.perRun)};
    return results;
}
