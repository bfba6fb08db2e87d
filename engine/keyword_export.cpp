#include "keyword_export.h"

#include <array>

#include "keyword_words.h"
#include "text.h"
#include "unicode_tables.h"
#include "utf8.h"

namespace {

constexpr std::string_view kRowEnd = "\r\n";

// The columns of the Microsoft Advertising records written, in the order of the published
// examples; the format version goes in Name, and the extras' columns follow it.
constexpr std::string_view kMicrosoftColumns =
    "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,"
    "Name";
constexpr std::string_view kMicrosoftVersionRow = "Format Version,,,,,,,,,,6.0";
// The Campaign record's own columns, after the extras'; every other record leaves them empty.
constexpr std::string_view kCampaignColumns = ",Budget,Budget Type,Time Zone,Campaign Type,Language";
constexpr std::string_view kEmptyCampaignColumns = ",,,,,";

constexpr std::array<bool, 256> MakeQuoteBytes() {
    std::array<bool, 256> quote{};
    quote[','] = quote['"'] = quote['\r'] = quote['\n'] = true;
    return quote;
}
constexpr std::array<bool, 256> kQuoteBytes = MakeQuoteBytes();

bool NeedsQuotes(std::string_view field) noexcept {
    for (char c : field)
        if (kQuoteBytes[static_cast<unsigned char>(c)]) return true;
    return false;
}

// What ends a row after its keyword, per format, negative flag and form, so a row is three
// appends: the names, the keyword and this.
std::size_t FormIndex(MatchForm form, bool negative) noexcept {
    const std::size_t index = form == MatchForm::Broad ? 0 : form == MatchForm::Phrase ? 1 : 2;
    return negative ? index + 3 : index;
}
constexpr std::string_view kTypes[] = {",Broad",          ",Phrase",          ",Exact",
                                       ",Negative Broad", ",Negative Phrase", ",Negative Exact"};
// The record type already says negative, so the match type is the bare form; Name is empty.
constexpr std::string_view kMicrosoftTypes[] = {",Broad,", ",Phrase,", ",Exact,",
                                                ",Broad,", ",Phrase,", ",Exact,"};
constexpr bool IsNegativeType(std::size_t type) noexcept { return type >= 3; }

}  // namespace

std::string_view ExportFormatName(ExportFormat format) noexcept {
    return ChoiceOf(kExportFormatChoices, format).name;
}

std::string_view ExportFormatLabel(ExportFormat format) noexcept {
    return ChoiceOf(kExportFormatChoices, format).label;
}

std::optional<ExportFormat> ParseExportFormat(std::string_view name) noexcept {
    return FindChoice(kExportFormatChoices, name);
}

std::optional<Platform> EditorPlatform(ExportFormat format) noexcept {
    switch (format) {
    case ExportFormat::GoogleAdsEditor: return Platform::Google;
    case ExportFormat::MicrosoftAds: return Platform::Microsoft;
    case ExportFormat::Lines:
    case ExportFormat::Csv: break;
    }
    return std::nullopt;
}

bool NamesRows(ExportFormat format) noexcept { return EditorPlatform(format).has_value(); }

MatchForms NegativeFormsHeld(ExportFormat format) noexcept {
    const std::optional<Platform> platform = EditorPlatform(format);
    if (!platform || RulesOf(*platform).negativeBroad) return MatchForms::All();
    return MatchForms(MatchForm::Phrase).With(MatchForm::Exact);
}

std::string_view CriterionTypeName(MatchForm form, bool negative) noexcept {
    switch (form) {
    case MatchForm::Broad: return negative ? "Negative Broad" : "Broad";
    case MatchForm::Phrase: return negative ? "Negative Phrase" : "Phrase";
    case MatchForm::Exact: return negative ? "Negative Exact" : "Exact";
    }
    return "";
}

