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

// A text of several lines as one message: the lines after the first indented.
std::string Indented(std::string_view text) {
    std::string out;
    ForEachLine(std::string(text) + "\r\n", [&](std::string_view line) {
        out.append(out.empty() ? "" : "\n  ").append(line);
    });
    return out;
}

std::string PlatformOf(const TableChoices& table) {
    return std::string(PlatformTitle(*EditorPlatform(table.format)));
}

// Why a table so measured must not be written, in the tool's words, with the figures.
std::string Refusal(const TableChoices& table, const TableLimitBreach& breach) {
    const std::string figure = WithThousands(breach.figure);
    const std::string allowed = WithThousands(breach.allowed);
    switch (breach.limit) {
    case TableLimit::NegativesPerAdGroup:
        return "an ad group would hold " + figure + " negative keywords; " + PlatformOf(table) +
               " takes at most " + allowed +
               " in one ad group (use fewer ad groups, or leave out --negative-sculpting)";
    case TableLimit::Rows:
        return "the table would hold " + figure + " rows, more than --max-lines allows (" +
               allowed + ")";
    case TableLimit::BulkFileRows:
        return "the bulk file would hold " + figure + " rows; " + PlatformOf(table) +
               " takes at most " + allowed +
               " in one file (split the lists and export them apart)";
    case TableLimit::BulkFileBytes:
        return "the bulk file would be " + figure + " bytes; " + PlatformOf(table) +
               " takes at most " + allowed +
               " in one file (split the lists and export them apart)";
    case TableLimit::FinalUrlLength:
        return "the landing page of the ad group \u201c" + breach.adGroup + "\u201d would be " +
               figure + " characters, and the platforms take at most " + allowed +
               " (shorten --final-url or the ad group's name)";
    }
    return {};
}

// The pattern each line stands in, as it stands now: after a drop, only the kept lines.
struct Parts {
    std::optional<ResultParts> parts;
    const ResultParts* Get() const { return parts ? &*parts : nullptr; }
};

// What --drop-invalid did to a result. Returns false, with out.refused set, when it left
// nothing of a result that had keywords.
bool SayDropped(Platform platform, std::string_view label, const DropCounts& dropped,
                PreparedOutput& out) {
    AddMessage(out, label,
               Plural(dropped.dropped, "line", "lines") +
                   " of failing keywords dropped (every form of such a keyword); " +
                   std::to_string(dropped.kept) + " kept");
    if (dropped.kept != 0 || dropped.dropped == 0) return true;
    out.refused = "--drop-invalid dropped every keyword, as each fails the " +
                  std::string(PlatformTitle(platform)) + " check";
    return false;
}

// The failing lines of a result in the check's report; the report begins with its header and
// the campaign's failing negatives.
void WriteReportRows(const CampaignOptions& options, ReportOutput& report, std::string_view text) {
    const Platform platform = *options.check;
    if (!report.headerWritten)
        WriteCheckReportCsv(report.sink, platform, options.failingNegatives, true,
                            options.table.formulas);
    report.headerWritten = true;
    WriteCheckReportCsv(report.sink, platform, text, false, options.table.formulas);
}

// The check's report and summary of a result whose failing keywords were left out as it was
// made, of lines the kept ones: what the drop was told of beside them, which all pass.
bool SayDroppedWhileMade(const CampaignOptions& options, const ResultOutput& result,
                         ReportOutput* report, std::uint64_t lines, PreparedOutput& out) {
    const Platform platform = *options.check;
    DroppedWhileMade& dropped = *result.droppedWhileMade;
    if (report) {
        WriteReportRows(options, *report, dropped.forReport);
        Text().swap(dropped.forReport);
    }
    if (!dropped.checker) dropped.checker.emplace(platform);
    dropped.checker->AddPassingLines(lines);
    AddMessage(out, result.label, dropped.checker->Summary());
    return SayDropped(platform, result.label, {.kept = lines, .dropped = dropped.lines}, out);
}

// The check's summary and report, and with --drop-invalid the failing keywords dropped.
// Returns false, with out.refused set, when the drop leaves nothing of a result that had
// keywords. An editor's table checks its lines as it writes them when nothing is dropped,
// which checker is then set up for.
bool CheckLines(const CampaignOptions& options, const ResultOutput& result,
                ReportOutput* report, std::optional<CKeywordChecker>& checker, Parts& parts,
                std::uint64_t& lines, PreparedOutput& out) {
    const Platform platform = *options.check;
    Text& text = *result.text;
    if (report) WriteReportRows(options, *report, text);
    checker.emplace(platform);
    if (options.table.format == ExportFormat::Lines && !options.dropInvalid) {
        checker->CheckText(text);
        AddMessage(out, result.label, checker->Summary());
        checker.reset();
    }
    if (!options.dropInvalid) return true;
    // Dropped in place, so a long result is not held twice; the drop checks every line once,
    // for itself and for the summary.
    std::optional<CPartCounter> kept;
    if (parts.parts) kept.emplace(*parts.parts);
    const DropCounts dropped = DropFailingKeywordsInPlace(
        platform, text, result.sources,
        kept ? std::function<void(std::uint64_t)>([&](std::uint64_t line) { kept->Count(line); })
             : nullptr,
        &*checker);
    AddMessage(out, result.label, checker->Summary());
    checker.reset();
    if (kept) parts.parts = kept->Counted();
    lines = dropped.kept;
    return SayDropped(platform, result.label, dropped, out);
}

