#include "keyword_combiner.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_set>

#include "saturating.h"
#include "unique_line_writer.h"

namespace {

// The line count and the bytes of a keyword list, as Generate will cut it.
struct ListShape {
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
};

ListShape ShapeOf(std::string_view listText) {
    const std::string_view text = TrimRight(listText);
    const std::uint64_t breaks = CountLineBreaks(text);
    return {breaks + 1, text.size() - breaks * kLineBreak.size()};
}

ListShape ShapeOf(const StringList& list) {
    ListShape shape{list.size(), 0};
    for (const Text& element : list) shape.bytes += element.size();
    return shape;
}

// Keywords that are the same once trimmed give the same lines, so only distinct ones count
// when sizing the de-duplication table.
std::uint64_t DistinctKeywords(const StringList& list) {
    std::unordered_set<std::string_view> seen;
    for (const Text& element : list) seen.insert(Trim(element));
    return seen.size();
}

// Combining every a with every b, in both orders, with one space between.
ListShape Combine(ListShape a, ListShape b) {
    const std::uint64_t count = SatMul(2, SatMul(a.count, b.count));
    const std::uint64_t bytes = SatMul(
        2, SatAdd(SatAdd(SatMul(b.count, a.bytes), SatMul(a.count, b.bytes)),
                  SatMul(a.count, b.count)));
    return {count, bytes};
}

struct Forms {
    bool broad, phrase, exact;

    unsigned Count() const noexcept { return unsigned{broad} + phrase + exact; }

    // Wrapping only removes bytes, except for the two markers phrase and exact put around
    // each line; each line also gets its line break.
    std::uint64_t BytesBound(ListShape lines) const noexcept {
        const std::uint64_t perLine = kLineBreak.size();
        const std::uint64_t plain = SatAdd(lines.bytes, SatMul(lines.count, perLine));
        const std::uint64_t enclosed = SatAdd(plain, SatMul(lines.count, 2));
        std::uint64_t total = broad ? plain : 0;
        if (phrase) total = SatAdd(total, enclosed);
        if (exact) total = SatAdd(total, enclosed);
        return total;
    }

    // All three forms at once are written keyword by keyword, otherwise form by form.
    std::vector<WrapMode> Modes() const {
        if (broad && phrase && exact) return {WRAP_ALL};
        std::vector<WrapMode> modes;
        if (broad) modes.push_back(WRAP_BROAD);
        if (phrase) modes.push_back(WRAP_PHRASE);
        if (exact) modes.push_back(WRAP_EXACT);
        return modes;
    }
};

unsigned LinesPerKeyword(WrapMode mode) noexcept { return mode == WRAP_ALL ? 3 : 1; }

// Reserving the bound up front keeps a growing result from being copied, which would briefly
// need three times its size. The bound can far exceed what de-duplication leaves, and pages
// reserved but never written cost nothing, so a refused reservation is no error.
void TryReserve(Text& text, std::uint64_t bytes) {
    if (bytes > text.max_size()) return;
    try {
        text.reserve(static_cast<std::size_t>(bytes));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

std::size_t ExpectedKeywords(std::uint64_t keywords) {
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(keywords, std::numeric_limits<std::size_t>::max() / 16));
}

}  // namespace

std::size_t CKeywordCombiner::AddPair(Text first, Text second, StringList* out) const {
    Text forward;
    forward.reserve(first.size() + 1 + second.size());
    forward.append(first).append(1, ' ').append(second);
    second.append(1, ' ').append(first);
    out->push_back(std::move(forward));
    out->push_back(std::move(second));
    return out->size();
}

void CKeywordCombiner::ReadList(const Text& listText, StringList& into) const {
    // Only the right end is trimmed: a leading empty line is an empty keyword the user typed.
    const Text text = Text(TrimRight(listText)) + Text(kLineBreak);
    m_tools.Split(into, text, kLineBreak);
}

std::uint64_t CKeywordCombiner::Generate(Text list1, Text list2, Text list3, Text* results1,
                                         Text* results2, bool broad, bool phrase, bool exact) {
    const Forms forms{broad, phrase, exact};
    m_list1.clear();
    m_list2.clear();
    m_list3.clear();
    m_pairs.clear();
    results1->clear();
    results2->clear();

    ReadList(list1, m_list1);
    ReadList(list2, m_list2);
    ReadList(list3, m_list3);
    for (const Text& first : m_list1)
        for (const Text& second : m_list2) AddPair(first, second, &m_pairs);

    const ListShape pairs = ShapeOf(m_pairs);
    const ListShape triples = Combine(pairs, ShapeOf(m_list3));
    m_progressDone = 0;
    m_progressTotal = SatMul(SatAdd(pairs.count, triples.count), forms.Count());
    TryReserve(*results1, forms.BytesBound(pairs));
    TryReserve(*results2, forms.BytesBound(triples));

    // Sizing the de-duplication tables for the distinct keywords saves rehashing without
    // letting a list of repeats reserve room for lines that can never be new.
    const std::uint64_t distinctPairs = std::min(
        pairs.count, SatMul(2, SatMul(DistinctKeywords(m_list1), DistinctKeywords(m_list2))));
    const std::uint64_t distinctTriples = std::min(
        triples.count, SatMul(2, SatMul(distinctPairs, DistinctKeywords(m_list3))));

    std::uint64_t count = 0;
    for (const WrapMode mode : forms.Modes()) {
        WritePairs(mode, distinctPairs, *results1);
        count += WriteTriples(mode, distinctTriples, *results2);
    }
    return count;
}

void CKeywordCombiner::WritePairs(WrapMode mode, std::uint64_t distinctPairs, Text& out) {
    CUniqueLineWriter writer(out, ExpectedKeywords(distinctPairs));
    for (const Text& pair : m_pairs) m_tools.WrapLine(pair, mode, writer);
    writer.Finish();
    ReportProgress(m_pairs.size() * LinesPerKeyword(mode));
}

std::uint64_t CKeywordCombiner::WriteTriples(WrapMode mode, std::uint64_t distinctTriples,
                                             Text& out) {
    CUniqueLineWriter writer(out, ExpectedKeywords(distinctTriples));
    // The triples are never held: each is built in one reused buffer and written at once.
    Text line;
    const std::uint64_t perPair = 2 * m_list3.size() * LinesPerKeyword(mode);
    for (const Text& pair : m_pairs) {
        for (const Text& third : m_list3) {
            line.assign(pair).append(1, ' ').append(third);
            m_tools.WrapLine(line, mode, writer);
            line.assign(third).append(1, ' ').append(pair);
            m_tools.WrapLine(line, mode, writer);
        }
        ReportProgress(perPair);
    }
    writer.Finish();
    return writer.Count();
}

void CKeywordCombiner::ReportProgress(std::uint64_t written) {
    m_progressDone += written;
    if (m_progress) m_progress(m_progressDone, m_progressTotal);
}

GenerationEstimate CKeywordCombiner::Estimate(std::string_view list1, std::string_view list2,
                                              std::string_view list3, bool broad, bool phrase,
                                              bool exact) const {
    const Forms forms{broad, phrase, exact};
    const ListShape pairs = Combine(ShapeOf(list1), ShapeOf(list2));
    const ListShape triples = Combine(pairs, ShapeOf(list3));
    GenerationEstimate estimate;
    estimate.pairs = pairs.count;
    estimate.triples = triples.count;
    estimate.forms = forms.Count();
    estimate.lines = SatMul(SatAdd(pairs.count, triples.count), forms.Count());
    estimate.bytes = SatAdd(forms.BytesBound(pairs), forms.BytesBound(triples));
    return estimate;
}