std::string NameProblem(std::string_view name) {
    const KeywordMeasure m = MeasureKeyword(name);
    if (!m.validUtf8) return "is not valid UTF-8 text";
    if (m.controlCharacters) return "holds control characters (tab, line breaks and the like)";
    if (m.characters > kMaxNameCharacters)
        return "is longer than " + std::to_string(kMaxNameCharacters) + " characters";
    if (StartsLikeFormula(name)) return "begins with = or @, which a spreadsheet runs as a formula";
    return {};
}

bool RunsAsFormula(std::string_view field) noexcept {
    return !field.empty() && std::string_view("=+-@\t\r\n").find(field.front()) !=
                                 std::string_view::npos;
}

void AppendCsvField(std::string& out, std::string_view field, FormulaFields formulas) {
    const bool neutralise = formulas == FormulaFields::Neutralised && RunsAsFormula(field);
    if (!neutralise && !NeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    if (neutralise) out += '\'';
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
         quote = field.find('"')) {
        out += field.substr(0, quote + 1);
        out += '"';
        field.remove_prefix(quote + 1);
    }
    out += field;
    out += '"';
}

namespace {
FormulaFields FormulasIn(ExportFormat format, FormulaFields asked) noexcept {
    return format == ExportFormat::Csv ? asked : FormulaFields::AsTheyAre;
}
}  // namespace

CKeywordTableWriter::CKeywordTableWriter(ExportFormat format, std::string& out,
                                         FormulaFields formulas, const KeywordExtras& extras,
                                         const CampaignRecord* campaign,
                                         std::string_view campaignName)
    : m_format(format),
      m_formulas(FormulasIn(format, formulas)),
      m_negativeForms(NegativeFormsHeld(format)),
      m_out(out),
      m_outStart(out.size()) {
    Begin(extras, campaign, campaignName);
}

CKeywordTableWriter::CKeywordTableWriter(ExportFormat format, Sink sink, FormulaFields formulas,
                                         const KeywordExtras& extras,
                                         const CampaignRecord* campaign,
                                         std::string_view campaignName)
    : m_format(format),
      m_formulas(FormulasIn(format, formulas)),
      m_negativeForms(NegativeFormsHeld(format)),
      m_out(m_buffer),
      m_sink(std::move(sink)) {
    m_buffer.reserve(kSinkChunk + 4096);
    Begin(extras, campaign, campaignName);
}

CKeywordTableWriter::CKeywordTableWriter(ExportFormat format, MeasureOnly, FormulaFields formulas,
                                         const KeywordExtras& extras,
                                         const CampaignRecord* campaign,
                                         std::string_view campaignName)
    : m_format(format),
      m_formulas(FormulasIn(format, formulas)),
      m_negativeForms(NegativeFormsHeld(format)),
      m_out(m_buffer),
      m_measuring(true) {
    Begin(extras, campaign, campaignName);
    FlushIfFull();
}

// The header rows, and a Microsoft bulk file's Campaign record before every other record.
void CKeywordTableWriter::Begin(const KeywordExtras& extras, const CampaignRecord* campaign,
                                std::string_view campaignName) {
    m_campaignColumns = campaign && m_format == ExportFormat::MicrosoftAds;
    MakeRowEnds(extras);
    WriteHeader(extras);
    if (!m_campaignColumns) return;
    m_out += "Campaign,Paused,,,";
    AppendNames({.campaign = campaignName, .adGroup = {}, .keyword = {}});
    m_out += ",,,,";  // Client Id, Modified Time, Keyword, Match Type; Name stays empty
    m_out += m_emptyKeywordExtras;
    m_out += ',';
    AppendCsvField(m_out, campaign->dailyBudget);
    m_out += ",DailyBudgetStandard,";
    m_out += kCampaignTimeZone;
    m_out += ",Search,All";
    m_out += kRowEnd;
    ++m_campaignRecords;
}

