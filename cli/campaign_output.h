#pragma once
// What the tool does to a result between generating and writing it: writing it as negative
// keywords, checking it against an ad platform's keyword rules, dropping the failing
// keywords, and turning it into an editor's import table.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation.h"
#include "keyword_drop.h"
#include "keyword_export.h"
#include "keyword_list.h"
#include "keyword_rules.h"
#include "table_export.h"

// The campaign options of one run, as the command line gives them.
struct CampaignOptions {
    // The format and how its table is made: negatives, names, ad groups, bids, formulas, and
    // the campaign negatives once campaignNegatives is read.
    TableChoices table;
    std::optional<std::string> campaignNegatives;  // the file of the campaign's negatives
    bool dropBlocked = false;  // leave out the keywords a negative of the table blocks
    std::optional<Platform> check;
    bool dropInvalid = false;           // only with check
    std::optional<std::string> report;  // the check's CSV report, only with check
    // The campaign negatives the check fails, one a line as a result shows a negative
    // (-free!), for the report: it lists them before the results' failing lines.
    std::string failingNegatives;
    std::uint64_t maxRows = 0;  // --max-lines, for the rows sculpting adds; 0: no limit
};

// Memory the campaign options need beside the results once these are made, about, for
// results of at most so many lines and bytes: negatives are a copy of a result; dropping the
// failing keywords of the finished results finds them through a table over the result's own
// text (at most 21 bytes a line, every line failing, and a bit a line) and keeps the other
// lines in place, where a drop made while the results were generated (droppedWhileMade) needs
// nothing more. Tables and the report are handed on in pieces as they are made, so they cost
// two pieces' buffers whatever their length.
std::uint64_t ExtraMemory(const CampaignOptions& options, std::uint64_t lines,
                          std::uint64_t bytes, bool droppedWhileMade);

// What --drop-invalid, made while the results were generated, was told of the lines it left
// out of one result: checked for the check's summary and counted as they came, and kept for
// the report, which lists Results 2's failing lines before Results 1's, when one is written.
struct DroppedWhileMade {
    std::optional<CKeywordChecker> checker;
    std::uint64_t lines = 0;
    Text forReport;
};

// The drop the generation makes for --drop-invalid where its lists allow it
// (DropsWhileGenerating), the lines checked as they will be written; it tells dropped[0] of
// Results 1 and dropped[1] of Results 2, which PrepareOutput then takes up.
KeywordDrop DropWhileMaking(const CampaignOptions& options, bool report,
                            std::array<DroppedWhileMade, 2>& dropped);

// Where a table or the report goes as it is made, piece by piece.
using OutputSink = CKeywordTableWriter::Sink;

// The check's report, shared by the results: the header goes before the first rows.
struct ReportOutput {
    OutputSink sink;
    bool headerWritten = false;
};

// One result on its way out.
struct ResultOutput {
    std::string_view label;  // "Results 2", as the messages name it
    Text* text;              // the result's lines; left as what is to be written as lines
    // With ad groups named after a list: the list's keyword for each line (ResultSources).
    std::vector<std::uint32_t>* sources = nullptr;
    const CKeywordList* adGroups = nullptr;
    // With patterns: where each one's lines stand, to count what each keeps.
    const ResultParts* parts = nullptr;
    const OutputSink* table = nullptr;  // where a table goes; needed unless the format is Lines
    // Set when --drop-invalid left the failing keywords out as the result was made: what it
    // was told of them. The text, its sources and its parts are then the kept lines alone.
    DroppedWhileMade* droppedWhileMade = nullptr;
};

struct PreparedOutput {
    std::uint64_t written = 0;  // lines or rows that will be written
    std::string messages;       // for standard error; each line ends in "\n"
    // With parts: how many of them each pattern's lines gave, together written.
    std::vector<std::uint64_t> writtenByPart;
    // Set when the result must not be written: it had keywords and none is left to write
    // (every one was dropped or is a negative keyword the table cannot hold), or its table
    // would break a platform's limit. Says why, after the result's label.
    std::string refused;
    // Refused as a request over --max-lines, which the run answers as it answers one known
    // before any work; any other refusal is a result that cannot be written.
    bool overMaxLines = false;
    // An editor's table: what it holds, in a few lines (DescribeSummary).
    std::string summary;
};

// Makes *result.text what is written. The text format leaves it there, with CR LF line ends;
// a table is handed to *result.table as it is made and the text emptied. The check's
// summary goes to the messages, and the failing lines to report when one is given. Before an
// editor's table is written, warn hears of keywords a spreadsheet would run as a formula,
// which the table keeps as they are.
//   options {.format = GoogleAdsEditor, .check = Google}, text "a!\r\nb\r\n" gives a table
//   of two rows and the message "Results 2: Google Ads: 1 of 2 lines fail ...".
// The campaign negatives read, made what every table writes: with --check they are checked in
// the form they are written, and with --drop-invalid those that fail are left out. Returns
// what is said of them on standard error, each line behind what ("--campaign-negatives
// 'neg.txt'"): the broad ones written as phrase, the check's summary, those dropped.
std::string PrepareCampaignNegatives(CampaignOptions& options, std::string_view what);

PreparedOutput PrepareOutput(const CampaignOptions& options, const ResultOutput& result,
                             ReportOutput* report,
                             const std::function<void(std::string_view)>& warn);
