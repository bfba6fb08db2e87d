#pragma once
// A run's results prepared as the tool prepares them (PrepareOutput, Results 2 first), all it
// writes of them collected, so that two ways of making them can be held to each other.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "campaign_output.h"
#include "generation.h"

// All a run writes of its results: -o and --pairs (lines or table), the report, what is
// said on standard error, --count and whether the run is refused.
struct Written {
    std::string results[2];  // Results 2, then Results 1
    std::string tables;
    std::string report;
    std::string messages;
    std::string summaries;
    std::uint64_t count = 0;
    std::vector<std::uint64_t> countByPattern;
    std::string refused;

    friend bool operator==(const Written&, const Written&) = default;
};

// Prepares the results as the tool does, Results 2 first, and stops at a refusal.
inline Written Prepare(const CampaignOptions& options, GenerationResults& generated,
                       bool withReport, std::array<DroppedWhileMade, 2>* dropped) {
    Written written;
    ReportOutput report{[&](std::string_view piece) { written.report += piece; }};
    const OutputSink table = [&](std::string_view piece) { written.tables += piece; };
    const bool groups = options.table.adGroupList != 0;
    for (const bool pairs : {false, true}) {
        Text& text = pairs ? generated.results1 : generated.results2;
        std::vector<std::uint32_t>& sources =
            pairs ? generated.sources.results1 : generated.sources.results2;
        const ResultOutput result{pairs ? "Results 1" : "Results 2",
                                  &text,
                                  groups ? &sources : nullptr,
                                  groups ? &generated.adGroups : nullptr,
                                  !pairs && generated.parts ? &*generated.parts : nullptr,
                                  &table,
                                  dropped ? &(*dropped)[pairs ? 0 : 1] : nullptr};
        PreparedOutput prepared = PrepareOutput(options, result, withReport ? &report : nullptr,
                                                [](std::string_view) {});
        written.messages += prepared.messages;
        written.summaries += prepared.summary;
        if (!prepared.refused.empty()) {
            written.refused = prepared.refused;
            return written;
        }
        written.results[pairs ? 1 : 0] = text;
        if (!pairs) {
            written.count = prepared.written;
            written.countByPattern = prepared.writtenByPart;
        }
    }
    return written;
}

// What a run with --drop-invalid writes: first with the failing keywords dropped from the
// finished results, then with them left out as the results are made (the request must allow
// it: DropsWhileGenerating).
struct DroppedBothWays {
    Written afterwards;
    Written whileMade;
};

inline DroppedBothWays DropBothWays(const CampaignOptions& options,
                                    const GenerationRequest& request, bool withReport) {
    DroppedBothWays written;
    GenerationResults finished = CGenerator().Generate(request);
    written.afterwards = Prepare(options, finished, withReport, nullptr);
    std::array<DroppedWhileMade, 2> dropped;
    GenerationRequest dropping = request;
    dropping.drop = DropWhileMaking(options, withReport, dropped);
    GenerationResults made = CGenerator().Generate(std::move(dropping));
    written.whileMade = Prepare(options, made, withReport, &dropped);
    return written;
}