// Each row's end made once: its type, then the extras (empty for negatives), then CR LF. A
// landing page made for each ad group makes the keyword rows' ends again when the group
// changes (UsePage).
void CKeywordTableWriter::MakeRowEnds(const KeywordExtras& extras) {
    if (NamesRows(m_format)) {
        if (extras.maxCpc.Any()) m_bids = extras.maxCpc;
        m_hasUrl = !extras.finalUrl.empty();
        if (extras.finalUrl.find(kAdGroupPlaceholder) != std::string::npos)
            m_urlTemplate = extras.finalUrl;
    }
    if (m_bids.Any()) m_emptyKeywordExtras += ',';
    if (m_hasUrl) m_emptyKeywordExtras += ',';
    m_emptyExtras = m_emptyKeywordExtras;
    if (m_campaignColumns) m_emptyExtras += kEmptyCampaignColumns;
    const std::string_view url = m_urlTemplate.empty() ? std::string_view(extras.finalUrl) : "";
    if (m_hasUrl && m_urlTemplate.empty()) NoteUrl(url, {});
    MakeRowEnds(url);
}

void CKeywordTableWriter::MakeRowEnds(std::string_view url) {
    const auto& types = m_format == ExportFormat::MicrosoftAds ? kMicrosoftTypes : kTypes;
    for (std::size_t type = 0; type < std::size(m_rowEnds); ++type) {
        std::string& end = m_rowEnds[type];
        end = types[type];
        if (IsNegativeType(type)) {
            end += m_emptyExtras;
        } else {
            if (m_bids.Any()) {
                end += ',';
                AppendCsvField(end, m_bids.byForm[type]);
            }
            if (m_hasUrl) {
                end += ',';
                AppendCsvField(end, url);
            }
            if (m_campaignColumns) end += kEmptyCampaignColumns;
        }
        end += kRowEnd;
    }
}

void CKeywordTableWriter::NoteUrl(std::string_view url, std::string_view group) {
    const std::uint64_t characters = MeasureKeyword(url).characters;
    if (characters <= m_longestUrl) return;
    m_longestUrl = characters;
    m_longestUrlGroup.assign(group);
}

void CKeywordTableWriter::UsePage(std::string_view group) {
    if (m_urlTemplate.empty() || (m_pageMade && group == m_pageGroup)) return;
    m_pageGroup.assign(group);
    m_pageMade = true;
    const std::string url = LandingPageOf(m_urlTemplate, group);
    NoteUrl(url, group);
    MakeRowEnds(url);
}

void CKeywordTableWriter::WriteHeader(const KeywordExtras& extras) {
    const auto extraColumns = [&](std::string_view cpc, std::string_view url) {
        if (extras.maxCpc.Any()) (m_out += ',') += cpc;
        if (!extras.finalUrl.empty()) (m_out += ',') += url;
    };
    switch (m_format) {
    case ExportFormat::Lines: return;
    case ExportFormat::GoogleAdsEditor:
        m_out += kUtf8ByteOrderMark;
        m_out += "Campaign,Ad group,Keyword,Criterion Type";
        extraColumns("Max CPC", "Final URL");
        m_out += kRowEnd;
        return;
    case ExportFormat::MicrosoftAds:
        m_out += kUtf8ByteOrderMark;
        m_out += kMicrosoftColumns;
        extraColumns("Bid", "Final Url");
        if (m_campaignColumns) m_out += kCampaignColumns;
        m_out += kRowEnd;
        m_out += kMicrosoftVersionRow;
        m_out += m_emptyExtras;
        m_out += kRowEnd;
        return;
    case ExportFormat::Csv:
        m_out += kUtf8ByteOrderMark;
        m_out += "Keyword,Match Type\r\n";
        return;
    }
}

void CKeywordTableWriter::UseNames(std::string_view campaign, std::string_view adGroup) {
    // Names repeat row after row; they are quoted again only when they change. The cache
    // starts as two empty names, written as their two separators.
    if (campaign != m_campaign || adGroup != m_adGroup) {
        m_campaign.assign(campaign);
        m_adGroup.assign(adGroup);
        m_names.clear();
        AppendCsvField(m_names, campaign);
        m_names += ',';
        AppendCsvField(m_names, adGroup);
        m_names += ',';
    }
}

