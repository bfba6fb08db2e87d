#pragma once
// Keyword tables for the ad platforms' editors and for spreadsheets, written as fast as the
// results themselves: UTF-8 with a byte-order mark, a header row, fields quoted as RFC 4180
// asks (only where needed), every row ended by CR LF.
//
// Each row names its own campaign and ad group, so the caller decides how rows are grouped:
// one fixed ad group, or one per keyword of a list.
//
//   std::string out;
//   CKeywordTableWriter w(ExportFormat::GoogleAdsEditor, out);
//   w.Add({.campaign = "Shoes", .adGroup = "Red", .keyword = "red shoes",
//          .form = MatchForm::Exact});
//   w.Finish();   // out == "\xEF\xBB\xBFCampaign,Ad group,Keyword,Criterion Type\r\n"
//                 //        "Shoes,Red,red shoes,Exact\r\n"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "keyword_list.h"
#include "keyword_rules.h"
#include "match_forms.h"
#include "named_choices.h"

enum class ExportFormat {
    Lines,            // the lines as a result box shows them: -"red shoes"; no header
    GoogleAdsEditor,  // Campaign, Ad group, Keyword, Criterion Type
    MicrosoftAds,     // Microsoft Advertising bulk file: Keyword and negative keyword records
    Csv,              // Keyword, Match Type
};

// The command line's names (--format csv) and the names a person reads; text lines are what
// the result boxes show, so the window never names them.
inline constexpr NamedChoice<ExportFormat> kExportFormatChoices[] = {
    {ExportFormat::Lines, "text"},
    {ExportFormat::GoogleAdsEditor, "google-ads-editor", "Google Ads Editor"},
    {ExportFormat::MicrosoftAds, "microsoft-ads", "Microsoft Advertising"},
    {ExportFormat::Csv, "csv", "CSV"},
};

std::string_view ExportFormatName(ExportFormat format) noexcept;
std::string_view ExportFormatLabel(ExportFormat format) noexcept;
// The command-line name, in any letter case.
std::optional<ExportFormat> ParseExportFormat(std::string_view name) noexcept;

// The platform whose editor imports the format; text and CSV belong to none.
std::optional<Platform> EditorPlatform(ExportFormat format) noexcept;

// True when the format's rows name their campaign and ad group: an editor's table, which
// refuses rows without them.
bool NamesRows(ExportFormat format) noexcept;

// What a row is named when the user names nothing.
inline constexpr std::string_view kDefaultCampaign = "Campaign 1";
inline constexpr std::string_view kDefaultAdGroup = "Ad group 1";

// The platforms take campaign and ad-group names of up to 255 characters.
inline constexpr std::size_t kMaxNameCharacters = 255;

// What keeps a campaign or ad-group name (trimmed by the caller) out of an editor's table, in
// words that follow "The name ...": "is not valid UTF-8 text", "holds control characters",
// "is longer than 255 characters", "begins with = or @, which a spreadsheet runs as a
// formula"; empty when the name will do. An empty name is the caller's to ask for.
std::string NameProblem(std::string_view name);

// The forms a table of the format holds as negative keywords: all three, or phrase and exact
// where its platform offers no negative broad match (PlatformRules::negativeBroad). The
// writer leaves out every other negative row and counts it in Skipped(), and the programs
// tell the user why.
MatchForms NegativeFormsHeld(ExportFormat format) noexcept;

// "Broad", "Phrase", "Exact", or "Negative Broad" and so on: the criterion types of the
// editor tables and the match types of the report.
std::string_view CriterionTypeName(MatchForm form, bool negative) noexcept;

// A spreadsheet that opens a CSV file runs a field beginning with = + - @, a tab, a CR or an
// LF as a formula: =HYPERLINK(...) becomes a live link, and saving the sheet again replaces
// the keyword with the formula's result. Tables made for people neutralise such fields the
// common way, with a leading apostrophe inside quotes ('=1+1 shows as =1+1); an editor's
// import table keeps them as they are, since the apostrophe would become part of the keyword
// (the platform checks refuse keywords beginning with = or @ instead).
enum class FormulaFields { Neutralised, AsTheyAre };