// An editor's table keeps keywords a spreadsheet would run as they are: said, not changed.
// "N keywords begin with = or @, ... (first, ...); the <format> table keeps keywords as they are"
std::string FormulaWarning(std::uint64_t count, std::string_view one, std::string_view many,
                           std::string_view first, ExportFormat format) {
    std::string warning =
        Plural(count, one, many) + " with = or @, which a spreadsheet runs as a formula (";
    AppendVisibly(warning, first);
    warning += count > 1 ? ", ...); the " : "); the ";
    return warning + std::string(ExportFormatLabel(format)) + " table keeps keywords as they are";
}

void WarnOfFormulas(const TableChoices& table, std::string_view label, std::string_view text,
                    const std::function<void(std::string_view)>& warn) {
    if (!NamesRows(table.format)) return;
    const FormulaKeywords formulas = FindFormulaKeywords(text);
    if (formulas.lines == 0) return;
    warn(std::string(label) + ": " +
         FormulaWarning(formulas.lines, "keyword begins", "keywords begin", formulas.first,
                        table.format) +
         "\n");
}

// What the negatives of the table block among its keywords, said with examples; with
// --drop-blocked the table leaves the blocked keywords out (and counts each pattern's lines
// as written).
void FindConflicts(const CampaignOptions& options, const ResultOutput& result,
                   const TableLines& lines, NegativeConflicts& conflicts, PreparedOutput& out) {
    conflicts = FindNegativeConflicts(options.table, lines);
    const std::string said = DescribeConflicts(
        conflicts, PlatformOf(options.table),
        options.dropBlocked ? "(left out: --drop-blocked)"
                            : "(written all the same; --drop-blocked leaves them out)");
    if (!said.empty()) AddMessage(out, result.label, said);
}

// Why the table leaves rows out (the negative broad keywords Microsoft Advertising does not
// take), in words that follow their count; empty when it leaves none out.
std::string LeftOutReason(const TableChoices& table, const ExportSummary& summary) {
    if (summary.leftOut == 0) return {};
    return PlatformOf(table) + " takes only " +
           MatchFormsInWords(NegativeFormsHeld(table.format), "and") + " negative keywords";
}

void SayLeftOut(const TableChoices& table, const ExportSummary& summary,
                std::string_view label, PreparedOutput& out) {
    if (summary.leftOut == 0) return;
    AddMessage(out, label,
               Plural(summary.leftOut, "negative broad keyword", "negative broad keywords") +
                   " left out: " + LeftOutReason(table, summary));
}

// True, with out.refused set, when the measured table holds no row of the lines: only the
// campaign's own rows, or nothing, would be written.
bool NothingOfTheLines(const TableChoices& table, const ExportSummary& summary,
                       std::string_view label, PreparedOutput& out) {
    if (summary.Keywords() + summary.negatives != 0) return false;
    if (summary.blockedLeftOut != 0) {
        out.refused = "--drop-blocked left out every keyword, as a negative blocks each";
        return true;
    }
    if (summary.leftOut == 0) return false;
    SayLeftOut(table, summary, label, out);
    out.refused = "every keyword is negative broad, and " + LeftOutReason(table, summary);
    return true;
}

// The lines as the table, measured first where a limit may be broken.
void WriteAsTable(const CampaignOptions& options, const ResultOutput& result,
                  CKeywordChecker* checker, const Parts& parts, PreparedOutput& out) {
    const TableChoices& table = options.table;
    Text& text = *result.text;
    TableLines lines{.text = text, .adGroups = result.adGroups, .parts = parts.Get()};
    if (result.sources && result.adGroups) lines.sources = *result.sources;
    NegativeConflicts conflicts;
    FindConflicts(options, result, lines, conflicts, out);
    if (options.dropBlocked && conflicts.blocked) lines.leaveOut = &conflicts.blockedLines;
    // A table that may leave every line out is measured too, so that it is refused before a
    // byte of it is written: standard output cannot be taken back.
    if (MayBreakLimits(table) || lines.leaveOut) {
        const TableMeasure measure = MeasureTable(table, lines);
        if (const std::optional<TableLimitBreach> breach =
                CheckTableLimits(table, measure, options.maxRows)) {
            out.refused = Refusal(table, *breach);
            out.overMaxLines = breach->limit == TableLimit::Rows;
            return;
        }
        if (NothingOfTheLines(table, measure.summary, result.label, out)) return;
    }
    const TableWritten written = WriteTable(table, lines, *result.table, checker);
    // The lines are written: their memory goes before the next result is prepared.
    Text().swap(text);
    if (checker) AddMessage(out, result.label, checker->Summary());
    out.written = written.lines;
    if (parts.parts) out.writtenByPart = written.linesByPattern;
    if (NamesRows(table.format))
        out.summary = DescribeTable(table, written, conflicts, LeftOutReason(table, written.summary));
    if (const std::string names = DescribeNameChanges(written.summary); !names.empty())
        AddMessage(out, result.label, Indented(names));
    SayLeftOut(table, written.summary, result.label, out);
}

