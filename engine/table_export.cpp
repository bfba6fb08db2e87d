#include "table_export.h"

namespace {

AdGroupShape ShapeOf(const TableChoices& choices) {
    if (!NamesRows(choices.format)) return {};
    return {.maxKeywordsPerAdGroup =
                choices.splitAt.value_or(MaxKeywordsPerAdGroup(choices.format)),
            .negativeSculpting = choices.sculpting,
            .adGroupRecords =
                choices.adGroupRecords && choices.format == ExportFormat::MicrosoftAds};
}

KeywordExtras ExtrasOf(const TableChoices& choices) {
    return NamesRows(choices.format) ? choices.extras : KeywordExtras{};
}

// Counts each line's row by the line's number as the shaper takes it, so that what every
// pattern's lines gave is known once they are written.
class CRowsByPart final : public CKeywordRowTarget {
public:
    CRowsByPart(CKeywordRowTarget& next, const ResultParts& parts)
        : m_next(next), m_counter(parts) {}

    bool Add(const KeywordRow& row) override {
        const bool written = m_next.Add(row);
        if (written) m_counter.Count(m_line);
        ++m_line;
        return written;
    }
    std::vector<std::uint64_t> PerPattern() const { return m_counter.Counted().PerPattern(); }

private:
    CKeywordRowTarget& m_next;
    CPartCounter m_counter;
    std::uint64_t m_line = 0;
};

// Every non-blank line as a row of target, named as the choices say.
std::uint64_t AddLines(CKeywordRowTarget& target, const TableChoices& choices,
                       const TableLines& lines, CKeywordChecker* checker) {
    const bool editor = NamesRows(choices.format);
    const RowNames names{.campaign = choices.campaign,
                         .adGroup = choices.adGroup,
                         .asNegatives = choices.negatives,
                         .groupPerKeyword = editor && choices.groupPerKeyword};
    const bool byList =
        editor && !choices.groupPerKeyword && choices.adGroupList != 0 && lines.adGroups;
    return byList ? AddResultLines(target, lines.text, names, lines.sources, *lines.adGroups,
                                   checker)
                  : AddResultLines(target, lines.text, names, checker);
}

// The lines through a shaper into writer, which writes them or only measures.
TableWritten AddTable(CKeywordTableWriter& writer, const TableChoices& choices,
                      const TableLines& lines, CKeywordChecker* checker) {
    CAdGroupShaper shaper(&writer, ShapeOf(choices));
    TableWritten written;
    if (lines.parts) {
        CRowsByPart byPart(shaper, *lines.parts);
        written.lines = AddLines(byPart, choices, lines, checker);
        written.linesByPattern = byPart.PerPattern();
    } else {
        written.lines = AddLines(shaper, choices, lines, checker);
    }
    shaper.Finish();
    writer.Finish();
    written.summary = shaper.Summary();
    written.bytes = writer.Bytes();
    return written;
}

}  // namespace

bool MayBreakLimits(const TableChoices& choices) noexcept {
    return choices.format == ExportFormat::MicrosoftAds ||
           (choices.sculpting && NamesRows(choices.format));
}

TableMeasure MeasureTable(const TableChoices& choices, const TableLines& lines) {
    CKeywordTableWriter measuring(choices.format, CKeywordTableWriter::MeasureOnly{},
                                  choices.formulas, ExtrasOf(choices));
    TableWritten counted = AddTable(measuring, choices, lines, nullptr);
    return {std::move(counted.summary), counted.bytes};
}

std::optional<TableLimitBreach> CheckTableLimits(const TableChoices& choices,
                                                 const TableMeasure& measure,
                                                 std::uint64_t maxRows) {
    const ExportSummary& summary = measure.summary;
    // The caller's own limit first, as a request over it is refused whatever else it breaks.
    if (maxRows != 0 && summary.Rows() > maxRows)
        return TableLimitBreach{TableLimit::Rows, summary.Rows(), maxRows};
    if (const std::uint64_t most = MaxNegativesPerAdGroup(choices.format);
        most != 0 && summary.mostNegativesInAGroup > most)
        return TableLimitBreach{TableLimit::NegativesPerAdGroup, summary.mostNegativesInAGroup,
                                most};
    if (choices.format == ExportFormat::MicrosoftAds) {
        if (summary.Rows() > kMicrosoftBulkMaxRows)
            return TableLimitBreach{TableLimit::BulkFileRows, summary.Rows(),
                                    kMicrosoftBulkMaxRows};
        if (measure.bytes > kMicrosoftBulkMaxBytes)
            return TableLimitBreach{TableLimit::BulkFileBytes, measure.bytes,
                                    kMicrosoftBulkMaxBytes};
    }
    return std::nullopt;
}

TableWritten WriteTable(const TableChoices& choices, const TableLines& lines,
                        const CKeywordTableWriter::Sink& sink, CKeywordChecker* checker) {
    CKeywordTableWriter writer(choices.format, sink, choices.formulas, ExtrasOf(choices));
    return AddTable(writer, choices, lines, checker);
}
