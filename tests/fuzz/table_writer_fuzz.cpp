// The keyword tables on arbitrary names and keywords: every table must read back as CSV, with
// each row as wide as its header and each field as it was given (a CSV table's fields that a
// spreadsheet would run carry their apostrophe), and rows only for what the format can hold.
// The input is a control byte, then campaign, ad group and keyword lines separated by a 0
// byte; the control byte picks the match form, whether the rows are negative, and whether the
// CSV table neutralises formulas.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "keyword_export.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string_view NextPart(std::string_view& rest) {
    const std::size_t end = rest.find('\0');
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return part;
}

struct Columns {
    std::size_t campaign, keyword;  // campaign is npos where the format names no rows
};

Columns ColumnsOf(ExportFormat format) {
    switch (format) {
    case ExportFormat::GoogleAdsEditor: return {0, 2};
    case ExportFormat::MicrosoftAds: return {4, 8};
    default: return {std::string_view::npos, 0};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view campaign = NextPart(rest);
    const std::string_view adGroup = NextPart(rest);
    std::vector<std::string_view> keywords;
    while (!rest.empty()) keywords.push_back(NextPart(rest));

    const auto form = static_cast<MatchForm>(control % 3);
    const bool negative = (control & 4) != 0;
    const FormulaFields formulas =
        (control & 8) ? FormulaFields::AsTheyAre : FormulaFields::Neutralised;

    for (ExportFormat format :
         {ExportFormat::GoogleAdsEditor, ExportFormat::MicrosoftAds, ExportFormat::Csv}) {
        std::string out;
        CKeywordTableWriter writer(format, out, formulas);
        std::vector<std::string_view> written;
        for (std::string_view keyword : keywords) {
            const bool added = writer.Add({campaign, adGroup, keyword, form, negative});
            Check(added == (!negative || NegativeFormsHeld(format).Has(form)),
                  "a row was refused that the format holds, or the other way round");
            if (added) written.push_back(keyword);
        }
        Check(out.starts_with("\xEF\xBB\xBF"), "no byte-order mark");
        const auto rows = ReadCsv(std::string_view(out).substr(3));
        Check(rows.has_value(), "the table does not read back as CSV");
        const std::size_t header = format == ExportFormat::MicrosoftAds ? 2 : 1;
        Check(rows->size() == header + written.size(), "a row too many or too few");
        const Columns columns = ColumnsOf(format);
        const bool neutralised = format == ExportFormat::Csv && formulas == FormulaFields::Neutralised;
        for (std::size_t i = 0; i < written.size(); ++i) {
            const CsvRow& row = (*rows)[header + i];
            Check(row.size() == (*rows)[0].size(), "a row is not as wide as the header");
            const std::string expected = neutralised && RunsAsFormula(written[i])
                                             ? "'" + std::string(written[i])
                                             : std::string(written[i]);
            Check(row[columns.keyword] == expected, "a keyword did not come back as written");
            if (columns.campaign == std::string_view::npos) continue;
            Check(row[columns.campaign] == campaign, "the campaign did not come back");
            Check(row[columns.campaign + 1] == adGroup, "the ad group did not come back");
        }
    }
    return 0;
}