void CKeywordTableWriter::AppendNames(const KeywordRow& row) {
    UseNames(row.campaign, row.adGroup);
    m_out += m_names;
}

// appendKeyword() appends the row's keyword as a field of the table.
template <typename AppendKeyword>
bool CKeywordTableWriter::AddRow(const KeywordRow& row, AppendKeyword&& appendKeyword) {
    if (!Holds(row)) {
        ++m_skipped;
        return false;
    }
    const std::size_t type = FormIndex(row.form, row.negative);
    if (!row.negative) UsePage(row.pageGroup.empty() ? row.adGroup : row.pageGroup);
    switch (m_format) {
    case ExportFormat::Lines:
        AppendKeywordInForm(m_out, row.keyword, row.form, row.negative);
        m_out += kRowEnd;
        break;
    case ExportFormat::GoogleAdsEditor:
        AppendNames(row);
        appendKeyword();
        m_out += m_rowEnds[type];
        break;
    case ExportFormat::MicrosoftAds:
        m_out += row.negative ? "Ad Group Negative Keyword,Active,,," : "Keyword,Active,,,";
        AppendNames(row);
        m_out += ",,";
        appendKeyword();
        m_out += m_rowEnds[type];
        break;
    case ExportFormat::Csv:
        appendKeyword();
        m_out += m_rowEnds[type];
        break;
    }
    ++m_rows;
    FlushIfFull();
    return true;
}

bool CKeywordTableWriter::Add(const KeywordRow& row) {
    return AddRow(row, [&] { AppendCsvField(m_out, row.keyword, m_formulas); });
}

std::string CKeywordTableWriter::KeywordField(std::string_view keyword) const {
    std::string field;
    AppendCsvField(field, keyword, m_formulas);
    return field;
}

std::uint64_t CKeywordTableWriter::AddFields(std::string_view campaign, std::string_view adGroup,
                                             MatchForm form, bool negative,
                                             std::span<const std::string* const> fields) {
    if (!NamesRows(m_format)) {
        // Only the editors' rows have names to share; the others go row by row.
        std::uint64_t written = 0;
        for (const std::string* field : fields)
            written += AddRow({.campaign = campaign, .adGroup = adGroup, .keyword = *field,
                               .form = form, .negative = negative},
                              [&] { m_out += *field; });
        return written;
    }
    if (negative && !m_negativeForms.Has(form)) {
        m_skipped += fields.size();
        return 0;
    }
    UseNames(campaign, adGroup);
    if (!negative) UsePage(adGroup);
    const std::string_view record = m_format != ExportFormat::MicrosoftAds ? ""
                                    : negative ? "Ad Group Negative Keyword,Active,,,"
                                               : "Keyword,Active,,,";
    const std::string_view beforeKeyword = m_format == ExportFormat::MicrosoftAds ? ",," : "";
    const std::string& end = m_rowEnds[FormIndex(form, negative)];
    if (m_measuring) {
        // Every row is the same but for its keyword: counted, not made.
        std::uint64_t bytes = fields.size() * (record.size() + m_names.size() +
                                               beforeKeyword.size() + end.size());
        for (const std::string* field : fields) bytes += field->size();
        m_handedOn += bytes;
        m_rows += fields.size();
        return fields.size();
    }
    for (const std::string* field : fields) {
        m_out += record;
        m_out += m_names;
        m_out += beforeKeyword;
        m_out += *field;
        m_out += end;
        FlushIfFull();
    }
    m_rows += fields.size();
    return fields.size();
}

