// Generate and Estimate on arbitrary lists, checked against the plain transcription of the
// keyword algorithms: the fixed combination, and the same lists in three patterns. The input
// is a forms byte (bit 0 broad, bit 1 phrase, bit 2 exact; bit 3 joins without a space, bit 4
// lowercases, bit 5 squeezes white space, bit 6 leaves Results 1 out, bit 7 leaves out lines
// that say a word twice) followed by up to three
// list texts separated by NUL bytes:
//   \x07red\r\nblue\0shoes\0cheap
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_combiner.h"
#include "pattern_combiner.h"
#include "reference_model.h"

namespace {

// The reference model is quadratic in the lines it de-duplicates; bigger lists would slow the
// fuzzer to a crawl without reaching any new path.
constexpr std::uint64_t kMaxCombinations = 600;

void Fail(const char* what, const std::string lists[3], unsigned forms) {
    std::fprintf(stderr, "%s (forms %u)\n", what, forms);
    for (int i = 0; i < 3; ++i) std::fprintf(stderr, "list %d: %zu bytes\n", i + 1, lists[i].size());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned forms = data[0] & 7;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string lists[3];
    for (std::string& list : lists) {
        const std::size_t end = rest.find('\0');
        list = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const bool broad = forms & 1, phrase = forms & 2, exact = forms & 4;
    const LineStyle style{data[0] & 8 ? Joiner::None : Joiner::Space, (data[0] & 16) != 0,
                          (data[0] & 32) != 0, (data[0] & 128) != 0};
    const reference::Style referenceStyle{style.joiner == Joiner::Space, style.lowercase,
                                          style.squeezeSpaces, style.noRepeatedWords};
    const bool withResults1 = (data[0] & 64) == 0;

    CKeywordCombiner combiner;
    combiner.SetOptions({style, withResults1});
    const GenerationEstimate estimate =
        combiner.Estimate(lists[0], lists[1], lists[2], broad, phrase, exact);
    if (estimate.triples > kMaxCombinations) return 0;

    std::uint64_t lastDone = 0;
    bool backwards = false;
    combiner.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
        if (done < lastDone || done > total || total != estimate.lines) backwards = true;
        lastDone = done;
    });
    std::string got1, got2;
    const std::uint64_t gotCount =
        combiner.Generate(lists[0], lists[1], lists[2], &got1, &got2, broad, phrase, exact);
    std::string want1, want2;
    const int wantCount = reference::Generate(lists[0], lists[1], lists[2], &want1, &want2,
                                              broad, phrase, exact, referenceStyle);
    if (!withResults1) want1.clear();

    if (got1 != want1) Fail("Results 1 differs from the reference model", lists, forms);
    if (got2 != want2) Fail("Results 2 differs from the reference model", lists, forms);
    if (gotCount != static_cast<std::uint64_t>(wantCount))
        Fail("the count differs from the reference model", lists, forms);
    if (gotCount > estimate.lines || got1.size() + got2.size() > estimate.bytes ||
        estimate.peakMemory < estimate.bytes)
        Fail("the estimate is not an upper bound", lists, forms);
    if (backwards || (estimate.lines != 0 && lastDone != estimate.lines))
        Fail("progress went backwards or stopped short of the total", lists, forms);

    const std::vector<std::vector<int>> patterns = {{1, 2, 3}, {3, 1}, {2}};
    PatternRequest request{{lists[0], lists[1], lists[2]}, {}, MatchForms::FromBits(forms),
                           style, 1};
    for (const std::vector<int>& pattern : patterns) request.patterns.push_back({pattern});
    CPatternCombiner patternCombiner;
    const PatternEstimate patternBound = patternCombiner.Estimate(request);
    if (patternBound.lines > kMaxCombinations) return 0;
    const PatternResults gotPatterns = patternCombiner.Generate(request);
    const reference::PatternOutcome wantPatterns = reference::GeneratePatterns(
        {lists[0], lists[1], lists[2]}, patterns, broad, phrase, exact, referenceStyle, 1);
    if (gotPatterns.lines != wantPatterns.lines ||
        gotPatterns.count != static_cast<std::uint64_t>(wantPatterns.count))
        Fail("the patterns differ from the reference model", lists, forms);
    for (std::size_t p = 0; p < patterns.size(); ++p)
        if (gotPatterns.perPattern[p] != static_cast<std::uint64_t>(wantPatterns.perPattern[p]))
            Fail("a pattern's count differs from the reference model", lists, forms);
    if (gotPatterns.lines.size() > patternBound.bytes ||
        gotPatterns.sources.size() != gotPatterns.count)
        Fail("the pattern estimate is not an upper bound, or a line has no source", lists, forms);
    return 0;
}
