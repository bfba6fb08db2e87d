#include "keyword_sources.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "keyword_combiner.h"
#include "match_forms.h"

namespace {

std::uint64_t HashOf(std::string_view keyword) noexcept {
    return XXH3_64bits(keyword.data(), keyword.size());
}

}  // namespace

CKeywordSources::CKeywordSources(Text generated, std::span<const std::uint32_t> sources,
                                 CKeywordList groups)
    : m_generated(std::move(generated)), m_groups(std::move(groups)) {
    std::size_t lineNumber = 0;
    const char* const start = m_generated.data();
    ForEachBoxLine(m_generated, [&](std::string_view line) {
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        if (!parsed) return;
        const std::uint32_t source =
            lineNumber < sources.size() ? sources[lineNumber] : ResultSources::kNoSource;
        ++lineNumber;
        if (parsed->keyword.size() > std::numeric_limits<std::uint32_t>::max()) return;
        m_entries.push_back({HashOf(parsed->keyword),
                             static_cast<std::uint64_t>(parsed->keyword.data() - start),
                             static_cast<std::uint32_t>(parsed->keyword.size()), source});
    });
    // Stable, so that of a keyword made more than once (in other forms, or by a later
    // combination) the first made stays.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    // Within a run of one hash, which is nearly always one keyword, each keyword is kept once;
    // two keywords that share a hash are both kept, told apart by their text.
    std::size_t kept = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (kept == 0 || m_entries[kept - 1].hash != m_entries[i].hash) runStart = kept;
        const std::string_view keyword = KeywordOf(m_entries[i]);
        const bool seen = std::any_of(m_entries.begin() + static_cast<std::ptrdiff_t>(runStart),
                                      m_entries.begin() + static_cast<std::ptrdiff_t>(kept),
                                      [&](const Entry& e) { return KeywordOf(e) == keyword; });
        if (!seen) m_entries[kept++] = m_entries[i];
    }
    m_entries.resize(kept);
    m_entries.shrink_to_fit();
}

const CKeywordSources::Entry* CKeywordSources::Lookup(std::string_view keyword) const noexcept {
    const std::uint64_t hash = HashOf(keyword);
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), hash,
                               [](const Entry& e, std::uint64_t h) { return e.hash < h; });
    for (; it != m_entries.end() && it->hash == hash; ++it)
        if (KeywordOf(*it) == keyword) return &*it;
    return nullptr;
}

LineSources CKeywordSources::Find(std::string_view lineText) const {
    LineSources found;
    ForEachBoxLine(lineText, [&](std::string_view line) {
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        if (!parsed) return;
        const Entry* entry = Lookup(parsed->keyword);
        if (!entry) {
            if (found.notMade++ == 0) found.firstNotMade = Trim(line);
            found.sources.push_back(ResultSources::kNoSource);
            return;
        }
        found.sources.push_back(entry->source);
        if (entry->source < m_groups.Size() && !Trim(m_groups[entry->source]).empty())
            ++found.withKeyword;
        else
            ++found.withoutKeyword;
    });
    return found;
}
