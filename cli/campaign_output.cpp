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

// Counts the kept lines of each pattern as dropping tells them, by their number in the
// result of before: pass after pass, each pattern's lines of that pass, in order.
class CKeptByPart {
public:
    explicit CKeptByPart(const ResultParts& parts) : m_parts(parts), m_counts(parts.lines.size()) {
        NextPart();
    }
    void Kept(std::uint64_t line) {
        while (line >= m_partEnd && m_part < m_parts.lines.size() * m_parts.passes) NextPart();
        if (line < m_partEnd) ++m_counts[(m_part - 1) % m_parts.lines.size()];
    }
    std::vector<std::uint64_t> Counts() && { return std::move(m_counts); }

private:
    void NextPart() {
        if (m_parts.lines.empty()) return;
        m_partEnd += m_parts.lines[m_part % m_parts.lines.size()] / m_parts.passes;
        ++m_part;
    }

    const ResultParts& m_parts;
    std::vector<std::uint64_t> m_counts;
    std::size_t m_part = 0;        // parts begun, over every pass
    std::uint64_t m_partEnd = 0;  // the first line after the part begun last
};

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

bool OverMaxLines(const CampaignOptions& options, const TableMeasure& measure) {
    return options.maxRows != 0 && measure.summary.Rows() > options.maxRows;
}

// Why a table so measured must not be written, with its figures; empty when it may. The
// user's own limit comes first, as a request over it is refused whatever else it breaks.
std::string TooBig(const CampaignOptions& options, const TableMeasure& measure) {
    const ExportSummary& summary = measure.summary;
    const std::string platform(PlatformTitle(*EditorPlatform(options.format)));
    if (OverMaxLines(options, measure))
        return "the table would hold " + WithThousands(summary.Rows()) +
               " rows, more than --max-lines allows (" + WithThousands(options.maxRows) + ")";
    if (const std::uint64_t limit = MaxNegativesPerAdGroup(options.format);
        limit != 0 && summary.mostNegativesInAGroup > limit)
        return "an ad group would hold " + WithThousands(summary.mostNegativesInAGroup) +
               " negative keywords; " + platform + " takes at most " + WithThousands(limit) +
               " in one ad group (use fewer ad groups, or leave out --negative-sculpting)";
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
            // Dropped in place, so a long result is not held twice.
            std::optional<CKeptByPart> byPart;
            if (result.parts) byPart.emplace(*result.parts);
            const DropCounts dropped = DropFailingKeywordsInPlace(
                platform, text, result.tags,
                byPart ? std::function<void(std::uint64_t)>(
                             [&](std::uint64_t line) { byPart->Kept(line); })
                       : nullptr);
            if (byPart) out.writtenByPart = std::move(*byPart).Counts();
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
        const TableMeasure measure = Measure(options, shape, addRows);
        if (std::string why = TooBig(options, measure); !why.empty()) {
            out.refused = std::move(why);
            out.overMaxLines = OverMaxLines(options, measure);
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
