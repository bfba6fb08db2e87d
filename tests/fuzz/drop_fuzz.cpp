// Dropping failing keywords in place on arbitrary text: the text, the counts and the sources must
// be what the copying drop makes, both must keep exactly the lines whose keyword fails in no
// line (found here with a plain set of strings), the kept lines told by number must be the
// kept lines, and a checker handed to the drop must sum up the lines as a check of its own.
// The input is a control byte that picks the platform, then the line text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "keyword_rules.h"
#include "match_forms.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Platform platform = kPlatforms[data[0] % std::size(kPlatforms)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<std::string_view> lines;
    ForEachBoxLine(text, [&](std::string_view line) {
        if (ParseKeywordLine(line)) lines.push_back(Trim(line));
    });
    std::vector<std::uint32_t> sources(lines.size());
    for (std::size_t i = 0; i < sources.size(); ++i) sources[i] = static_cast<std::uint32_t>(i);

    // The lines a plain set of the failing keywords keeps.
    std::unordered_set<std::string> failing;
    ForEachBoxLine(text, [&](std::string_view line) {
        const auto parsed = ParseKeywordLine(line);
        if (parsed && CheckKeyword(platform, *parsed) != 0) failing.emplace(parsed->keyword);
    });
    std::string expected;
    ForEachBoxLine(text, [&](std::string_view line) {
        const auto parsed = ParseKeywordLine(line);
        if (parsed && !failing.contains(std::string(parsed->keyword)))
            expected.append(Trim(line)).append("\r\n");
    });

    std::vector<std::uint32_t> copiedSources = sources;
    const DropResult copied = DropFailingKeywords(platform, text, &copiedSources);

    Text inPlace(text);
    std::vector<std::uint32_t> inPlaceSources = sources;
    std::string told;
    CKeywordChecker during(platform);
    const DropCounts counts = DropFailingKeywordsInPlace(
        platform, inPlace, &inPlaceSources,
        [&](std::uint64_t n) {
            Check(n < lines.size(), "a kept line number past the lines");
            told.append(lines[n]).append("\r\n");
        },
        &during);
    CKeywordChecker alone(platform);
    alone.CheckText(text);

    Check(copied.text == expected, "the copy keeps other lines than the failing keywords leave");
    Check(during.Summary() == alone.Summary(), "the drop's checker sums up other lines");

    Check(inPlace == copied.text, "the text kept in place differs from the copy");
    Check(counts.kept == copied.kept && counts.dropped == copied.dropped, "the counts differ");
    Check(inPlaceSources == copiedSources, "the sources differ");
    Check(told == copied.text, "the lines told are not the lines kept");
    return 0;
}
