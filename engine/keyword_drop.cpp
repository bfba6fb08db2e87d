#include "keyword_drop.h"

#include <algorithm>
#include <stdexcept>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "line_list_tools.h"
#include "unique_line_writer.h"

namespace {

// The one keyword a line of a result reads back as, unless it begins with '-' (negative) or
// is enclosed in a pair of markers (the phrase or exact form of what is inside), or a line
// feed cuts it in two, as a result box reads it.
bool ReadsAsWritten(std::string_view keyword) noexcept {
    if (keyword.empty() || keyword.front() == '-') return false;
    if (keyword.size() >= 2 && ((keyword.front() == '"' && keyword.back() == '"') ||
                                (keyword.front() == '[' && keyword.back() == ']')))
        return false;
    return keyword.find('\n') == std::string_view::npos;
}

constexpr std::size_t kFirstHashSlots = 4096;

// False if hash is in the table already; otherwise it is put in.
bool InsertHash(std::vector<std::uint64_t>& slots, std::uint64_t hash) noexcept {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        if (slots[i] == hash) return false;
        if (slots[i] == 0) {
            slots[i] = hash;
            return true;
        }
    }
}

void GrowHashes(std::vector<std::uint64_t>& slots) {
    std::vector<std::uint64_t> grown(slots.size() * 2, 0);
    for (const std::uint64_t hash : slots)
        if (hash != 0) InsertHash(grown, hash);
    slots.swap(grown);
}

}  // namespace

bool KeywordsReadAsWritten(std::span<const Text> lists, const LineStyle& style) {
    // A line begins with its first keyword that is not blank and ends with its last one: the
    // joiner is a space or nothing, and making a line uniform changes no marker and no '-'.
    // Squeezing white space alone trims a line, and joined with nothing, bytes that are not
    // UTF-8 may become white space together with the next keyword's.
    const bool mayJoinBytes = style.squeezeSpaces && style.joiner == Joiner::None;
    bool quoteFirst = false, quoteLast = false, bracketFirst = false, bracketLast = false;
    Text uniform;
    for (const Text& list : lists) {
        const std::string_view text = TrimRight(list);
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find(kLineBreak, start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view keyword = KeywordOfLine(text.substr(start, end - start));
            start = end + kLineBreak.size();
            if (keyword.find('\n') != std::string_view::npos) return false;
            if (style.Normalises()) {
                if (mayJoinBytes && !MeasureKeyword(keyword).validUtf8) return false;
                NormaliseLine(keyword, style, uniform);
                keyword = Trim(uniform);
            }
            if (keyword.empty()) continue;
            if (keyword.front() == '-') return false;
            quoteFirst = quoteFirst || keyword.front() == '"';
            quoteLast = quoteLast || keyword.back() == '"';
            bracketFirst = bracketFirst || keyword.front() == '[';
            bracketLast = bracketLast || keyword.back() == ']';
        }
    }
    return !(quoteFirst && quoteLast) && !(bracketFirst && bracketLast);
}

CKeywordSelection::CKeywordSelection(const KeywordDrop& drop, MatchForms forms,
                                     std::uint64_t keywords)
    : m_platform(drop.platform), m_negative(drop.negative), m_forms(forms.Bits()),
      m_hashBudget(CUniqueLineWriter::WorkingBytes(keywords)) {
    if (keywords < m_fails.max_size()) m_fails.reserve(static_cast<std::size_t>(keywords));
}

std::uint64_t CKeywordSelection::WorkingBytes(std::uint64_t keywords) noexcept {
    return keywords / 8 + 64;
}


void CKeywordSelection::Begin(Pass pass) noexcept {
    m_pass = pass;
    if (pass != Pass::Judge) std::vector<std::uint64_t>().swap(m_failingHashes);
}

// The hashes are given up, and the failing lines then written with a table, rather than let
// the judging hold more than the table of a pass that writes every keyword: the memory the
// generation needs is then the same with a drop as without, but for its bits.
void CKeywordSelection::RememberFailing(std::string_view keyword) {
    if (!m_failingDistinct) return;
    if (m_failingHashes.empty()) m_failingHashes.assign(kFirstHashSlots, 0);
    if ((m_failing + 1) * 4 > m_failingHashes.size() * 3) {
        // The old table and the new one, twice its size, are held together as it grows.
        if (m_failingHashes.size() * 3 * sizeof(std::uint64_t) > m_hashBudget) {
            m_failingDistinct = false;
            std::vector<std::uint64_t>().swap(m_failingHashes);
            return;
        }
        GrowHashes(m_failingHashes);
    }
    // 0 marks an empty slot: a hash of 0 is taken as 1, which can only make two keywords look
    // alike, and so cost the table the lines are then written with, never a repeat.
    const std::uint64_t hash =
        std::max<std::uint64_t>(XXH3_64bits(keyword.data(), keyword.size()), 1);
    m_failingDistinct = InsertHash(m_failingHashes, hash);
    if (!m_failingDistinct) std::vector<std::uint64_t>().swap(m_failingHashes);
}

bool CKeywordSelection::Fails(std::string_view keyword) const {
    // The drop judges a keyword by its own lines alone, which it can only do where nothing
    // else reads back as it.
    if (!ReadsAsWritten(keyword))
        throw std::logic_error("a keyword of lists said to read back as written does not");
    const KeywordMeasure measure = MeasureKeyword(keyword);
    for (unsigned forms = m_forms; forms != 0; forms &= forms - 1) {
        const auto form = static_cast<MatchForm>(forms & (~forms + 1));
        if (CheckKeyword(m_platform, {keyword, form, m_negative}, measure) != 0) return true;
    }
    return false;
}

bool CKeywordSelection::Writes(std::uint64_t n, std::string_view keyword) {
    if (m_pass == Pass::Judge) {
        if (n == m_fails.size()) {
            const bool fails = Fails(keyword);
            if (fails) RememberFailing(keyword);
            m_fails.push_back(fails);
            m_failing += fails;
        }
        return false;
    }
    // Every pass makes the same keywords in the same order, so each was judged.
    if (n >= m_fails.size()) throw std::logic_error("a pass made a keyword the judging did not");
    return m_fails[static_cast<std::size_t>(n)] == (m_pass == Pass::Dropped);
}