bool RunsAsFormula(std::string_view field) noexcept;

// Appends field, in double quotes with each quote doubled when it holds a comma, a quote, a
// CR or an LF, and as it is otherwise. Example: say "hi", now gives "say ""hi"", now".
// Neutralised, a field that RunsAsFormula is quoted with an apostrophe first: "'=1+1".
void AppendCsvField(std::string& out, std::string_view field,
                    FormulaFields formulas = FormulaFields::AsTheyAre);

// One keyword of a table. The keyword is without match syntax; form and negative say it.
struct KeywordRow {
    std::string_view campaign;
    std::string_view adGroup;
    std::string_view keyword;
    MatchForm form = MatchForm::Broad;
    bool negative = false;
    // The ad group a landing page with {ad group} is made for: the group as named, which a
    // split writes in parts ("Red", "Red (2)"); empty: adGroup.
    std::string_view pageGroup = {};
};

// Where rows go: a table writer, or a stage in front of one (ad_groups.h).
class CKeywordRowTarget {
public:
    // Returns false for a row the table cannot hold.
    virtual bool Add(const KeywordRow& row) = 0;

protected:
    ~CKeywordRowTarget() = default;
};

// A maximum bid for each form, or for some: an empty one gives that form's rows no bid, so
// they take their ad group's. Read them with ParseBids (ad_groups.h).
struct FormBids {
    FormBids() = default;
    // The same bid for every form ("0.75"); empty: none.
    FormBids(std::string_view every)  // NOLINT: a bid is a bid for every form
        : byForm{std::string(every), std::string(every), std::string(every)} {}
    FormBids(const char* every) : FormBids(std::string_view(every)) {}  // NOLINT: as above

    std::string byForm[3];  // broad, phrase, exact

    const std::string& Of(MatchForm form) const noexcept;
    std::string& Of(MatchForm form) noexcept;
    bool Any() const noexcept { return !byForm[0].empty() || !byForm[1].empty() || !byForm[2].empty(); }
    friend bool operator==(const FormBids&, const FormBids&) = default;
};

// What stands in a landing page for each row's ad group.
inline constexpr std::string_view kAdGroupPlaceholder = "{ad group}";

// An ad group's name as a path segment of a web address: in small letters (the Unicode simple
// mapping), each run of white space as one '-', none at either end, and every byte of its
// UTF-8 but letters, digits, '-', '.', '_' and '~' percent-encoded: "Blocked Drain" gives
// blocked-drain, "Küche / Bad" k%C3%BCche-%2F-bad.
std::string UrlPathSegment(std::string_view name);

// url with every {ad group} replaced by UrlPathSegment(adGroup).
//   ("https://flowfix.example/{ad group}", "Blocked Drain") gives
//   "https://flowfix.example/blocked-drain".
std::string LandingPageOf(std::string_view url, std::string_view adGroup);

// What every keyword row of an editor's table may carry beside its keyword: a maximum bid
// for its form and a landing page, each a column of its own only when given ("Max CPC" and
// "Final URL" for Google Ads Editor, "Bid" and "Final Url" for Microsoft Advertising).
// Negative keywords and ad-group records leave them empty. A landing page holding {ad group}
// is each row's own (LandingPageOf). Check them first with ParseBids and UrlProblem.
struct KeywordExtras {
    FormBids maxCpc{};
    std::string finalUrl{};
};

// Microsoft Advertising: the Campaign record a bulk file creates its campaign with, before
// everything else: status Paused, a Search campaign with a budget of its own, spent as the
// daily standard budget (DailyBudgetStandard), in every language (All), reported in the time
// zone kCampaignTimeZone. These are the fields Microsoft's bulk documentation requires to add
// a Search campaign, and its columns (Budget, Budget Type, Time Zone, Campaign Type,
// Language) follow the others in every row. Check the budget with BidProblem first.
struct CampaignRecord {
    std::string dailyBudget;
};

