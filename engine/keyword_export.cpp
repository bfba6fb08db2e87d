#include "keyword_export.h"

#include <array>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRowEnd = "\r\n";

constexpr std::array<ExportFormat, 4> kFormats = {ExportFormat::Lines,
                                                  ExportFormat::GoogleAdsEditor,
                                                  ExportFormat::MicrosoftAds, ExportFormat::Csv};

// The columns of both Microsoft Advertising keyword records, in the order of the published
// examples; the format version goes in Name.
constexpr std::string_view kMicrosoftHeader =
    "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,"
    "Name\r\n"
    "Format Version,,,,,,,,,,6.0\r\n";

bool NeedsQuotes(std::string_view field) noexcept {
    for (char c : field)
        if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

}  // namespace

std::string_view ExportFormatName(ExportFormat format) noexcept {
    switch (format) {
    case ExportFormat::Lines: return "text";
    case ExportFormat::GoogleAdsEditor: return "google-ads-editor";
    case ExportFormat::MicrosoftAds: return "microsoft-ads";
    case ExportFormat::Csv: return "csv";
    }
    return "";
}

std::optional<ExportFormat> ParseExportFormat(std::string_view name) noexcept {
    for (ExportFormat format : kFormats)
        if (ExportFormatName(format) == name) return format;
    return std::nullopt;
}

std::string_view CriterionTypeName(MatchForm form, bool negative) noexcept {
    switch (form) {
    case MatchForm::Broad: return negative ? "Negative Broad" : "Broad";
    case MatchForm::Phrase: return negative ? "Negative Phrase" : "Phrase";
    case MatchForm::Exact: return negative ? "Negative Exact" : "Exact";
    }
    return "";
}

void AppendCsvField(std::string& out, std::string_view field) {
    if (!NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
         quote = field.find('"')) {
        out += field.substr(0, quote + 1);
        out += '"';
        field.remove_prefix(quote + 1);
    }
    out += field;
    out += '"';
}

CKeywordTableWriter::CKeywordTableWriter(ExportFormat format, std::string& out)
    : m_format(format), m_out(out) {
    WriteHeader();
}

CKeywordTableWriter::CKeywordTableWriter(ExportFormat format, Sink sink)
    : m_format(format), m_out(m_buffer), m_sink(std::move(sink)) {
    m_buffer.reserve(kSinkChunk + 4096);
    WriteHeader();
}

void CKeywordTableWriter::WriteHeader() {
    switch (m_format) {
    case ExportFormat::Lines: return;
    case ExportFormat::GoogleAdsEditor:
        m_out += kByteOrderMark;
        m_out += "Campaign,Ad group,Keyword,Criterion Type\r\n";
        return;
    case ExportFormat::MicrosoftAds:
        m_out += kByteOrderMark;
        m_out += kMicrosoftHeader;
        return;
    case ExportFormat::Csv:
        m_out += kByteOrderMark;
        m_out += "Keyword,Match Type\r\n";
        return;
    }
}

void CKeywordTableWriter::AppendNames(const KeywordRow& row) {
    // The empty cache is right for an empty name, which needs no quotes.
    const auto append = [this](std::string_view name, std::string& key, std::string& field) {
        if (name != key) {
            key.assign(name);
            field.clear();
            AppendCsvField(field, name);
        }
        m_out += field;
    };
    append(row.campaign, m_campaignKey, m_campaignField);
    m_out += ',';
    append(row.adGroup, m_adGroupKey, m_adGroupField);
}

bool CKeywordTableWriter::Add(const KeywordRow& row) {
    switch (m_format) {
    case ExportFormat::Lines:
        AppendKeywordInForm(m_out, row.keyword, row.form, row.negative);
        m_out += kRowEnd;
        break;
    case ExportFormat::GoogleAdsEditor:
        AppendNames(row);
        m_out += ',';
        AppendCsvField(m_out, row.keyword);
        m_out += ',';
        m_out += CriterionTypeName(row.form, row.negative);
        m_out += kRowEnd;
        break;
    case ExportFormat::MicrosoftAds:
        if (row.negative && row.form == MatchForm::Broad) {
            ++m_skipped;
            return false;
        }
        m_out += row.negative ? "Ad Group Negative Keyword,Active,,," : "Keyword,Active,,,";
        AppendNames(row);
        m_out += ",,,";
        AppendCsvField(m_out, row.keyword);
        m_out += ',';
        // The record type already says negative; the match type is the bare form.
        m_out += CriterionTypeName(row.form, false);
        m_out += ",\r\n";
        break;
    case ExportFormat::Csv:
        AppendCsvField(m_out, row.keyword);
        m_out += ',';
        m_out += CriterionTypeName(row.form, row.negative);
        m_out += kRowEnd;
        break;
    }
    ++m_rows;
    FlushIfFull();
    return true;
}

void CKeywordTableWriter::FlushIfFull() {
    if (m_sink && m_buffer.size() >= kSinkChunk) Finish();
}

void CKeywordTableWriter::Finish() {
    if (!m_sink || m_buffer.empty()) return;
    m_sink(m_buffer);
    m_buffer.clear();
}

std::uint64_t AddResultLines(CKeywordTableWriter& writer, std::string_view lineText,
                             const RowNames& names) {
    std::uint64_t written = 0;
    ForEachBoxLine(lineText, [&](std::string_view line) {
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        if (!parsed) return;
        const KeywordRow row{.campaign = names.campaign,
                             .adGroup = names.adGroup,
                             .keyword = parsed->keyword,
                             .form = parsed->form,
                             .negative = parsed->negative || names.asNegatives};
        if (writer.Add(row)) ++written;
    });
    return written;
}

std::uint64_t WriteCheckReportCsv(std::string& out, Platform platform,
                                  std::string_view lineText) {
    out += kByteOrderMark;
    out += "Keyword,Match Type,Reasons\r\n";
    std::uint64_t failing = 0;
    ForEachBoxLine(lineText, [&](std::string_view line) {
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        if (!parsed) return;
        const unsigned failed = CheckKeyword(platform, *parsed);
        if (failed == 0) return;
        ++failing;
        AppendCsvField(out, parsed->keyword);
        out += ',';
        out += CriterionTypeName(parsed->form, parsed->negative);
        out += ',';
        AppendCsvField(out, DescribeFailures(platform, failed));
        out += kRowEnd;
    });
    return failing;
}