bool CKeywordTableWriter::AddAdGroupRecord(std::string_view campaign, std::string_view adGroup) {
    if (m_format != ExportFormat::MicrosoftAds) return false;
    m_out += "Ad Group,Paused,,,";
    AppendNames({.campaign = campaign, .adGroup = adGroup, .keyword = {}});
    m_out += ",,,,";  // Client Id, Modified Time, Keyword, Match Type; Name stays empty
    m_out += m_emptyExtras;
    m_out += kRowEnd;
    ++m_adGroupRecords;
    FlushIfFull();
    return true;
}

bool CKeywordTableWriter::AddCampaignNegative(std::string_view campaign, std::string_view keyword,
                                              MatchForm form) {
    if (!NamesRows(m_format) || !m_negativeForms.Has(form)) return false;
    const bool microsoft = m_format == ExportFormat::MicrosoftAds;
    if (microsoft) m_out += "Campaign Negative Keyword,Active,,,";
    // The campaign's row has no ad group: its name is written as empty.
    AppendNames({.campaign = campaign, .adGroup = {}, .keyword = {}});
    if (microsoft) m_out += ",,";  // Client Id, Modified Time
    AppendCsvField(m_out, keyword, m_formulas);
    m_out += microsoft ? "," : ",Campaign Negative ";
    m_out += kTypes[FormIndex(form, false)].substr(1);
    if (microsoft) m_out += ',';  // Name
    m_out += m_emptyExtras;
    m_out += kRowEnd;
    ++m_campaignNegatives;
    FlushIfFull();
    return true;
}

void CKeywordTableWriter::FlushIfFull() {
    if (m_measuring) {
        m_handedOn += m_buffer.size();
        m_buffer.clear();
    } else if (m_sink && m_buffer.size() >= kSinkChunk) {
        Finish();
    }
}

void CKeywordTableWriter::Finish() {
    if (!m_sink || m_buffer.empty()) return;
    m_sink(m_buffer);
    m_handedOn += m_buffer.size();
    m_buffer.clear();
}

namespace {

// No keyword: what a source past every list's end means.
constexpr std::uint32_t kNoSource = 0xFFFFFFFF;

// adGroupOf(n) names the ad group of the n-th non-blank line.
template <typename AdGroupOf>
std::uint64_t AddRows(CKeywordRowTarget& writer, std::string_view lineText,
                      const RowNames& names, CKeywordChecker* checker, AdGroupOf&& adGroupOf) {
    std::uint64_t written = 0;
    std::size_t lineNumber = 0;
    ForEachBoxLine(lineText, [&](std::string_view line) {
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        if (!parsed) return;
        if (checker) checker->CheckParsedLine(*parsed, line);
        std::string_view adGroup;
        if (names.groupPerKeyword && !parsed->keyword.empty())
            adGroup = names.namer ? names.namer->Name(parsed->keyword) : parsed->keyword;
        const KeywordRow row{.campaign = names.campaign,
                             .adGroup = adGroup.empty() ? adGroupOf(lineNumber) : adGroup,
                             .keyword = parsed->keyword,
                             .form = parsed->form,
                             .negative = parsed->negative || names.asNegatives};
        ++lineNumber;
        if (writer.Add(row)) ++written;
    });
    return written;
}

}  // namespace

std::uint64_t AddResultLines(CKeywordRowTarget& writer, std::string_view lineText,
                             const RowNames& names, CKeywordChecker* checker) {
    return AddRows(writer, lineText, names, checker,
                   [&](std::size_t) { return names.adGroup; });
}

std::uint64_t AddResultLines(CKeywordRowTarget& writer, std::string_view lineText,
                             const RowNames& names, std::span<const std::uint32_t> lineSources,
                             const CKeywordList& adGroups, CKeywordChecker* checker) {
    // Lines of one keyword come in long runs, so the name is looked up only when it changes.
    std::uint32_t lastSource = kNoSource;
    std::string_view lastName = names.adGroup;
    return AddRows(writer, lineText, names, checker, [&](std::size_t n) {
        const std::uint32_t source = n < lineSources.size() ? lineSources[n] : kNoSource;
        if (source == lastSource) return lastName;
        lastSource = source;
        std::string_view name = source < adGroups.Size() ? Trim(adGroups[source]) : "";
        if (!name.empty() && names.namer) name = names.namer->Name(name);
        lastName = name.empty() ? names.adGroup : name;
        return lastName;
    });
}

