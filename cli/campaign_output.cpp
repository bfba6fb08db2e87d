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

// What each pattern keeps of a result after dropping: kept holds the lines of before that
// were kept, in their order and trimmed (DropFailingKeywords), so each line of before is
// matched with the next kept line or was dropped. Lines are distinct, so nothing is matched
// with a line of another pattern.
std::vector<std::uint64_t> KeptByPart(std::string_view before, std::string_view kept,
                                      const ResultParts& parts) {
    std::vector<std::uint64_t> counts(parts.lines.size(), 0);
    std::size_t keptAt = 0;
    const auto nextLine = [](std::string_view text, std::size_t& at) {
        std::size_t end = text.find(kLineBreak, at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = std::min(text.size(), end + kLineBreak.size());
        return line;
    };
    std::size_t beforeAt = 0;
    for (unsigned pass = 0; pass < parts.passes; ++pass) {
        for (std::size_t p = 0; p < parts.lines.size(); ++p) {
            for (std::uint64_t i = 0; i < parts.lines[p] / parts.passes; ++i) {
                const std::string_view line = Trim(nextLine(before, beforeAt));
                std::size_t after = keptAt;
                if (!line.empty() && keptAt < kept.size() && nextLine(kept, after) == line) {
                    keptAt = after;
                    ++counts[p];
                }
            }
        }
    }
    return counts;
}

}  // namespace

std::uint64_t ExtraMemory(const CampaignOptions& options, std::uint64_t lines,
                          std::uint64_t bytes) {
    std::uint64_t extra = 0;
    if (options.negative) extra = SatAdd(bytes, lines);
    if (options.adGroupFrom != 0) extra = SatAdd(extra, SatMul(lines, 4));
    if (options.format != ExportFormat::Lines) {
        // Every keyword quoted with its quotes doubled at worst, then the names and the type.
        const std::uint64_t names = options.campaign.size() + options.adGroup.size() +
                                    (options.adGroupFrom != 0 ? 64 : 0);
        extra = SatAdd(extra,
                       SatAdd(SatMul(bytes, 2), SatMul(lines, SatAdd(SatMul(names, 2), 48))));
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
    if (result.parts) out.writtenByPart = result.parts->lines;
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
            if (result.parts) out.writtenByPart = KeptByPart(text, dropped.text, *result.parts);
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
    // Only negative broad rows are ever left out, one of every keyword's forms.
    if (writer.Skipped() != 0 && result.parts)
        for (std::uint64_t& part : out.writtenByPart) part -= part / result.parts->forms;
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
