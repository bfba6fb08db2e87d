// Ad groups and the table export on arbitrary lines and choices: the table measured before it
// is written must be the table written, row for row and byte for byte (the counting shaper
// against the writing one); the table must read back as CSV, every row as wide as its header;
// every line gives a row or is counted as left out, and each pattern's count adds up to the
// rows written; an ad group is in the table only with a row of its own lines (never with
// sculpted negatives alone), and a Microsoft group is created before its first row.
// The input is two control bytes, then the lines; the control bytes pick the format, the
// grouping, negatives, the split, sculpting, Ad Group records, extras and the patterns.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "table_export.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

constexpr ExportFormat kFormats[] = {ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAds,
                                     ExportFormat::Csv, ExportFormat::Lines};

// Where the ad group and the record type stand in an editor's row; npos for none.
struct Columns {
    std::size_t type, adGroup;
};

Columns ColumnsOf(ExportFormat format) {
    switch (format) {
    case ExportFormat::GoogleAdsEditor: return {std::string_view::npos, 1};
    case ExportFormat::MicrosoftAds: return {0, 5};
    case ExportFormat::Csv:
    case ExportFormat::Lines: break;
    }
    return {std::string_view::npos, std::string_view::npos};
}

TableChoices ChoicesOf(std::uint8_t first, std::uint8_t second) {
    TableChoices choices;
    choices.format = kFormats[first & 3];
    choices.campaign = "Shoes, \"summer\"";
    choices.adGroup = "Other";
    choices.negatives = (first & 4) != 0;
    choices.groupPerKeyword = (first & 8) != 0;
    choices.adGroupList = (first & 16) != 0 ? 1 : 0;
    choices.sculpting = (first & 32) != 0;
    choices.adGroupRecords = (first & 64) != 0;
    if ((first & 128) != 0)
        choices.extras = {.maxCpc = "0.75", .finalUrl = "https://a.example/?b=1,2"};
    const unsigned split = second & 7;
    if (split != 7) choices.splitAt = split;  // 7: the platform's own limit
    choices.formulas = (second & 8) != 0 ? FormulaFields::AsTheyAre : FormulaFields::Neutralised;
    return choices;
}

std::uint64_t NonBlankLines(std::string_view text) {
    std::uint64_t lines = 0;
    ForEachBoxLine(text, [&](std::string_view line) { lines += ParseKeywordLine(line) ? 1 : 0; });
    return lines;
}

// Runs over the lines, for patterns (1 to 3 of them) in one or two passes, as a generation
// with patterns lays its result out.
ResultParts PartsOf(std::uint8_t second, std::uint64_t lines) {
    ResultParts parts;
    parts.patterns = 1 + (second >> 5) % 3;
    const std::size_t runs = parts.patterns * (1 + ((second >> 4) & 1));
    for (std::size_t run = 0; run < runs; ++run)
        parts.runs.push_back(lines / runs + (run + 1 == runs ? lines % runs : 0));
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    TableChoices choices = ChoicesOf(data[0], data[1]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::uint64_t lines = NonBlankLines(text);
    // Sculpting makes rows by the square of the groups: kept to inputs that stay quick.
    if (lines > 200) choices.sculpting = false;

    CKeywordList colours;
    colours.Assign("red\r\n\r\nblue, \"navy\"\r\n=green");
    std::vector<std::uint32_t> sources;
    for (std::uint64_t n = 0; n < lines; ++n)
        sources.push_back(n % 5 == 4 ? ResultSources::kNoSource
                                     : static_cast<std::uint32_t>((n + data[1]) % 5));
    const ResultParts parts = PartsOf(data[1], lines);
    const TableLines table{.text = text, .sources = sources, .adGroups = &colours, .parts = &parts};

    const TableMeasure measure = MeasureTable(choices, table);
    std::string out;
    const TableWritten written =
        WriteTable(choices, table, [&](std::string_view piece) { out += piece; });
    Check(measure.summary == written.summary,
          "the measured table's figures are not the written one's");
    Check(measure.bytes == out.size() && written.bytes == out.size(),
          "the measured bytes are not the bytes written");
    Check(written.lines + written.summary.leftOut == lines,
          "a line gave no row and was not counted as left out");
    const std::vector<std::uint64_t>& byPattern = written.linesByPattern;
    const std::uint64_t patternRows =
        std::accumulate(byPattern.begin(), byPattern.end(), std::uint64_t{0});
    Check(byPattern.size() == parts.patterns && patternRows == written.lines,
          "the patterns' counts do not add up to the rows written");
    if (choices.format == ExportFormat::Lines) return 0;

    Check(out.starts_with("\xEF\xBB\xBF"), "no byte-order mark");
    const auto rows = ReadCsv(std::string_view(out).substr(3));
    Check(rows.has_value(), "the table does not read back as CSV");
    const std::size_t header = choices.format == ExportFormat::MicrosoftAds ? 2 : 1;
    Check(rows->size() == header + written.summary.Rows(), "a row too many or too few");
    for (const CsvRow& row : *rows)
        Check(row.size() == rows->front().size(), "a row is not as wide as the header");

    const Columns columns = ColumnsOf(choices.format);
    if (columns.adGroup == std::string_view::npos) return 0;
    // The lines' own rows come first (a group's own negative once in each of its parts),
    // then the sculpted negatives; records stand before a group's first row.
    std::set<std::string> created, withLines;
    const std::uint64_t lineRows = written.summary.Keywords() + written.summary.negatives;
    std::uint64_t keywordRows = 0;
    for (std::size_t i = header; i < rows->size(); ++i) {
        const CsvRow& row = (*rows)[i];
        const std::string& group = row[columns.adGroup];
        if (columns.type != std::string_view::npos && row[columns.type] == "Ad Group") {
            Check(!withLines.contains(group), "an Ad Group record after its group's rows");
            created.insert(group);
            continue;
        }
        if (choices.adGroupRecords && choices.format == ExportFormat::MicrosoftAds)
            Check(created.contains(group), "a row of a group not created before it");
        if (keywordRows++ < lineRows)
            withLines.insert(group);
        else
            Check(withLines.contains(group), "an ad group of sculpted negatives alone");
    }
    Check(withLines.size() == written.summary.adGroups,
          "the summary counts an ad group the table holds no row of");
    return 0;
}
