/*
 * Works out how big a generation will be before it runs, and words the refusal when it is too big.
 * With both orders chosen, one estimate covers both results; otherwise a pairs-only estimate and a
 * pattern estimate are added together. The refusal then weighs those sizes against the memory
 * figure it is given and, for the boxes, a character limit as well. Sums and products saturate, so
 * a huge request cannot wrap round to a small size that seems to fit.
 */
#include "run/size_check.h"

#include <limits>

#include "pattern_combiner.h"
#include "saturating.h"

namespace {

// Beyond what the generation itself needs: the results' UTF-16 copies and the edit boxes'
// UTF-16 buffers, two bytes a character each.
constexpr std::uint64_t kUtf16CopiesOfResults = 2 * 2;
constexpr std::uint64_t kMaxBoxCharacters = std::numeric_limits<int>::max() / 2;

std::uint64_t MemoryNeeded(const GenerationEstimate& e, ResultsGo where) {
    if (where == ResultsGo::ToFiles) return e.peakMemory;
    return SatAdd(e.peakMemory, SatMul(e.bytes, kUtf16CopiesOfResults));
}

// Rounds down and adds one, so a small size never reads as 0 MB: 500,000 bytes give 1 MB, and
// exactly 1,048,576 give 2 MB.
std::string InMegabytes(std::uint64_t bytes) {
    return WithThousands(bytes / (1024 * 1024) + 1) + " MB";
}

}  // namespace

RunEstimate EstimateRun(const GenerationRequest& request) {
    const LineStyle& style = request.combination.style;
    CKeywordCombiner fixed;
    if (request.combination.BothOrders()) {
        fixed.SetOptions({.style = style});
        const GenerationEstimate estimate =
            fixed.Estimate(request.list1, request.list2, request.list3, request.forms);
        return {estimate, SatMul(estimate.pairs, estimate.forms),
                SatMul(estimate.triples, estimate.forms)};
    }
    // Results 1 as the worker makes it (the pairs alone), held while the patterns run.
    fixed.SetOptions({.style = style, .results1 = false});
    const GenerationEstimate pairs = fixed.Estimate(request.list1, request.list2, {}, request.forms);
    const ListMeasure lists[] = {MeasureList(request.list1, style), MeasureList(request.list2, style),
                                 MeasureList(request.list3, style)};
    const PatternEstimate patterns =
        EstimatePatterns(lists, request.combination.patterns, request.forms, style);
    GenerationEstimate sizes;
    sizes.pairs = pairs.pairs;
    sizes.forms = pairs.forms;
    // The totals cover both results, the returned line counts each one: 10 pairs in 3 forms and
    // 500 pattern lines give 530 here, then 30 and 500.
    sizes.lines = SatAdd(SatMul(pairs.pairs, pairs.forms), patterns.lines);
    sizes.bytes = SatAdd(pairs.bytes, patterns.bytes);
    sizes.peakMemory = SatAdd(pairs.peakMemory, patterns.peakMemory);
    return {sizes, SatMul(pairs.pairs, pairs.forms), patterns.lines};
}

std::string RefusalFor(const GenerationEstimate& estimate, std::uint64_t availableMemory,
                       ResultsGo where) {
    const std::uint64_t needed = MemoryNeeded(estimate, where);
    // Bytes can stand for characters because UTF-8 text never has fewer bytes than UTF-16 units;
    // the test errs only towards refusing.
    const bool fitsBoxes = where == ResultsGo::ToFiles || estimate.bytes <= kMaxBoxCharacters;
    if (needed <= availableMemory && fitsBoxes) return {};
    const std::string count = estimate.lines == kSaturated
                                  ? "more than " + WithThousands(kSaturated)
                                  : WithThousands(estimate.lines);
    std::string text = "These lists would make " + count + " keyword combinations";
    if (estimate.bytes != kSaturated) text += " (up to " + InMegabytes(estimate.bytes) + ")";
    text += ", more than ";
    // When both limits are passed, memory is the one named.
    text += needed > availableMemory ? "this computer's free memory can hold"
                                     : "the result boxes can hold";
    text += ".\n\nNothing was generated and your lists are unchanged. Shorten the lists or "
            "choose fewer match types, then try again.";
    return text;
}
