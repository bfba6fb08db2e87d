/*
 * Turns list sizes into the bounds a generation reserves by, picks its writing passes and reports
 * its progress. Byte sums saturate, so a request too large to count stays huge instead of wrapping
 * to a small one. Progress needs Start first, as it resets the counts and sets the scale Report
 * applies.
 */
#include "combination_writing.h"

#include <algorithm>
#include <limits>

#include "saturating.h"

// With no form selected the result is empty, so a loop over the modes writes nothing.
std::vector<WrapMode> ModesOf(MatchForms forms) {
    if (forms == MatchForms::All()) return {WRAP_ALL};
    std::vector<WrapMode> modes;
    if (forms.Broad()) modes.push_back(WRAP_BROAD);
    if (forms.Phrase()) modes.push_back(WRAP_PHRASE);
    if (forms.Exact()) modes.push_back(WRAP_EXACT);
    return modes;
}

// Wrapping only removes bytes, except for the two markers phrase and exact put around each
// line; each line also gets its line break.
std::uint64_t BytesBound(MatchForms forms, ListShape lines) noexcept {
    // With two-byte breaks, 3 lines of 30 bytes in all make 36 plain and 42 enclosed, so all three
    // forms need 120.
    const std::uint64_t perLine = kLineBreak.size();
    const std::uint64_t plain = SatAdd(lines.bytes, SatMul(lines.count, perLine));
    const std::uint64_t enclosed = SatAdd(plain, SatMul(lines.count, 2));
    std::uint64_t total = forms.Broad() ? plain : 0;
    if (forms.Phrase()) total = SatAdd(total, enclosed);
    if (forms.Exact()) total = SatAdd(total, enclosed);
    return total;
}

bool WrapsAsTyped(const CKeywordList& list) noexcept {
    const auto isMarker = [](char c) { return c == '"' || c == '[' || c == ']'; };
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const std::string_view keyword = list[i];
        // front() and back() are undefined on an empty view, so blank keywords are passed over
        // first.
        if (!keyword.empty() && (isMarker(keyword.front()) || isMarker(keyword.back())))
            return false;
    }
    return true;
}

// Adds 1/32 and 8 MiB: 320 MiB becomes 338 MiB.
std::uint64_t WithAllocatorSlack(std::uint64_t bytes) noexcept {
    return SatAdd(SatAdd(bytes, bytes / 32), std::uint64_t{8} << 20);
}

std::size_t ExpectedKeywords(std::uint64_t keywords) noexcept {
    // The cap lets the result be multiplied by up to 16 without overflowing size_t.
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(keywords, std::numeric_limits<std::size_t>::max() / 16));
}

void CProgressCounter::Start(std::uint64_t total, std::uint64_t work) {
    m_total = total;
    m_workTotal = work;
    m_work = 0;
    m_pending = 0;
    // Told 1,000 lines for 400 of work, the scale is 2.5 and 100 done reports as 250.
    m_scale = work == 0 ? 0 : static_cast<double>(total) / static_cast<double>(work);
}

void CProgressCounter::Report() {
    m_work = SatAdd(m_work, m_pending);
    m_pending = 0;
    if (!m_handler || m_total == 0) return;
    // Rounding must not leave the last report short of the total.
    const double scaled = static_cast<double>(m_work) * m_scale;
    // Comparing before the cast also keeps it defined: a double of 2^64 or more does not fit the
    // integer.
    const std::uint64_t done =
        m_work >= m_workTotal || scaled >= static_cast<double>(m_total)
            ? m_total
            : static_cast<std::uint64_t>(scaled);
    m_handler(done, m_total);
}
