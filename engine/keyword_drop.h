#pragma once
// Leaving out the keywords that fail a platform's check while a generation writes them, so
// that a result is never held with the lines it will lose.
//
// The drop is the one DropFailingKeywords makes on a finished result: a keyword fails when
// any of its lines fails, and then every line of it goes. Where each line of a result reads
// back as the combination it was written from (KeywordsReadAsWritten), a keyword's lines
// are that combination's forms, so a combination can be judged the moment it is made: it is
// left out in every form if it fails in any of the forms chosen.
//
// A result is then made in three passes over its combinations, each making the same keywords
// in the same order: the first judges each keyword once (CKeywordSelection remembers it, a
// bit a keyword), the second writes the lines of those that fail into a text of their own,
// which the drop's handler is told of and which is then let go, and the last writes the kept
// lines into the result. Only the last pass is the result's: its lines, their sources and
// each pattern's count. The judging comes first so that each writing pass holds a table for
// its own lines alone, and the lines that fail need none at all where the judging found no
// failing keyword made twice, as most lists make none: the pass that writes them then holds
// only them, never more than the result would without a drop.
//
//   KeywordDrop drop{.platform = Platform::Google,
//                    .dropped = [](WhichResult, std::string_view lines) { ... }};
//   // lists "shoes!\r\nboots", "red", broad: Results 2 is "boots red\r\nred boots\r\n";
//   // the handler hears "shoes! red\r\nred shoes!\r\n" for it first.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "keyword_rules.h"
#include "line_style.h"
#include "match_forms.h"
#include "text.h"

enum class WhichResult { Results1, Results2 };

struct KeywordDrop {
    Platform platform = Platform::Google;
    // The results will be written as negative keywords (ToNegativeLines), and are checked as
    // such.
    bool negative = false;
    // Told, for each result, every line left out of it, in the order they would have stood in
    // it, each ended by CR LF, before the kept lines are made; the text goes once it returns.
    std::function<void(WhichResult result, std::string_view lines)> dropped;
};

// True if every line that combinations of these list texts can make, in any form, reads back
// (ParseKeywordLine, and so the check and the drop) as the keyword it was written from, not
// negative: no keyword, made uniform as style makes lines, begins with '-', none holds a line
// feed, and no line can begin and end with a pair of markers (" and ", [ and ]). Judged from
// each keyword alone, so some lists are refused whose lines would all read back: one list of
// "sale and shoes" combined with another, whose lines never begin and end with quotes
// together. A list line ""red"" is the keyword "red", whose line alone reads back as red.
bool KeywordsReadAsWritten(std::span<const Text> lists, const LineStyle& style);

// Which keywords of one result the drop leaves out, judged once each in the order a pass
// makes them and then remembered, so that the forms written one after the other and the
// later passes ask nothing again.
class CKeywordSelection {
public:
    enum class Pass { Judge, Dropped, Kept };

    // forms: every form the result is written in, whichever the pass is writing; keywords:
    // the most one run can make.
    CKeywordSelection(const KeywordDrop& drop, MatchForms forms, std::uint64_t keywords);

    void Begin(Pass pass) noexcept;
    // Whether the current pass writes the n-th keyword a run over the combinations makes
    // (counted from 0 in each form). The judging pass writes none.
    bool Writes(std::uint64_t n, std::string_view keyword);

    // Of the keywords one run makes, how many fail and how many pass.
    std::uint64_t Failing() const noexcept { return m_failing; }
    std::uint64_t Passing() const noexcept { return m_fails.size() - m_failing; }
    // True, once judged, if no failing keyword was made twice: their lines cannot repeat.
    bool FailingAreDistinct() const noexcept { return m_failingDistinct; }

    // The memory a selection over so many keywords holds beside what the generation would
    // without a drop.
    static std::uint64_t WorkingBytes(std::uint64_t keywords) noexcept;

private:
    bool Fails(std::string_view keyword) const;
    void RememberFailing(std::string_view keyword);

    Platform m_platform;
    bool m_negative;
    unsigned m_forms;
    Pass m_pass = Pass::Judge;
    std::vector<bool> m_fails;
    std::uint64_t m_failing = 0;
    // While judging: the failing keywords' hashes, in an open-addressed table a power of two
    // long, at most 3/4 full (0: empty). Equal keywords hash alike, so a hash seen twice is the
    // only way a failing keyword can have been made twice.
    std::vector<std::uint64_t> m_failingHashes;
    bool m_failingDistinct = true;
    std::uint64_t m_hashBudget;  // the most the hashes may take, as the table grows
};