// Greenwich Mean Time, Dublin, Edinburgh, Lisbon and London: Microsoft keeps a campaign's time
// zone once it has held an ad group, so it is said wherever the record is offered.
inline constexpr std::string_view kCampaignTimeZone =
    "GreenwichMeanTimeDublinEdinburghLisbonLondon";

class CKeywordTableWriter final : public CKeywordRowTarget {
public:
    // Receives the output piece by piece, in order; pieces are about kSinkChunk bytes.
    using Sink = std::function<void(std::string_view)>;
    static constexpr std::size_t kSinkChunk = 1 << 20;

    // Writes the byte-order mark and the header rows at once (not for Lines). The table goes
    // behind whatever out holds. formulas applies to the CSV table, which is made for people;
    // the editors' tables always keep their fields as they are.
    // extras apply to the editors' tables only.
    // With campaign, a Microsoft bulk file begins with the Campaign record of the campaign
    // named campaignName (other formats have none, and ignore it).
    CKeywordTableWriter(ExportFormat format, std::string& out,
                        FormulaFields formulas = FormulaFields::Neutralised,
                        const KeywordExtras& extras = {},
                        const CampaignRecord* campaign = nullptr,
                        std::string_view campaignName = {});
    CKeywordTableWriter(ExportFormat format, Sink sink,
                        FormulaFields formulas = FormulaFields::Neutralised,
                        const KeywordExtras& extras = {},
                        const CampaignRecord* campaign = nullptr,
                        std::string_view campaignName = {});
    // Writes nothing and only counts, row for row as it would write: Bytes(), Rows() and
    // Skipped() tell what the table would be before a byte of it is written.
    struct MeasureOnly {};
    CKeywordTableWriter(ExportFormat format, MeasureOnly,
                        FormulaFields formulas = FormulaFields::Neutralised,
                        const KeywordExtras& extras = {},
                        const CampaignRecord* campaign = nullptr,
                        std::string_view campaignName = {});
    CKeywordTableWriter(const CKeywordTableWriter&) = delete;
    CKeywordTableWriter& operator=(const CKeywordTableWriter&) = delete;

    // Writes one row. Returns false, and writes nothing, for a row the format cannot hold: a
    // negative keyword in a form outside NegativeFormsHeld.
    bool Add(const KeywordRow& row) override;
    // Whether Add would write the row: false for a negative keyword in a form outside
    // NegativeFormsHeld.
    bool Holds(const KeywordRow& row) const noexcept {
        return !row.negative || m_negativeForms.Has(row.form);
    }

    // The keyword as a field of this table, quoted as Add quotes it: for a keyword written row
    // after row (the negatives sculpting adds), quoted only once.
    std::string KeywordField(std::string_view keyword) const;
    // Rows of one campaign and ad group in one form, their keywords made fields by
    // KeywordField, written in one go. Returns the rows written.
    std::uint64_t AddFields(std::string_view campaign, std::string_view adGroup, MatchForm form,
                            bool negative, std::span<const std::string* const> fields);

    // A Microsoft Advertising Ad Group record, status Paused as the platform makes new ad
    // groups, so that an upload into an existing campaign creates the group before its
    // keywords. Other formats have no such record: false, and nothing is written.
    bool AddAdGroupRecord(std::string_view campaign, std::string_view adGroup);

    // A negative keyword of the whole campaign, in a form NegativeFormsHeld holds: Google Ads
    // Editor's "Campaign Negative Broad" (Phrase, Exact) with an empty Ad group, Microsoft
    // Advertising's "Campaign Negative Keyword" record. Other formats have none: false, and
    // nothing is written.
    bool AddCampaignNegative(std::string_view campaign, std::string_view keyword, MatchForm form);

    // Hands what is still buffered to the sink. A writer into a string needs no Finish.
    void Finish();

