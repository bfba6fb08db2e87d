#pragma once
// Which keyword of a list each keyword of a generated result was made with, found again by
// the keyword's text. A result box can be edited after Generate (lines removed by the check,
// moved, typed), so its lines no longer stand where the generation wrote them; looked up by
// text, a line keeps the ad group its keyword was made for wherever it now stands, and a line
// the generation never made is told apart from one made without a keyword of the list.
//
// Lines are matched by their keyword without match syntax, so every form of a keyword (and
// its negative) shares the group of the first combination that made it.
//
//   CKeywordCombiner combiner;
//   ResultSources sources;
//   combiner.Generate(l1, l2, l3, nullptr, &results2, MatchForm::Broad, 2, &sources);
//   CKeywordSources found(std::move(results2), sources.results2, combiner.List(2));
//   LineSources lines = found.Find(boxText);
//   // then AddResultLines(..., lines.sources, found.Groups())

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_list.h"
#include "text.h"

struct LineSources {
    // One per non-blank line: the index of its list keyword in Groups(), or
    // ResultSources::kNoSource for a line without one (made without the list, or not made).
    std::vector<std::uint32_t> sources;
    std::uint64_t withKeyword = 0;     // lines made with a keyword of the list
    std::uint64_t withoutKeyword = 0;  // lines made by combinations that leave the list out
    std::uint64_t notMade = 0;         // lines whose keyword the generation did not make
    std::string firstNotMade;          // the first of them, trimmed
};

class CKeywordSources {
public:
    // generated: a result as the engine wrote it; sources: an entry per non-blank line of it, as
    // ResultSources gives them; groups: the list the sources index.
    CKeywordSources(Text generated, std::span<const std::uint32_t> sources, CKeywordList groups);

    // The source of each non-blank line of lineText (LF or CR LF lines, as a box gives them).
    LineSources Find(std::string_view lineText) const;

    const CKeywordList& Groups() const noexcept { return m_groups; }

private:
    struct Entry {
        std::uint64_t hash;
        std::uint64_t offset;  // of the keyword in m_generated
        std::uint32_t length;
        std::uint32_t source;
    };
    std::string_view KeywordOf(const Entry& entry) const noexcept {
        return std::string_view(m_generated).substr(entry.offset, entry.length);
    }
    const Entry* Lookup(std::string_view keyword) const noexcept;

    Text m_generated;
    CKeywordList m_groups;
    std::vector<Entry> m_entries;  // by hash; of equal keywords only the first made
};
