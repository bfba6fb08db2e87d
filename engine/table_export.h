#pragma once
// A result's lines as a table to import, the same from both programs: an editor's table (Google
// Ads Editor, a Microsoft Advertising bulk file), a CSV table or the lines themselves. The
// choices say how; the table is measured exactly before anything is written, checked against
// the platform's limits, and then written piece by piece to a sink with its summary.
//
//   TableChoices choices{.format = ExportFormat::MicrosoftAds, .sculpting = true};
//   const TableLines lines{.text = resultText};
//   const TableMeasure measure = MeasureTable(choices, lines);
//   if (const std::optional<TableLimitBreach> breach = CheckTableLimits(choices, measure))
//       ... say which limit, breach->figure and breach->allowed, in the program's words
//   const TableWritten written = WriteTable(choices, lines, sink);
//
// What only one format uses is ignored by the others: names, ad groups, sculpting and the
// extras by the CSV and text tables, Ad Group records by every table but Microsoft's.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ad_groups.h"
#include "generation.h"
#include "keyword_export.h"
#include "keyword_list.h"
#include "keyword_rules.h"
#include "negative_conflicts.h"

// How a table is made of a result's lines.
struct TableChoices {
    ExportFormat format = ExportFormat::Lines;
    std::string campaign{kDefaultCampaign};
    // The one ad group; with groupPerKeyword or adGroupList, the group of lines that have no
    // keyword to name one after.
    std::string adGroup{kDefaultAdGroup};
    bool negatives = false;  // every line as a negative keyword, whatever it shows
    // How the rows are grouped: one ad group per keyword, named after it without its match
    // syntax; or one per keyword of list adGroupList (1, 2, ...) that the lines were made with,
    // which TableLines::sources tell; or, with neither, all in adGroup.
    bool groupPerKeyword = false;
    int adGroupList = 0;
    // How a group named after a keyword is named: "UK | {Keyword}" (CAdGroupNamer); empty:
    // the keyword as it is. Either way the name rules apply.
    std::string nameTemplate{};
    // Keywords an ad group holds before its next part starts; 0: never split; unset: the
    // platform's limit (MaxKeywordsPerAdGroup).
    std::optional<std::uint64_t> splitAt{};
    bool sculpting = false;       // each ad group the others' keywords as negative exact ones
    bool adGroupRecords = false;  // Microsoft Advertising: an Ad Group record, paused, per group
    KeywordExtras extras{};       // the bid and landing page of every keyword row
    // The campaign's own negative keywords, written once before its ad groups. A form the
    // platform does not take is written as it reads a negative without match syntax: broad
    // as phrase on Microsoft Advertising (CampaignNegativeRows).
    std::vector<NegativeKeyword> campaignNegatives{};
    // Microsoft Advertising: the Campaign record the upload creates the campaign with.
    std::optional<CampaignRecord> campaignRecord{};
    // The CSV table is made for people and neutralises what a spreadsheet would run; the
    // editors' tables keep their fields as they are.
    FormulaFields formulas = FormulaFields::Neutralised;
};

// The lines a table is made of, and what the generation tells about them.
struct TableLines {
    std::string_view text;  // lines ending in CR LF or LF, as a box or the engine gives them
    // With TableChoices::adGroupList: for each non-blank line, the index of its list keyword
    // in adGroups, or ResultSources::kNoSource (the line goes to TableChoices::adGroup).
    std::span<const std::uint32_t> sources{};
    const CKeywordList* adGroups = nullptr;
    // With patterns: where each pattern's lines stand, for counting what each one wrote.
    const ResultParts* parts = nullptr;
    // Keywords to leave out, by the number of their non-blank line: the blocked ones
    // (NegativeConflicts::blockedLines), counted in ExportSummary::blockedLeftOut.
    const std::vector<bool>* leaveOut = nullptr;
};

// The campaign negatives as the table writes them: each in a form the format holds, and a
// negative that comes out the same as one before it (the same text as the platforms compare
// it, in the same form) left out.
struct CampaignNegativeRows {
    std::vector<NegativeKeyword> rows;
    std::uint64_t broadAsPhrase = 0;  // broad ones written as phrase
};
CampaignNegativeRows CampaignNegativesOf(const TableChoices& choices);

// Every negative of the table (the campaign's, and the lines' own by their ad group) checked
// against the keywords it applies to, by the platforms' rule (negative_conflicts.h). The
// negatives sculpting adds need no check: a group is never given a keyword it holds. Tables
// that name no campaign or ad group, and tables of negatives only, have no conflicts.
NegativeConflicts FindNegativeConflicts(const TableChoices& choices, const TableLines& lines);

// What a table will hold, counted row for row as it would be written.
struct TableMeasure {
    ExportSummary summary;    // rows of every kind, ad groups, the negatives sculpting adds
    std::uint64_t bytes = 0;  // the whole table, byte-order mark and header included
    // The longest landing page of a keyword row, in characters, and its ad group: with
    // {ad group} each group has its own.
    std::uint64_t longestFinalUrl = 0;
    std::string longestFinalUrlGroup;
};

// True where a table may break a limit that only its whole shows (Microsoft's bulk file, and
// the negatives sculpting adds), so that it is measured before it is written. The window
// measures every table, for the questions it asks; the tool only these.
bool MayBreakLimits(const TableChoices& choices) noexcept;

TableMeasure MeasureTable(const TableChoices& choices, const TableLines& lines);

// The limits a table is checked against, in the order they are checked.
enum class TableLimit {
    Rows,                 // the caller's own limit of rows (the tool's --max-lines)
    NegativesPerAdGroup,  // the platform's negative keywords in one ad group
    BulkFileRows,         // Microsoft Advertising's rows in one bulk file
    BulkFileBytes,        // and its bytes
    FinalUrlLength,       // the characters of a landing page made for an ad group
};

// A limit the table would break: the figure the table comes to, and the most the limit allows.
struct TableLimitBreach {
    TableLimit limit = TableLimit::Rows;
    std::uint64_t figure = 0;
    std::uint64_t allowed = 0;
    std::string adGroup{};  // FinalUrlLength: the ad group whose landing page it is
};

// The first limit the measured table breaks, or nullopt; maxRows 0 sets no row limit of the
// caller's own. The platform's limits are those of the choices' format.
std::optional<TableLimitBreach> CheckTableLimits(const TableChoices& choices,
                                                 const TableMeasure& measure,
                                                 std::uint64_t maxRows = 0);

struct TableWritten {
    ExportSummary summary;
    std::uint64_t lines = 0;  // rows the lines gave (sculpted negatives not counted)
    std::uint64_t bytes = 0;
    // With TableLines::parts: of those rows, the lines of each pattern.
    std::vector<std::uint64_t> linesByPattern{};
};

// What a table written holds, in a few lines for a person: the summary (DescribeSummary, with
// leftOutReason), then what the choices add to it: the keywords the negatives block when
// they were written all the same.
std::string DescribeTable(const TableChoices& choices, const TableWritten& written,
                          const NegativeConflicts& conflicts, std::string_view leftOutReason);

// Writes the table to sink in pieces of about CKeywordTableWriter::kSinkChunk bytes. Rows the
// format cannot hold (negative broad keywords on Microsoft Advertising) are left out and
// counted in summary.leftOut. With a checker, every line is also checked as it is written,
// which costs less than a pass of its own; failing lines are written all the same.
TableWritten WriteTable(const TableChoices& choices, const TableLines& lines,
                        const CKeywordTableWriter::Sink& sink, CKeywordChecker* checker = nullptr);