    // The longest landing page written, in characters, and the ad group it was made for:
    // with {ad group} the address grows with the group's name.
    std::uint64_t LongestFinalUrl() const noexcept { return m_longestUrl; }
    const std::string& LongestFinalUrlGroup() const noexcept { return m_longestUrlGroup; }

    std::uint64_t Rows() const noexcept { return m_rows; }  // keyword rows
    std::uint64_t AdGroupRecords() const noexcept { return m_adGroupRecords; }
    std::uint64_t CampaignNegatives() const noexcept { return m_campaignNegatives; }
    std::uint64_t CampaignRecords() const noexcept { return m_campaignRecords; }
    std::uint64_t Skipped() const noexcept { return m_skipped; }
    // The table's bytes so far, its byte-order mark and header included.
    std::uint64_t Bytes() const noexcept { return m_handedOn + m_out.size() - m_outStart; }
    bool Measuring() const noexcept { return m_measuring; }

private:
    void WriteHeader(const KeywordExtras& extras);
    void Begin(const KeywordExtras& extras, const CampaignRecord* campaign,
               std::string_view campaignName);
    void MakeRowEnds(const KeywordExtras& extras);
    void MakeRowEnds(std::string_view url);
    void NoteUrl(std::string_view url, std::string_view group);
    void UseNames(std::string_view campaign, std::string_view adGroup);
    void UsePage(std::string_view group);  // the keyword rows' landing page, for a group
    void AppendNames(const KeywordRow& row);  // "campaign,ad group,"
    void FlushIfFull();
    template <typename AppendKeyword>
    bool AddRow(const KeywordRow& row, AppendKeyword&& appendKeyword);

    ExportFormat m_format;
    FormulaFields m_formulas;
    MatchForms m_negativeForms;
    std::string m_buffer;   // used with a sink, and for the row being measured
    std::string& m_out;     // the caller's string, or m_buffer
    std::size_t m_outStart = 0;     // what the caller's string held before the table
    std::uint64_t m_handedOn = 0;   // bytes handed to the sink, or measured and dropped
    bool m_measuring = false;
    Sink m_sink;
    std::uint64_t m_rows = 0;
    std::uint64_t m_skipped = 0;
    std::uint64_t m_adGroupRecords = 0;
    std::uint64_t m_campaignNegatives = 0;
    std::uint64_t m_campaignRecords = 0;
    bool m_campaignColumns = false;  // the Campaign record's columns, after the extras'
    std::string m_emptyKeywordExtras;  // the bid and landing page columns left empty
    std::string m_campaign, m_adGroup;  // the names of the last row
    std::string m_names = ",,";          // and how they are written (two empty names)
    // What follows a row's keyword, by FormIndex: its type, any extras, the row's end.
    std::string m_rowEnds[6];
    std::string m_emptyExtras;  // the extras' columns left empty
    FormBids m_bids;
    bool m_hasUrl = false;
    std::string m_urlTemplate;  // a landing page with {ad group}: made for each group
    std::string m_pageGroup;    // the group the keyword rows' ends are made for
    bool m_pageMade = false;
    std::uint64_t m_longestUrl = 0;
    std::string m_longestUrlGroup;
};

// Names ad groups after keywords, as a template asks (or as they are), by the one rule every
// ad group name follows: a name is never longer than kMaxNameCharacters (cut at a character,
// so that a split part's " (2)" still fits) and holds no control character and no byte
// that is not UTF-8. A keyword that would give such a name gives it cleaned instead: each
// control character as a space, runs of spaces as one, none at the ends, each stray byte as
// U+FFFD; the namer counts such keywords for the programs to report.
//
//   CAdGroupNamer namer("UK | {Keyword}");
//   namer.Name("blocked drain") == "UK | Blocked Drain"
class CAdGroupNamer {
public:
    // {keyword} stands for the keyword as it is, {Keyword} for it with each word's first
    // letter by the Unicode simple title-case mapping; an empty template is "{keyword}".
    explicit CAdGroupNamer(std::string_view nameTemplate = {});