// The campaign's negatives are written as they are too, so they are said as the keywords are.
void WarnOfFormulaNegatives(const TableChoices& table,
                            const std::function<void(std::string_view)>& say) {
    std::uint64_t formulas = 0;
    const NegativeKeyword* first = nullptr;
    for (const NegativeKeyword& negative : table.campaignNegatives)
        if (StartsLikeFormula(negative.keyword) && formulas++ == 0) first = &negative;
    if (formulas == 0) return;
    say(FormulaWarning(formulas, "negative begins", "negatives begin",
                       "-" + NegativeInSyntax(*first), table.format));
}

}  // namespace

std::string PrepareCampaignNegatives(CampaignOptions& options, std::string_view what) {
    TableChoices& table = options.table;
    std::string said;
    const auto say = [&](std::string_view text) {
        said.append(what).append(": ").append(text).append("\n");
    };
    if (table.campaignNegatives.empty()) {
        say("holds no negative keyword; no campaign negatives are written");
        return said;
    }
    // Made the rows every table writes, so the check sees them as they are written.
    CampaignNegativeRows rows = CampaignNegativesOf(table);
    if (rows.broadAsPhrase)
        say(Plural(rows.broadAsPhrase, "broad negative", "broad negatives") + " written as " +
            "phrase: " + PlatformOf(table) + " takes negative keywords as phrase or exact only");
    table.campaignNegatives = std::move(rows.rows);
    WarnOfFormulaNegatives(table, say);
    if (!options.check) return said;
    CKeywordChecker checker(*options.check);
    std::vector<NegativeKeyword> passing;
    for (const NegativeKeyword& negative : table.campaignNegatives) {
        const std::string shown = "-" + NegativeInSyntax(negative);
        const KeywordLine line{negative.keyword, negative.form, true};
        if (checker.CheckParsedLine(line, shown) != 0)
            options.failingNegatives.append(shown).append("\r\n");
        else if (options.dropInvalid)
            passing.push_back(negative);
    }
    say(Indented(checker.Summary()));
    if (!options.dropInvalid || checker.FailingLines() == 0) return said;
    say(Plural(checker.FailingLines(), "failing negative", "failing negatives") + " dropped; " +
        std::to_string(passing.size()) + " kept");
    table.campaignNegatives = std::move(passing);
    return said;
}

std::uint64_t ExtraMemory(const CampaignOptions& options, std::uint64_t lines,
                          std::uint64_t bytes, bool droppedWhileMade) {
    std::uint64_t extra = 0;
    if (options.table.negatives) extra = SatAdd(bytes, lines);
    if (options.dropInvalid && !droppedWhileMade) extra = SatAdd(extra, SatMul(lines, 22));
    if (options.table.format != ExportFormat::Lines || options.report)
        extra = SatAdd(extra, 2 * (CKeywordTableWriter::kSinkChunk + 4096));
    return extra;
}

KeywordDrop DropWhileMaking(const CampaignOptions& options, bool report,
                            std::array<DroppedWhileMade, 2>& dropped) {
    const Platform platform = *options.check;
    const bool negatives = options.table.negatives;
    const auto told = [platform, negatives, report, &dropped](WhichResult which,
                                                              std::string_view lines) {
        DroppedWhileMade& result = dropped[which == WhichResult::Results1 ? 0 : 1];
        Text negative;
        if (negatives) {
            negative = ToNegativeLines(lines);
            lines = negative;
        }
        result.checker.emplace(platform);
        result.checker->CheckText(lines);
        result.lines = CountLineBreaks(lines);
        if (report) result.forReport = negatives ? std::move(negative) : Text(lines);
    };
    return {.platform = platform, .negative = negatives, .dropped = told};
}

PreparedOutput PrepareOutput(const CampaignOptions& options, const ResultOutput& result,
                             ReportOutput* report,
                             const std::function<void(std::string_view)>& warn) {
    PreparedOutput out;
    Text& text = *result.text;
    // The rules of negative keywords differ (Amazon's word limits, Microsoft's missing
    // negative broad), so the lines are checked as what they will be.
    if (options.table.negatives) text = ToNegativeLines(text);

    std::uint64_t lines = CountLineBreaks(text);
    Parts parts;
    if (result.parts) parts.parts = *result.parts;
    std::optional<CKeywordChecker> checker;
    if (result.droppedWhileMade) {
        if (!SayDroppedWhileMade(options, result, report, lines, out)) return out;
    } else if (options.check && !CheckLines(options, result, report, checker, parts, lines, out)) {
        return out;
    }
    if (parts.parts) out.writtenByPart = parts.parts->PerPattern();

    if (options.table.format == ExportFormat::Lines) {
        out.written = lines;
        return out;
    }
    WarnOfFormulas(options.table, result.label, text, warn);
    WriteAsTable(options, result, checker ? &*checker : nullptr, parts, out);
    return out;
}
