#include "keyword_combiner.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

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

ListShape ShapeOf(const CKeywordList& list) { return {list.Size(), list.Bytes()}; }

// Combining every a with every b, in both orders, with one space between.
ListShape Combine(ListShape a, ListShape b) {
    const std::uint64_t count = SatMul(2, SatMul(a.count, b.count));
    const std::uint64_t bytes = SatMul(
        2, SatAdd(SatAdd(SatMul(b.count, a.bytes), SatMul(a.count, b.bytes)),
                  SatMul(a.count, b.count)));
    return {count, bytes};
}

// What the results can hold once their lines are trimmed and de-duplicated. Next to a list
// that is only the empty keyword, both orders of a pair trim back to the other list's
// keyword; the triples are still built from the untrimmed pairs ("a " and " a" with z give
// "a  z" and "z a"), unless list 3 too is only the empty keyword.
struct ResultShapes {
    ListShape results1, results2;
};

bool IsOnlyEmpty(ListShape list) noexcept { return list.count == 1 && list.bytes == 0; }

ResultShapes ResultShapesOf(ListShape list1, ListShape list2, ListShape list3) {
    const ListShape pairs = Combine(list1, list2);
    ResultShapes shapes{pairs, Combine(pairs, list3)};
    if (IsOnlyEmpty(list2)) shapes.results1 = list1;
    if (IsOnlyEmpty(list1)) shapes.results1 = list2;
    if (IsOnlyEmpty(list3)) shapes.results2 = shapes.results1;
    return shapes;
}

// Room for what the allocator rounds up: whole pages, huge ones where it uses them.
std::uint64_t WithAllocatorSlack(std::uint64_t bytes) {
    return SatAdd(SatAdd(bytes, bytes / 32), std::uint64_t{8} << 20);
}

// Wrapping only removes bytes, except for the two markers phrase and exact put around each
// line; each line also gets its line break.
std::uint64_t BytesBound(MatchForms forms, ListShape lines) noexcept {
    const std::uint64_t perLine = kLineBreak.size();
    const std::uint64_t plain = SatAdd(lines.bytes, SatMul(lines.count, perLine));
    const std::uint64_t enclosed = SatAdd(plain, SatMul(lines.count, 2));
    std::uint64_t total = forms.Broad() ? plain : 0;
    if (forms.Phrase()) total = SatAdd(total, enclosed);
    if (forms.Exact()) total = SatAdd(total, enclosed);
    return total;
}

// All three forms at once are written keyword by keyword, otherwise form by form.
std::vector<WrapMode> ModesOf(MatchForms forms) {
    if (forms == MatchForms::All()) return {WRAP_ALL};
    std::vector<WrapMode> modes;
    if (forms.Broad()) modes.push_back(WRAP_BROAD);
    if (forms.Phrase()) modes.push_back(WRAP_PHRASE);
    if (forms.Exact()) modes.push_back(WRAP_EXACT);
    return modes;
}

unsigned LinesPerKeyword(WrapMode mode) noexcept { return mode == WRAP_ALL ? 3 : 1; }