    // The name of the group made from keyword (trimmed, without match syntax), valid until
    // the next call; empty when nothing is left of it.
    std::string_view Name(std::string_view keyword);

    std::uint64_t Cleaned() const noexcept { return m_cleaned.size(); }  // distinct keywords
    const std::string& FirstCleaned() const noexcept { return m_firstCleaned; }
    std::uint64_t Cut() const noexcept { return m_cut.size(); }

private:
    std::string m_template;
    std::string m_name;
    std::string m_lastKeyword;
    bool m_haveLast = false;
    std::unordered_set<std::string> m_cleaned, m_cut;
    std::string m_firstCleaned;
};

// What keeps a name template out of a table, in words that follow "The template ...": it
// names no keyword, or what it holds beside the keyword breaks the name rules; empty when it
// will do.
std::string NameTemplateProblem(std::string_view nameTemplate);

// How AddResultLines names the rows of a result text.
struct RowNames {
    std::string_view campaign;
    std::string_view adGroup;
    bool asNegatives = false;  // write every line as a negative keyword, whatever it shows
    // One ad group per keyword, named after the keyword without its match syntax, so that
    // every form of a keyword shares its group; adGroup is then not used.
    bool groupPerKeyword = false;
    // Makes the names of the groups named after keywords (one per keyword, or by a list);
    // without it they are the keywords as they are.
    CAdGroupNamer* namer = nullptr;
};

// Reads a result box's text back into rows: each non-blank line's match syntax and negative
// '-' give the row's form (see ParseKeywordLine). Lines may end in CR LF or LF. Returns the
// number of rows written; lines the format cannot hold are counted by writer.Skipped().
// With a checker, every line is also checked as it is written, which costs less than a
// separate pass; failing lines are written all the same.
std::uint64_t AddResultLines(CKeywordRowTarget& writer, std::string_view lineText,
                             const RowNames& names, CKeywordChecker* checker = nullptr);

// The same, with each row's ad group named after a keyword of a list: the n-th non-blank line
// takes adGroups[lineSources[n]], trimmed (ResultSources gives such sources for the results). A
// line whose source is past the list's end (ResultSources::kNoSource), or past the sources, or
// whose keyword is blank, takes names.adGroup instead.
//   lines "red shoes", "shoes red"; sources {0, 0}; list "red" gives two rows in ad group red.
std::uint64_t AddResultLines(CKeywordRowTarget& writer, std::string_view lineText,
                             const RowNames& names, std::span<const std::uint32_t> lineSources,
                             const CKeywordList& adGroups, CKeywordChecker* checker = nullptr);

// The failing lines of a result text as a CSV report: a byte-order mark, the header
// Keyword,Match Type,Reasons, then one row per failing line, its reasons joined by "; ".
// Returns the number of failing lines. Without header, only the rows are appended, so the
// failing lines of several results can follow one header.
std::uint64_t WriteCheckReportCsv(std::string& out, Platform platform,
                                  std::string_view lineText, bool header = true,
                                  FormulaFields formulas = FormulaFields::Neutralised);
// The same handed to sink in pieces of about CKeywordTableWriter::kSinkChunk bytes, so that
// a report as long as the result is never held whole.
std::uint64_t WriteCheckReportCsv(const CKeywordTableWriter::Sink& sink, Platform platform,
                                  std::string_view lineText, bool header = true,
                                  FormulaFields formulas = FormulaFields::Neutralised);

// The keywords of a result text that begin with = or @ (StartsLikeFormula): an editor's
// table keeps them as they are, so the programs say so before writing one.
struct FormulaKeywords {
    std::uint64_t lines = 0;  // non-blank lines whose keyword begins so
    std::string first;        // the first such line, trimmed
};
FormulaKeywords FindFormulaKeywords(std::string_view lineText);