namespace {

// afterRow() is called once a row is whole in out, so a caller can hand it on.
template <typename AfterRow>
std::uint64_t AppendReportRows(std::string& out, Platform platform, std::string_view lineText,
                               bool header, FormulaFields formulas, AfterRow&& afterRow) {
    if (header) {
        out += kUtf8ByteOrderMark;
        out += "Keyword,Match Type,Reasons\r\n";
    }
    std::uint64_t failing = 0;
    ForEachBoxLine(lineText, [&](std::string_view line) {
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        if (!parsed) return;
        const unsigned failed = CheckKeyword(platform, *parsed);
        if (failed == 0) return;
        ++failing;
        AppendCsvField(out, parsed->keyword, formulas);
        out += ',';
        out += CriterionTypeName(parsed->form, parsed->negative);
        out += ',';
        AppendCsvField(out, DescribeFailures(platform, failed));
        out += kRowEnd;
        afterRow();
    });
    return failing;
}

}  // namespace

std::uint64_t WriteCheckReportCsv(std::string& out, Platform platform,
                                  std::string_view lineText, bool header,
                                  FormulaFields formulas) {
    return AppendReportRows(out, platform, lineText, header, formulas, [] {});
}

std::uint64_t WriteCheckReportCsv(const CKeywordTableWriter::Sink& sink, Platform platform,
                                  std::string_view lineText, bool header,
                                  FormulaFields formulas) {
    std::string buffer;
    const auto handOn = [&] {
        if (!buffer.empty()) sink(buffer);
        buffer.clear();
    };
    const std::uint64_t failing =
        AppendReportRows(buffer, platform, lineText, header, formulas, [&] {
            if (buffer.size() >= CKeywordTableWriter::kSinkChunk) handOn();
        });
    handOn();
    return failing;
}

FormulaKeywords FindFormulaKeywords(std::string_view lineText) {
    FormulaKeywords found;
    ForEachBoxLine(lineText, [&](std::string_view line) {
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        if (!parsed || !StartsLikeFormula(parsed->keyword)) return;
        if (found.lines++ == 0) found.first = Trim(line);
    });
    return found;
}

const std::string& FormBids::Of(MatchForm form) const noexcept {
    return byForm[FormIndex(form, false)];
}

std::string& FormBids::Of(MatchForm form) noexcept { return byForm[FormIndex(form, false)]; }

std::string UrlPathSegment(std::string_view name) {
    std::string segment;
    std::string compared;
    AppendComparable(compared, name);
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : compared) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~';
        if (c == ' ') {
            segment += '-';
        } else if (plain) {
            segment += c;
        } else {
            segment += '%';
            segment += kHex[byte >> 4];
            segment += kHex[byte & 15];
        }
    }
    return segment;
}

std::string LandingPageOf(std::string_view url, std::string_view adGroup) {
    std::string page;
    std::string segment;
    for (std::size_t at = url.find(kAdGroupPlaceholder); at != std::string_view::npos;
         at = url.find(kAdGroupPlaceholder)) {
        if (segment.empty()) segment = UrlPathSegment(adGroup);
        page.append(url.substr(0, at)).append(segment);
        url.remove_prefix(at + kAdGroupPlaceholder.size());
    }
    return page.append(url);
}

namespace {

constexpr std::string_view kKeywordPlaceholder = "{keyword}";
constexpr std::string_view kTitledPlaceholder = "{Keyword}";

// True for a name that may hold a control character or a byte that is not UTF-8, and so
// needs a closer look: one holding a byte below 0x20, DEL or any byte of 0x80 and up.
bool MayNeedCleaning(std::string_view name) noexcept {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte >= 0x80) return true;
    }
    return false;
}

