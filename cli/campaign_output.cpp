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

AdGroupShape ShapeOf(const CampaignOptions& options) {
    return {.maxKeywordsPerAdGroup =
                options.maxPerAdGroup.value_or(MaxKeywordsPerAdGroup(options.format)),
            .negativeSculpting = options.negativeSculpting,
            .adGroupRecords = options.adGroupRecords};
}

// A table is measured before it is written where it may break a limit only its whole shows:
// Microsoft's bulk file, and the negatives sculpting adds.
bool NeedsMeasuring(const CampaignOptions& options) {
    return options.format == ExportFormat::MicrosoftAds ||
           (options.negativeSculpting && NamesRows(options.format));
}

struct TableMeasure {
    ExportSummary summary;
    std::uint64_t bytes = 0;
};

// The table written to nowhere, counting its rows and bytes.
template <typename AddRows>
TableMeasure Measure(const CampaignOptions& options, const AdGroupShape& shape,
                     AddRows&& addRows) {
    TableMeasure measure;
    CKeywordTableWriter counter(options.format,
                                [&](std::string_view piece) { measure.bytes += piece.size(); },
                                options.formulas, options.extras);
    CAdGroupShaper shaper(&counter, shape);
    addRows(shaper, nullptr);
    shaper.Finish();
    counter.Finish();
    measure.summary = shaper.Summary();
    return measure;
}

// Why a table so measured must not be written, with its figures; empty when it may.
std::string TooBig(const CampaignOptions& options, const TableMeasure& measure) {
    const ExportSummary& summary = measure.summary;
    const std::string platform(PlatformTitle(*EditorPlatform(options.format)));
    if (const std::uint64_t limit = MaxNegativesPerAdGroup(options.format);
        limit != 0 && summary.mostNegativesInAGroup > limit)
        return "an ad group would hold " + WithThousands(summary.mostNegativesInAGroup) +
               " negative keywords; " + platform + " takes at most " + WithThousands(limit) +
               " in one ad group (use fewer ad groups, or leave out --negative-sculpting)";
    if (options.maxRows != 0 && summary.Rows() > options.maxRows)
        return "the table would hold " + WithThousands(summary.Rows()) +
               " rows, more than --max-lines allows (" + WithThousands(options.maxRows) + ")";
    if (options.format == ExportFormat::MicrosoftAds) {
        if (summary.Rows() > kMicrosoftBulkMaxRows)
            return "the bulk file would hold " + WithThousands(summary.Rows()) + " rows; " +
                   platform + " takes at most " + WithThousands(kMicrosoftBulkMaxRows) +
                   " in one file (split the lists and export them apart)";
        if (measure.bytes > kMicrosoftBulkMaxBytes)
            return "the bulk file would be " + WithThousands(measure.bytes) + " bytes; " +
                   platform + " takes at most " + WithThousands(kMicrosoftBulkMaxBytes) +
                   " in one file (split the lists and export them apart)";
    }
    return {};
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
                out.refused = "--drop-invalid dropped every keyword, as each fails the " +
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
    const RowNames names{.campaign = options.campaign,
                         .adGroup = options.adGroup,
                         .groupPerKeyword = options.adGroupPerKeyword};
    const bool byList = result.tags && result.adGroups;
    const auto addRows = [&](CKeywordRowTarget& target, CKeywordChecker* fused) {
        return byList ? AddResultLines(target, text, names, *result.tags, *result.adGroups, fused)
                      : AddResultLines(target, text, names, fused);
    };
    const AdGroupShape shape = ShapeOf(options);
    if (NeedsMeasuring(options)) {
        if (std::string why = TooBig(options, Measure(options, shape, addRows)); !why.empty()) {
            out.refused = std::move(why);
            return out;
        }
    }

    CKeywordTableWriter writer(options.format, *result.table, options.formulas, options.extras);
    CAdGroupShaper shaper(&writer, shape);
    CKeywordChecker* const fused = checker ? &*checker : nullptr;
    out.written = addRows(shaper, fused);
    shaper.Finish();
    writer.Finish();
    // The lines are written: their memory goes before the next result is prepared.
    Text().swap(text);
    if (checker) AddMessage(out, result.label, checker->Summary());
    std::string why;
    if (writer.Skipped() != 0)
        why = std::string(PlatformTitle(*EditorPlatform(options.format))) + " takes only " +
              MatchFormsInWords(NegativeFormsHeld(options.format), "and") + " negative keywords";
    if (NamesRows(options.format)) out.summary = DescribeSummary(shaper.Summary(), why);
    // Only negative broad rows are ever left out, one of every keyword's forms.
    if (writer.Skipped() != 0 && result.parts)
        for (std::uint64_t& part : out.writtenByPart) part -= part / result.parts->forms;
    if (writer.Skipped() != 0) {
        AddMessage(out, result.label,
                   Plural(writer.Skipped(), "negative broad keyword", "negative broad keywords") +
                       " left out: " + why);
        if (out.written == 0) out.refused = "every keyword is negative broad, and " + why;
    }
    return out;
}
