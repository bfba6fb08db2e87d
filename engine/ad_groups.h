#pragma once
// Ad groups as the platforms take them: split where a group outgrows the platform's limit,
// every group given the other groups' keywords as negative exact keywords on request
// ("negative sculpting", so that each search reaches the one group that holds it), and a
// summary of what a table holds before it is uploaded.
//
// The shaper stands between the rows of a result and a table writer. Given a writer that only
// measures, it counts what the table will hold, so a program can show and check the figures
// before anything is written:
//
//   CKeywordTableWriter measuring(format, CKeywordTableWriter::MeasureOnly{});
//   CAdGroupShaper count(&measuring, {.maxKeywordsPerAdGroup = 20'000,
//                                      .negativeSculpting = true});
//   for (const KeywordRow& row : rows) count.Add(row);
//   count.Finish();                  // count.Summary().negativesAdded is now known
//   CAdGroupShaper write(&writer, sameShape);
//   ... the same rows ..., then write.Finish() writes the negatives after the keywords.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "keyword_export.h"

// "Name" for the first part of a group, "Name (2)", "Name (3)" ... for the next; the name is
// shortened (never inside a character) so that the whole stays within kMaxNameCharacters.
std::string PartName(std::string_view name, std::uint64_t part);

// The most keywords the format's platform takes in one ad group, or 0 for none (CSV, text).
std::uint64_t MaxKeywordsPerAdGroup(ExportFormat format) noexcept;
// The most negative keywords it takes in one ad group, or 0 where no limit is known.
std::uint64_t MaxNegativesPerAdGroup(ExportFormat format) noexcept;

// Microsoft Advertising's bulk upload takes at most this many rows and bytes in one file.
inline constexpr std::uint64_t kMicrosoftBulkMaxRows = 4'000'000;
inline constexpr std::uint64_t kMicrosoftBulkMaxBytes = 100'000'000;

struct AdGroupShape {
    std::uint64_t maxKeywordsPerAdGroup = 0;  // 0: groups are never split
    bool negativeSculpting = false;
    // Microsoft Advertising: an Ad Group record before each group's first row.
    bool adGroupRecords = false;
};

// What a table holds, for the message shown after an export and for the limits checked
// before one.
struct ExportSummary {
    std::uint64_t adGroups = 0;  // as written, each part of a split group counted
    std::uint64_t keywords[3] = {};  // positive rows by form: broad, phrase, exact
    std::uint64_t negatives = 0;       // negative rows of the results themselves
    std::uint64_t negativesAdded = 0;  // by sculpting
    std::uint64_t mostNegativesInAGroup = 0;  // sculpted and the results' own
    std::string largestGroup;                // the first of the largest
    std::uint64_t largestGroupKeywords = 0;
    std::uint64_t groupsSplit = 0;  // groups written in more than one part
    std::uint64_t leftOut = 0;      // rows the format cannot hold (negative broad on Microsoft)
    std::uint64_t adGroupRecords = 0;
    // The campaign's own negative keywords, and of them the broad ones written as phrase
    // (Microsoft Advertising takes no negative broad match).
    std::uint64_t campaignNegatives = 0;
    std::uint64_t broadAsPhrase = 0;
    std::uint64_t blockedLeftOut = 0;  // keywords a negative blocks, left out on request
    std::uint64_t campaignRecords = 0;  // Microsoft Advertising's Campaign record
    std::string dailyBudget;            // its budget
    // Keywords whose ad group name (CAdGroupNamer) was cleaned of control characters, the
    // first of them, and keywords whose name was cut to kMaxNameCharacters.
    std::uint64_t namesCleaned = 0;
    std::string firstCleanedName;
    std::uint64_t namesCut = 0;

    std::uint64_t Keywords() const noexcept { return keywords[0] + keywords[1] + keywords[2]; }
    friend bool operator==(const ExportSummary&, const ExportSummary&) = default;
    // Every row the table holds after its header.
    std::uint64_t Rows() const noexcept {
        return Keywords() + negatives + negativesAdded + adGroupRecords + campaignNegatives +
               campaignRecords;
    }
};

// The summary in a few lines: "3 ad groups: 1,200 broad, 1,200 exact keywords", the largest
// of several groups, the negatives added and what was split or left out. leftOutReason follows the count
// of rows left out ("negative broad match, which Microsoft Advertising does not offer").
std::string DescribeSummary(const ExportSummary& summary, std::string_view leftOutReason = {});
// Of them, what became of the ad group names made from keywords: cleaned of control
// characters, cut to the platforms' limit; each line ends in '.', and none ends the text.
std::string DescribeNameChanges(const ExportSummary& summary);

class CAdGroupShaper final : public CKeywordRowTarget {
public:
    // writer is needed; it may be one that only measures (CKeywordTableWriter::MeasureOnly).
    CAdGroupShaper(CKeywordTableWriter* writer, AdGroupShape shape);
    ~CAdGroupShaper();
    CAdGroupShaper(const CAdGroupShaper&) = delete;
    CAdGroupShaper& operator=(const CAdGroupShaper&) = delete;

    // Writes the row into the part of its group that is being filled: a positive keyword
    // starts the next part once this one holds the limit; a negative of the group goes into
    // every part of it, those made later too. Returns false for a row the writer's format cannot hold: it is counted as
    // left out and has no place in the table, so a group of such rows alone is not made.
    bool Add(const KeywordRow& row) override;

    // Writes the sculpted negatives, group after group in the order the groups first
    // appeared, each group's in the order the keywords first appeared in its campaign. A
    // group is never given a keyword it holds itself, in any form or letter case: compared
    // as the platforms compare a negative with a keyword (keyword_words.h), so that no
    // sculpted negative blocks a keyword of its own group.
    void Finish();

    const ExportSummary& Summary() const noexcept { return m_summary; }

private:
    struct State;
    struct NamedGroup;
    void StartPart(NamedGroup& named, const KeywordRow& row);
    void WriteToPart(std::size_t part, const KeywordRow& row);

    CKeywordTableWriter* m_writer;
    AdGroupShape m_shape;
    ExportSummary m_summary;
    std::unique_ptr<State> m_state;
};

// What keeps a maximum bid or a landing page out of a table, in words that follow "The bid
// ..." or "The address ...": "is not a number", "must be more than 0", "must begin with
// http:// or https://"; empty when it will do.
// A landing page holding {ad group} is checked as it is for a group of one letter; the
// table's measure tells the longest it comes to (TableLimit::FinalUrlLength).
std::string BidProblem(std::string_view bid);
std::string UrlProblem(std::string_view url);

// The bids as a person types them: one bid for every form ("2.50"), or forms and bids
// ("exact=2.50, phrase=2.00, broad=1.00"; a form not named gets none), spaces around the
// parts allowed. nullopt, with problem in words that follow the option or field's name, for
// anything else: "the bid is not a number such as 0.75", "wide is not a match type (broad,
// phrase or exact)", "exact is given twice", "the exact bid must be more than 0".
std::optional<FormBids> ParseBids(std::string_view text, std::string& problem);

// The bids for a person: "0.75 for every keyword", "exact 2.50, phrase 2.00, broad none".
std::string DescribeBids(const FormBids& bids);

// The most characters a landing page may have on both platforms.
inline constexpr std::uint64_t kMaxUrlCharacters = 2048;
