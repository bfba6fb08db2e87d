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
    if (options.dropInvalid) extra = SatAdd(extra, SatAdd(bytes, SatMul(lines, 48)));
    if (options.format != ExportFormat::Lines || options.report)
        extra = SatAdd(extra, 2 * (CKeywordTableWriter::kSinkChunk + 4096));
    return extra;
}

PreparedOutput PrepareOutput(const CampaignOptions& options, const ResultOutput& result,
                             ReportOutput* report,
                             const std::function<void(std::string_view)>& warn) {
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
        if (report) {
            WriteCheckReportCsv(report->sink, platform, text, !report->headerWritten,
                                options.formulas);
            report->headerWritten = true;
        }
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
            if (dropped.kept == 0 && dropped.dropped != 0) {
                out.nothingLeft = "--drop-invalid dropped every keyword, as each fails the " +
                                  std::string(PlatformTitle(platform)) + " check";
                return out;
            }
        }
    }

    if (options.format == ExportFormat::Lines) {
        out.written = lines;
        return out;
    }

    if (NamesRows(options.format)) {
        const FormulaKeywords formulas = FindFormulaKeywords(text);
        if (formulas.lines != 0) {
            std::string warning = std::string(result.label) + ": " +
                                  Plural(formulas.lines, "keyword begins", "keywords begin") +
                                  " with = or @, which a spreadsheet runs as a formula (";
            AppendVisibly(warning, formulas.first);
            warning += formulas.lines > 1 ? ", ...); the " : "); the ";
            warning += std::string(ExportFormatLabel(options.format)) +
                       " table keeps keywords as they are\n";
            warn(warning);
        }
    }
    CKeywordTableWriter writer(options.format, *result.table, options.formulas);
    const RowNames names{.campaign = options.campaign, .adGroup = options.adGroup};
    CKeywordChecker* const fused = checker ? &*checker : nullptr;
    out.written = result.tags && result.adGroups
                      ? AddResultLines(writer, text, names, *result.tags, *result.adGroups, fused)
                      : AddResultLines(writer, text, names, fused);
    writer.Finish();
    // The lines are written: their memory goes before the next result is prepared.
    Text().swap(text);
    if (checker) AddMessage(out, result.label, checker->Summary());
    // Only negative broad rows are ever left out, one of every keyword's forms.
    if (writer.Skipped() != 0 && result.parts)
        for (std::uint64_t& part : out.writtenByPart) part -= part / result.parts->forms;
    if (writer.Skipped() != 0) {
        const std::string why =
            std::string(PlatformTitle(*EditorPlatform(options.format))) + " takes only " +
            MatchFormsInWords(NegativeFormsHeld(options.format), "and") + " negative keywords";
        AddMessage(out, result.label,
                   Plural(writer.Skipped(), "negative broad keyword", "negative broad keywords") +
                       " left out: " + why);
        if (out.written == 0) out.nothingLeft = "every keyword is negative broad, and " + why;
    }
    return out;
}
