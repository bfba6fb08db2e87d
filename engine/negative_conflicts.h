#pragma once
// Negative keywords, and the keywords of their own campaign or ad group they block.
//
// The platforms publish one rule, which both Google Ads and Microsoft Advertising apply:
// keyword and negative are compared in small letters, white space collapsed, without their
// match syntax (keyword_words.h). A broad negative blocks a keyword holding all its words in
// any order, a phrase negative one holding its words together and in order, an exact negative
// only the same text; and a negative blocks only keywords of its own form or a stricter one
// (a broad keyword only by a broad negative, a phrase keyword by a broad or phrase one, an
// exact keyword by any). Microsoft Advertising also calls a stricter negative of the same text
// ([plumber] beside the broad plumber) a "possibly intentional" conflict; it blocks nothing.
//
// Negatives are indexed by word, so a keyword costs a few lookups whatever their number:
//
//   CNegativeIndex index;
//   index.Add("free", MatchForm::Broad, kCampaignScope);
//   index.Add("diy drain", MatchForm::Phrase, kCampaignScope);
//   index.Build();
//   NegativeMatches found;
//   index.Check("Free plumber quote", MatchForm::Exact, kCampaignScope, found);
//   // found.blocking == {0}: "free" blocks it; "diy drain" would block "diy drain cleaner"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "match_forms.h"

// One negative keyword as the user gives it: its text without match syntax, and its form.
struct NegativeKeyword {
    std::string keyword;
    MatchForm form = MatchForm::Broad;
    friend bool operator==(const NegativeKeyword&, const NegativeKeyword&) = default;
};

// A list of negative keywords, one a line in match syntax (free, "free", [free]), a '-' in
// front allowed (-free, -"free"); lines end in CR LF or LF. Blank lines are skipped, and a
// line that repeats an earlier one (the same text and form) is left out.
//   "free\r\n-[diy]\r\n\r\nfree\r\n" gives {free, Broad}, {diy, Exact}.
std::vector<NegativeKeyword> ReadNegativeList(std::string_view text);

// The negative in match syntax, as a result box shows it without its '-': free, "free", [free].
std::string NegativeInSyntax(const NegativeKeyword& negative);

// What a negative applies to: every keyword of the campaign, or those of one ad group (any
// other value, the caller's own numbering).
inline constexpr std::uint32_t kCampaignScope = 0;

// What one keyword meets among the negatives: the numbers Add gave them.
struct NegativeMatches {
    std::vector<std::uint32_t> blocking;
    std::vector<std::uint32_t> sameTextStricter;  // Microsoft's "possibly intentional"
    void Clear() noexcept {
        blocking.clear();
        sameTextStricter.clear();
    }

    // The check's working space, kept from keyword to keyword: the keyword compared, and its
    // words as (offset, length) with their hashes.
    std::string comparable;
    std::vector<std::uint64_t> wordSpans;
    std::vector<std::uint64_t> wordHashes;
};

class CNegativeIndex {
public:
    CNegativeIndex();
    ~CNegativeIndex();
    CNegativeIndex(const CNegativeIndex&) = delete;
    CNegativeIndex& operator=(const CNegativeIndex&) = delete;

    // Adds a negative and returns its number, counted from 0. A negative with no word (blank
    // once compared) blocks nothing.
    std::uint32_t Add(std::string_view keyword, MatchForm form, std::uint32_t scope);
    // Makes the index; Check may be called from then on.
    void Build();
    bool Empty() const noexcept;

    // Fills found with the negatives that apply to scope (campaign negatives apply to every
    // scope) and block keyword in form, and those of the same text in a stricter form.
    void Check(std::string_view keyword, MatchForm form, std::uint32_t scope,
               NegativeMatches& found) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// What a table's negatives block among its keywords (FindNegativeConflicts, table_export.h).
struct BlockingNegative {
    NegativeKeyword negative;  // as the table writes it
    std::string adGroup;       // empty for a campaign negative
    std::uint64_t keywords = 0;  // keyword rows it blocks, or meets in the same text
    std::string example;         // the first of them, in match syntax
};

struct NegativeConflicts {
    std::uint64_t keywords = 0;   // keyword rows checked
    std::uint64_t negatives = 0;  // negatives they were checked against
    std::uint64_t blocked = 0;    // keyword rows blocked by at least one negative
    std::vector<BlockingNegative> blocking;  // each negative that blocks, most keywords first
    // Microsoft Advertising only: keyword rows beside a stricter negative of the same text,
    // which its editor reports as possibly intentional; they are not blocked.
    std::uint64_t sameTextStricter = 0;
    std::vector<BlockingNegative> stricter;
    // By the number of the table's non-blank line: true for a keyword that is blocked.
    std::vector<bool> blockedLines;
};

// The conflicts in a few lines for a person, the first few negatives with their counts and an
// example each; empty when there are none. platform names the rule's platform; afterBlocked,
// if any, is a line of its own said of the blocked keywords, before the stricter ones.
//   "2 keywords are blocked by a negative keyword of their campaign or ad group:\n"
//   "  “free” (campaign negative) blocks 2, such as “free plumber quote”"
std::string DescribeConflicts(const NegativeConflicts& conflicts, std::string_view platform,
                              std::string_view afterBlocked = {}, std::size_t examples = 3);