// Reserving the bound up front keeps a growing result from being copied, which would briefly
// need three times its size. The bound can far exceed what de-duplication leaves, and pages
// reserved but never written cost nothing, so a refused reservation is no error.
template <typename Container>
void TryReserve(Container& container, std::uint64_t elements) {
    if (elements > container.max_size()) return;
    try {
        container.reserve(static_cast<std::size_t>(elements));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

// The tag of a line made from source: the index of the recorded list's keyword in it.
template <typename Source>
std::uint32_t TagOf(const Source& source, int list) noexcept {
    const std::size_t index = list == 1 ? source.list1 : list == 2 ? source.list2 : source.list3;
    return index < ResultSources::kNoSource ? static_cast<std::uint32_t>(index)
                                            : ResultSources::kNoSource;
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

namespace {

void Concatenate(Text& line, std::string_view first, std::string_view second) {
    line.assign(first).append(1, ' ').append(second);
}

}  // namespace

template <typename Visit>
void CKeywordCombiner::ForEachPair(Visit&& visit) const {
    Text line;
    Source source;
    for (source.list1 = 0; source.list1 < m_list1.Size(); ++source.list1) {
        const std::string_view first = m_list1[source.list1];
        for (source.list2 = 0; source.list2 < m_list2.Size(); ++source.list2) {
            const std::string_view second = m_list2[source.list2];
            Concatenate(line, first, second);
            source.order = 0;
            visit(std::string_view(line), source);
            Concatenate(line, second, first);
            source.order = 1;
            visit(std::string_view(line), source);
        }
    }
}

template <typename Visit>
void CKeywordCombiner::ForEachTriple(Visit&& visit) const {
    Text line;
    ForEachPair([&](std::string_view pair, Source source) {
        const unsigned pairOrder = source.order;
        for (source.list3 = 0; source.list3 < m_list3.Size(); ++source.list3) {
            const std::string_view third = m_list3[source.list3];
            Concatenate(line, pair, third);
            source.order = pairOrder;
            visit(std::string_view(line), source);
            Concatenate(line, third, pair);
            source.order = pairOrder | 2;
            visit(std::string_view(line), source);
        }
    });
}

std::uint64_t CKeywordCombiner::Generate(Text list1, Text list2, Text list3, Text* results1,
                                         Text* results2, bool broad, bool phrase, bool exact) {
    return Generate(std::move(list1), std::move(list2), std::move(list3), results1, results2,
                    MatchForms::FromFlags(broad, phrase, exact), 0, nullptr);
}

const CKeywordList& CKeywordCombiner::List(int n) const {
    switch (n) {
    case 1: return m_list1;
    case 2: return m_list2;
    case 3: return m_list3;
    }
    throw std::invalid_argument("a keyword list is numbered 1, 2 or 3");
}

std::uint64_t CKeywordCombiner::Generate(Text list1, Text list2, Text list3, Text* results1,
                                         Text* results2, MatchForms matchForms, int sourceList,
                                         ResultSources* sources) {
    if (sources && (sourceList < 1 || sourceList > 3))
        throw std::invalid_argument("a keyword list is numbered 1, 2 or 3");
    const MatchForms forms = MatchForms::FromBits(matchForms.Bits());
    results1->clear();
    results2->clear();
    if (sources) {
        sources->results1.clear();
        sources->results2.clear();
    }
    m_list1.Assign(std::move(list1));
    m_list2.Assign(std::move(list2));
    m_list3.Assign(std::move(list3));
    // Each tag must tell a keyword of the list from kNoSource.
    if (sources && List(sourceList).Size() >= ResultSources::kNoSource)
        throw std::length_error("too many keywords in one list to name groups after them");
    const Recording pairTags{sources ? &sources->results1 : nullptr, sourceList};
    const Recording tripleTags{sources ? &sources->results2 : nullptr, sourceList};

    const ListShape pairs = Combine(ShapeOf(m_list1), ShapeOf(m_list2));
    const ListShape triples = Combine(pairs, ShapeOf(m_list3));
    const ResultShapes results =
        ResultShapesOf(ShapeOf(m_list1), ShapeOf(m_list2), ShapeOf(m_list3));
    const std::uint64_t linesTold = SatMul(2, SatMul(m_list1.Lines(), m_list2.Lines()));
    StartProgress(
        SatMul(SatAdd(linesTold, SatMul(2, SatMul(linesTold, m_list3.Lines()))), forms.Count()),
        SatMul(SatAdd(pairs.count, triples.count), forms.Count()));

    // Combined with an empty list 3, a pair gives two lines that trim back to the pair
    // itself, so Results 2 would be Results 1 line for line.
    const bool triplesArePairs = m_list3.IsOnlyEmpty();
    TryReserve(*results1, BytesBound(forms, results.results1));
    if (!triplesArePairs) TryReserve(*results2, BytesBound(forms, results.results2));
    if (sources) {
        TryReserve(sources->results1, SatMul(results.results1.count, forms.Count()));
        if (!triplesArePairs)
            TryReserve(sources->results2, SatMul(results.results2.count, forms.Count()));
    }

    std::uint64_t count = 0;
    for (const WrapMode mode : ModesOf(forms)) {
        // The writers' tables are sized for the distinct lines the lists can give at most.
        const std::uint64_t written =
            WriteCombinations(Combinations::Pairs, mode, results.results1.count, *results1,
                              pairTags);
        if (triplesArePairs) {
            count += written;
            Advance(SatMul(triples.count, LinesPerKeyword(mode)));
        } else {
            count += WriteCombinations(Combinations::Triples, mode, results.results2.count,
                                       *results2, tripleTags);
        }
    }
    if (triplesArePairs) {
        *results2 = *results1;
        // Each line of Results 2 is then a pair next to list 3's only keyword, the empty one.
        if (sources && sourceList == 3)
            sources->results2.assign(sources->results1.size(), 0);
        else if (sources)
            sources->results2 = sources->results1;
    }
    ReportProgress();
    return count;
}

std::uint64_t CKeywordCombiner::WriteCombinations(Combinations which, WrapMode mode,
                                                  std::uint64_t distinct, Text& out,
                                                  Recording recording) {
    CUniqueLineWriter writer(out, ExpectedKeywords(distinct));
    writer.RecordTags(recording.tags);
    const unsigned perLine = LinesPerKeyword(mode);
    const auto write = [&](std::string_view line, const Source& source) {
        if (recording.tags) writer.SetTag(TagOf(source, recording.list));
        m_tools.WrapLine(line, mode, writer);
        Advance(perLine);
    };
    if (which == Combinations::Pairs)
        ForEachPair(write);
    else
        ForEachTriple(write);
    writer.Finish();
    ReportProgress();
    return writer.Count();
}

void CKeywordCombiner::StartProgress(std::uint64_t total, std::uint64_t work) {
    m_progressTotal = total;
    m_progressWorkTotal = work;
    m_progressWork = 0;
    m_progressPending = 0;
    m_progressScale = work == 0 ? 0 : static_cast<double>(total) / static_cast<double>(work);
}

void CKeywordCombiner::ReportProgress() {
    m_progressWork = SatAdd(m_progressWork, m_progressPending);
    m_progressPending = 0;
    if (!m_progress || m_progressTotal == 0) return;
    // Rounding must not leave the last report short of the total.
    const double scaled = static_cast<double>(m_progressWork) * m_progressScale;
    const std::uint64_t done =
        m_progressWork >= m_progressWorkTotal || scaled >= static_cast<double>(m_progressTotal)
            ? m_progressTotal
            : static_cast<std::uint64_t>(scaled);
    m_progress(done, m_progressTotal);
}

GenerationEstimate CKeywordCombiner::Estimate(std::string_view list1, std::string_view list2,
                                              std::string_view list3, bool broad, bool phrase,
                                              bool exact) const {
    return Estimate(list1, list2, list3, MatchForms::FromFlags(broad, phrase, exact));
}

GenerationEstimate CKeywordCombiner::Estimate(std::string_view list1, std::string_view list2,
                                              std::string_view list3, MatchForms forms) const {
    forms = MatchForms::FromBits(forms.Bits());
    const ListShape shapes[3] = {ShapeOf(list1), ShapeOf(list2), ShapeOf(list3)};
    const ListShape pairs = Combine(shapes[0], shapes[1]);
    const ListShape triples = Combine(pairs, shapes[2]);
    GenerationEstimate estimate;
    estimate.pairs = pairs.count;
    estimate.triples = triples.count;
    estimate.forms = forms.Count();
    estimate.lines = SatMul(SatAdd(pairs.count, triples.count), forms.Count());
    const ResultShapes results = ResultShapesOf(shapes[0], shapes[1], shapes[2]);
    estimate.bytes =
        SatAdd(BytesBound(forms, results.results1), BytesBound(forms, results.results2));

    // The lists are held to the end; the sets that drop their repeats are gone before the
    // results start, and only one de-duplication table is alive at a time.
    std::uint64_t lists = 0;
    std::uint64_t reading = 0;
    for (const std::string_view text : {list1, list2, list3}) lists = SatAdd(lists, text.size());
    for (const ListShape& shape : shapes) {
        lists = SatAdd(lists, CKeywordList::HeldBytes(shape.count, shape.bytes));
        reading = std::max(reading, CKeywordList::ReadingBytes(shape.count));
    }
    const std::uint64_t writing =
        SatAdd(estimate.bytes, CUniqueLineWriter::WorkingBytes(
                                   std::max(results.results1.count, results.results2.count)));
    estimate.peakMemory = WithAllocatorSlack(SatAdd(lists, std::max(reading, writing)));
    return estimate;
}