// Each word's first character by the simple title-case mapping: "blocked drain" gives
// "Blocked Drain", "iPhone case" "IPhone Case"; bytes that are not UTF-8 pass.
void AppendTitled(std::string& out, std::string_view text) {
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(text.substr(i), cp);
        if (length == 0) {
            out.push_back(text[i++]);
            wordStart = false;
            continue;
        }
        if (IsWhiteSpace(cp)) {
            out.append(text.substr(i, length));
            wordStart = true;
        } else if (wordStart) {
            AppendUtf8(out, SimpleTitlecase(cp));
            wordStart = false;
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
}

// The template with each placeholder replaced.
void AppendFromTemplate(std::string& out, std::string_view nameTemplate,
                        std::string_view keyword) {
    while (!nameTemplate.empty()) {
        const std::size_t plain = nameTemplate.find(kKeywordPlaceholder);
        const std::size_t titled = nameTemplate.find(kTitledPlaceholder);
        const std::size_t at = std::min(plain, titled);
        out.append(nameTemplate.substr(0, at));
        if (at == std::string_view::npos) return;
        if (at == plain)
            out.append(keyword);
        else
            AppendTitled(out, keyword);
        nameTemplate.remove_prefix(at + kKeywordPlaceholder.size());
    }
}

constexpr bool IsControl(char32_t cp) noexcept {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
}

// name with each control character as a space, each stray byte as U+FFFD, runs of spaces as
// one and none at the ends.
std::string CleanedName(std::string_view name) {
    std::string clean;
    const auto space = [&] {
        if (!clean.empty() && clean.back() != ' ') clean.push_back(' ');
    };
    for (std::size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(name.substr(i), cp);
        if (length == 0) {
            AppendUtf8(clean, U'\uFFFD');
            ++i;
            continue;
        }
        if (IsControl(cp) || cp == U' ')
            space();
        else
            clean.append(name.substr(i, length));
        i += length;
    }
    return std::string(TrimRight(clean));
}

}  // namespace

CAdGroupNamer::CAdGroupNamer(std::string_view nameTemplate)
    : m_template(nameTemplate == kKeywordPlaceholder ? std::string_view() : nameTemplate) {}

std::string_view CAdGroupNamer::Name(std::string_view keyword) {
    // Most keywords are the name as they are: nothing to make or look at.
    if (m_template.empty() && keyword.size() <= kMaxNameCharacters && !MayNeedCleaning(keyword))
        return keyword;
    if (m_haveLast && keyword == m_lastKeyword) return m_name;
    m_lastKeyword.assign(keyword);
    m_haveLast = true;
    m_name.clear();
    if (m_template.empty())
        m_name.assign(keyword);
    else
        AppendFromTemplate(m_name, m_template, keyword);
    const KeywordMeasure measure = MeasureKeyword(m_name);
    if (!measure.validUtf8 || measure.controlCharacters) {
        m_name = CleanedName(m_name);
        if (m_cleaned.insert(m_lastKeyword).second && m_cleaned.size() == 1)
            m_firstCleaned = m_lastKeyword;
    }
    if (const std::size_t cut = PrefixOfCharacters(m_name, kMaxNameCharacters);
        cut < m_name.size()) {
        m_name.resize(TrimRight(std::string_view(m_name).substr(0, cut)).size());
        m_cut.insert(m_lastKeyword);
    }
    return m_name;
}

std::string NameTemplateProblem(std::string_view nameTemplate) {
    if (nameTemplate.find(kKeywordPlaceholder) == std::string_view::npos &&
        nameTemplate.find(kTitledPlaceholder) == std::string_view::npos)
        return "holds neither {keyword} nor {Keyword}, so every ad group would have the same name";
    std::string example;
    AppendFromTemplate(example, nameTemplate, "k");
    if (const std::string problem = NameProblem(example); !problem.empty())
        return problem;
    return {};
}
