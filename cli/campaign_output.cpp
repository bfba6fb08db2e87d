#include "campaign_output.h"

#include <algorithm>

#include "saturating.h"

namespace {

std::string Plural(std::uint64_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Each line of a multi-line summary, behind the result's label.
void AddMessage(PreparedOutput& out, std::string_view label, std::string_view text) {
    out.messages.append(label).append(": ").append(text).append("\n");
}

}  // namespace

std::uint64_t ExtraMemory(const CampaignOptions& options, const GenerationEstimate& estimate) {
    std::uint64_t extra = 0;
    if (options.negative) extra = SatAdd(estimate.bytes, estimate.lines);
    if (options.adGroupFrom != 0) extra = SatAdd(extra, SatMul(estimate.lines, 4));
    if (options.format != ExportFormat::Lines) {
        // Every keyword quoted with its quotes doubled at worst, then the names and the type.
        const std::uint64_t names = options.campaign.size() + options.adGroup.size() +
                                    (options.adGroupFrom != 0 ? 64 : 0);
        extra = SatAdd(extra, SatAdd(SatMul(estimate.bytes, 2),
                                     SatMul(estimate.lines, SatAdd(SatMul(names, 2), 48))));
    }
    return extra;
}

PreparedOutput PrepareOutput(const CampaignOptions& options, const ResultOutput& result,
                             std::string* report) {
    PreparedOutput out;
    Text& text = *result.text;
    // The rules of negative keywords differ (Amazon's word limits, Microsoft's missing
    // negative broad), so the lines are checked as what they will be.
    if (options.negative) text = ToNegativeLines(text);

    std::uint64_t lines = CountLineBreaks(text);
    std::optional<CKeywordChecker> checker;
    if (options.check) {
        const Platform platform = *options.check;
        if (report) WriteCheckReportCsv(*report, platform, text, report->empty());
        // Without dropping, an editor table checks its lines as it writes them.
        const bool checkWhileWriting =
            options.format != ExportFormat::Lines && !options.dropInvalid;
        checker.emplace(platform);
        if (!checkWhileWriting) {
            checker->CheckText(text);
            AddMessage(out, result.label, checker->Summary());
            checker.reset();
        }
        if (options.dropInvalid) {
            DropResult dropped = DropFailingKeywords(platform, text, result.tags);
            text = std::move(dropped.text);
            lines = dropped.kept;
            AddMessage(out, result.label,
                       Plural(dropped.dropped, "line", "lines") +
                           " of failing keywords dropped (every form of such a keyword); " +
                           std::to_string(dropped.kept) + " kept");
        }
    }

    if (options.format == ExportFormat::Lines) {
        out.written = lines;
        return out;
    }

    std::string table;
    table.reserve(text.size() + text.size() / 2 +
                  static_cast<std::size_t>(lines) *
                      (options.campaign.size() + options.adGroup.size() + 24));
    CKeywordTableWriter writer(options.format, table);
    const RowNames names{.campaign = options.campaign, .adGroup = options.adGroup};
    CKeywordChecker* const fused = checker ? &*checker : nullptr;
    out.written = result.tags && result.adGroups
                      ? AddResultLines(writer, text, names, *result.tags, *result.adGroups, fused)
                      : AddResultLines(writer, text, names, fused);
    if (checker) AddMessage(out, result.label, checker->Summary());
    if (writer.Skipped() != 0)
        AddMessage(out, result.label,
                   Plural(writer.Skipped(), "negative broad keyword", "negative broad keywords") +
                       " left out: " + std::string(PlatformTitle(*EditorPlatform(options.format))) +
                       " takes only " +
                       MatchFormsInWords(NegativeFormsHeld(options.format), "and") +
                       " negative keywords");
    text = std::move(table);
    return out;
}
