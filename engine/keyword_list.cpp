#include "keyword_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "line_list_tools.h"
#include "saturating.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

constexpr std::size_t kMinSlots = 16;

// The keywords kept so far, as an open-addressing set of their indices. It holds no text of its
// own and grows with the distinct keywords, not the lines, so a list of repeats costs next to
// nothing. A slot is index + 1 (0 is free) in the bits that the most keywords the text can
// hold need, and a piece of the keyword's hash in the bits above, so that most probes are
// settled without reading the keyword.
class CKeptKeywords {
public:
    CKeptKeywords(const CKeywordList& list, std::uint64_t maxKeywords)
        : m_list(list),
          m_indexBits(static_cast<int>(std::min<std::uint64_t>(std::bit_width(maxKeywords + 1), 32))),
          m_slots(kMinSlots) {}

    // Adds the keyword that will be kept as index next unless an equal one is kept already;
    // true if it was added.
    bool Insert(std::string_view keyword, std::size_t next) {
        if ((m_used + 1) * 2 > m_slots.size()) Grow();
        const std::uint64_t hash = XXH3_64bits(keyword.data(), keyword.size());
        const std::uint64_t tag = TagOf(hash);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
            const std::uint32_t entry = m_slots[i];
            if (entry == 0) {
                if (next + 1 >= (std::uint64_t{1} << m_indexBits))
                    throw std::length_error("too many distinct keywords in one list");
                m_slots[i] = static_cast<std::uint32_t>(tag << m_indexBits | (next + 1));
                ++m_used;
                return true;
            }
            if (std::uint64_t{entry} >> m_indexBits == tag && m_list[IndexOf(entry)] == keyword)
                return false;
        }
    }

private:
    std::uint64_t TagOf(std::uint64_t hash) const noexcept {
        return m_indexBits == 32 ? 0 : hash >> (32 + m_indexBits);
    }
    std::size_t IndexOf(std::uint32_t entry) const noexcept {
        return static_cast<std::size_t>((entry & ((std::uint64_t{1} << m_indexBits) - 1)) - 1);
    }

    void Grow() {
        std::vector<std::uint32_t> old(m_slots.size() * 2);
        old.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const std::uint32_t entry : old) {
            if (entry == 0) continue;
            const std::string_view keyword = m_list[IndexOf(entry)];
            std::size_t i =
                static_cast<std::size_t>(XXH3_64bits(keyword.data(), keyword.size())) & mask;
            while (m_slots[i] != 0) i = (i + 1) & mask;
            m_slots[i] = entry;
        }
    }

    const CKeywordList& m_list;
    int m_indexBits;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_used = 0;
};

}  // namespace

void CKeywordList::Clear() {
    m_text.clear();
    m_narrow.assign(1, 0);
    m_wide.clear();
    m_lines = 0;
}

void CKeywordList::AddStart(std::uint64_t start) {
    if (m_wide.empty())
        m_narrow.push_back(static_cast<std::uint32_t>(start));
    else
        m_wide.push_back(start);
}

void CKeywordList::Assign(Text listText, ListReading reading) {
    Clear();
    m_text = std::move(listText);
    // Only the right end is trimmed: a leading empty line is an empty keyword the user typed.
    m_text.resize(TrimRight(m_text).size());
    if (m_text.size() + kLineBreak.size() > std::numeric_limits<std::uint32_t>::max()) {
        m_narrow.clear();
        m_wide.assign(1, 0);
    }

    // Kept keywords are moved to the front of the text as they are found. They never
    // overtake what is still to be read, so the text is compacted in place.
    // Every keyword but the last is followed by a line break, so the text holds at most this
    // many.
    CKeptKeywords kept(*this, m_text.size() / kLineBreak.size() + 1);
    // Room for a start per line, so the starts are never copied into a buffer twice their
    // size; pages of it that repeats leave unused are never touched and cost nothing.
    const std::size_t most = CountLineBreaks(m_text) + 2;
    if (m_wide.empty())
        m_narrow.reserve(most);
    else
        m_wide.reserve(most);
    char* const data = m_text.data();
    const std::string_view text(m_text);
    std::size_t read = 0;
    std::size_t write = 0;
    for (bool last = false; !last;) {
        std::size_t end = text.find(kLineBreak, read);
        last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view keyword = text.substr(read, end - read);
        read = end + kLineBreak.size();
        if (reading != ListReading::AsTyped) keyword = KeywordOfLine(keyword);
        if (keyword.empty() && reading == ListReading::SkipBlanks) continue;
        ++m_lines;
        if (kept.Insert(keyword, Size())) {
            std::memmove(data + write, keyword.data(), keyword.size());
            write += keyword.size();
            // After the last keyword there may be no room; its line break is only implied.
            if (!last) std::memcpy(data + write, kLineBreak.data(), kLineBreak.size());
            write += kLineBreak.size();
            AddStart(write);
        }
    }
    m_text.resize(Size() == 0 ? 0 : write - kLineBreak.size());
}

std::uint64_t CKeywordList::HeldBytes(std::uint64_t lines, std::uint64_t bytes) noexcept {
    const bool wide =
        SatAdd(bytes, kLineBreak.size()) > std::numeric_limits<std::uint32_t>::max();
    return SatMul(SatAdd(lines, 1), wide ? sizeof(std::uint64_t) : sizeof(std::uint32_t));
}

std::uint64_t CKeywordList::ReadingBytes(std::uint64_t lines) noexcept {
    // At most four slots a keyword, and while the set grows the old half as many.
    const std::uint64_t slots = std::max<std::uint64_t>(SatMul(4, lines), kMinSlots);
    return SatMul(SatAdd(slots, slots / 2), sizeof(std::uint32_t));
}
