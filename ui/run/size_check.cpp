/*
 * Weighs an estimate against the free memory and, when the results go to the boxes, against what a
 * box takes. Either shortfall gives the refusal text; an empty string lets the generation go
 * ahead. A figure of kSaturated counts as a lower bound, not as a number to show as exact.
 */
#include "run/size_check.h"

#include <limits>

#include "saturating.h"

namespace {

// Beyond what the generation itself needs: the results' UTF-16 copies and the edit boxes'
// UTF-16 buffers, two bytes a character each.
constexpr std::uint64_t kUtf16CopiesOfResults = 2 * 2;
constexpr std::uint64_t kMaxBoxCharacters = std::numeric_limits<int>::max() / 2;

std::uint64_t MemoryNeeded(const GenerationEstimate& e, ResultsGo where) {
    if (where == ResultsGo::ToFiles) return e.peakMemory;
    // Saturating, because a sum that wrapped round could look small enough to pass.
    return SatAdd(e.peakMemory, SatMul(e.bytes, kUtf16CopiesOfResults));
}

std::string InMegabytes(std::uint64_t bytes) {
    // The added one keeps a small size from reading 0 MB: 1,500,000 bytes give 1 + 1, so 2 MB.
    return WithThousands(bytes / (1024 * 1024) + 1) + " MB";
}

}  // namespace

std::string RefusalFor(const GenerationEstimate& estimate, std::uint64_t availableMemory,
                       ResultsGo where) {
    const std::uint64_t needed = MemoryNeeded(estimate, where);
    const bool fitsBoxes = where == ResultsGo::ToFiles || estimate.bytes <= kMaxBoxCharacters;
    if (needed <= availableMemory && fitsBoxes) return {};
    const std::string count = estimate.lines == kSaturated
                                  ? "more than " + WithThousands(kSaturated)
                                  : WithThousands(estimate.lines);
    std::string text = "These lists would make " + count + " keyword combinations";
    if (estimate.bytes != kSaturated) text += " (up to " + InMegabytes(estimate.bytes) + ")";
    text += ", more than ";
    // Memory is the reason given when both limits are exceeded.
    text += needed > availableMemory ? "this computer's free memory can hold"
                                     : "the result boxes can hold";
    text += ".\n\nNothing was generated and your lists are unchanged. Shorten the lists or "
            "choose fewer match types, then try again.";
    return text;
}
