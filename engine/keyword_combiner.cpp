#include "keyword_combiner.h"

#include <algorithm>
#include <stdexcept>

#include "saturating.h"
#include "unique_line_writer.h"

namespace {

// The line count and the bytes of a keyword list, as Generate will cut it: an upper bound,
// as trimming and repeats can only take keywords and bytes away. Lowercasing can add a few.
ListShape ShapeOf(std::string_view listText, const LineStyle& style) {
    const std::string_view text = TrimRight(listText);
    const std::uint64_t breaks = CountLineBreaks(text);
    const std::uint64_t growth = style.lowercase ? LowercaseGrowthBound(text) : 0;
    return {breaks + 1, SatAdd(text.size() - breaks * kLineBreak.size(), growth)};
}

ListShape ShapeOf(const CKeywordList& list) { return {list.Size(), list.Bytes()}; }

// Combining every a with every b, in both orders, with the joiner between.
ListShape Combine(ListShape a, ListShape b, Joiner joiner) {
    const std::uint64_t count = SatMul(2, SatMul(a.count, b.count));
    const std::uint64_t bytes =
        SatMul(2, SatAdd(SatAdd(SatMul(b.count, a.bytes), SatMul(a.count, b.bytes)),
                         SatMul(SatMul(a.count, b.count), JoinerText(joiner).size())));
    return {count, bytes};
}

// What the results can hold once their lines are de-duplicated. Next to a list that is only
// the empty keyword, both orders of a pair are the other list's keyword.
struct ResultShapes {
    ListShape results1, results2;
};

bool IsOnlyEmpty(ListShape list) noexcept { return list.count == 1 && list.bytes == 0; }

ResultShapes ResultShapesOf(ListShape list1, ListShape list2, ListShape list3, Joiner joiner) {
    const ListShape pairs = Combine(list1, list2, joiner);
    ResultShapes shapes{pairs, Combine(pairs, list3, joiner)};
    if (IsOnlyEmpty(list2)) shapes.results1 = list1;
    if (IsOnlyEmpty(list1)) shapes.results1 = list2;
    if (IsOnlyEmpty(list3)) shapes.results2 = shapes.results1;
    return shapes;
}

// The source of a line made from these keywords: the index of the recorded list's keyword.
template <typename Source>
std::uint32_t SourceOf(const Source& source, int list) noexcept {
    const std::size_t index = list == 1 ? source.list1 : list == 2 ? source.list2 : source.list3;
    return index < ResultSources::kNoSource ? static_cast<std::uint32_t>(index)
                                            : ResultSources::kNoSource;
}

// A blank keyword is an optional slot: it joins as nothing, with no joiner either.
void Concatenate(Text& line, std::string_view first, std::string_view second, Joiner joiner) {
    line.assign(first);
    AppendKeyword(line, second, joiner);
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

template <typename Visit>
std::uint64_t CKeywordCombiner::ForEachPair(Visit&& visit) const {
    const Joiner joiner = m_options.style.joiner;
    Text line;
    Source source;
    std::uint64_t repeats = 0;
    for (source.list1 = 0; source.list1 < m_list1.Size(); ++source.list1) {
        const std::string_view first = m_list1[source.list1];
        for (source.list2 = 0; source.list2 < m_list2.Size(); ++source.list2) {
            const std::string_view second = m_list2[source.list2];
            Concatenate(line, first, second, joiner);
            source.order = 0;
            visit(std::string_view(line), source);
            if (first.empty() || second.empty()) {
                ++repeats;
                continue;
            }
            Concatenate(line, second, first, joiner);
            source.order = 1;
            visit(std::string_view(line), source);
        }
    }
    return repeats;
}

template <typename Visit>
std::uint64_t CKeywordCombiner::ForEachTriple(Visit&& visit) const {
    const Joiner joiner = m_options.style.joiner;
    Text line;
    const std::uint64_t repeatedPairs = ForEachPair([&](std::string_view pair, Source source) {
        const unsigned pairOrder = source.order;
        for (source.list3 = 0; source.list3 < m_list3.Size(); ++source.list3) {
            const std::string_view third = m_list3[source.list3];
            Concatenate(line, pair, third, joiner);
            source.order = pairOrder;
            visit(std::string_view(line), source);
            Concatenate(line, third, pair, joiner);
            source.order = pairOrder | 2;
            visit(std::string_view(line), source);
        }
    });
    return SatMul(repeatedPairs, SatMul(2, m_list3.Size()));
}

bool CKeywordCombiner::PairsAreDistinct() const noexcept {
    // Next to a list that is only the empty keyword each pair is the other list's keyword,
    // and those are distinct; normalising could make two of them one.
    if (m_options.style.Normalises()) return false;
    if (m_list2.IsOnlyEmpty()) return WrapsAsTyped(m_list1);
    if (m_list1.IsOnlyEmpty()) return WrapsAsTyped(m_list2);
    return false;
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

CKeywordList CKeywordCombiner::TakeList(int n) {
    if (n < 1 || n > 3) throw std::invalid_argument("a keyword list is numbered 1, 2 or 3");
    CKeywordList* const lists[] = {&m_list1, &m_list2, &m_list3};
    CKeywordList taken = std::move(*lists[n - 1]);
    lists[n - 1]->Clear();
    return taken;
}

std::uint64_t CKeywordCombiner::Generate(Text list1, Text list2, Text list3, Text* results1,
                                         Text* results2, MatchForms matchForms, int adGroupList,
                                         ResultSources* sources) {
    if (sources && (adGroupList < 1 || adGroupList > 3))
        throw std::invalid_argument("a keyword list is numbered 1, 2 or 3");
    const MatchForms forms = MatchForms::FromBits(matchForms.Bits());
    if (results1) results1->clear();
    results2->clear();
    if (sources) {
        sources->results1.clear();
        sources->results2.clear();
    }
    const bool withResults1 = m_options.results1 && results1 != nullptr;
    m_list1.Assign(std::move(list1), ListReading::Trimmed);
    m_list2.Assign(std::move(list2), ListReading::Trimmed);
    m_list3.Assign(std::move(list3), ListReading::Trimmed);
    // Each source must tell a keyword of the list from kNoSource.
    if (sources && List(adGroupList).Size() >= ResultSources::kNoSource)
        throw std::length_error("too many keywords in one list to name groups after them");

    const Joiner joiner = m_options.style.joiner;
    const ListShape pairs = Combine(ShapeOf(m_list1), ShapeOf(m_list2), joiner);
    const ListShape triples = Combine(pairs, ShapeOf(m_list3), joiner);
    const ResultShapes results =
        ResultShapesOf(ShapeOf(m_list1), ShapeOf(m_list2), ShapeOf(m_list3), joiner);
    const std::uint64_t linesTold = SatMul(2, SatMul(m_list1.Lines(), m_list2.Lines()));
    const KeywordDrop* const drop = m_options.drop ? &*m_options.drop : nullptr;
    const unsigned passes = PassesOf(drop);
    m_progress.Start(
        SatMul(SatAdd(linesTold, SatMul(2, SatMul(linesTold, m_list3.Lines()))), forms.Count()),
        SatMul(SatMul(SatAdd(pairs.count, triples.count), forms.Count()), passes));

    // Combined with an empty list 3, a pair gives two lines that are the pair itself, so
    // Results 2 is the pairs line for line: written once, and copied if Results 1 is wanted.
    const bool triplesArePairs = m_list3.IsOnlyEmpty();
    Text& pairsOut = withResults1 ? *results1 : *results2;
    std::vector<std::uint32_t>* const pairSources =
        sources ? (withResults1 ? &sources->results1 : &sources->results2) : nullptr;
    const bool writePairs = withResults1 || triplesArePairs;
    if (writePairs) TryReserve(pairsOut, BytesBound(forms, results.results1));
    if (!triplesArePairs) TryReserve(*results2, BytesBound(forms, results.results2));
    if (sources) {
        if (writePairs) TryReserve(*pairSources, SatMul(results.results1.count, forms.Count()));
        if (!triplesArePairs)
            TryReserve(sources->results2, SatMul(results.results2.count, forms.Count()));
    }

    // Each result has one writer for all its forms, so a line comes out once whatever forms
    // make it (a list's ""red"" is the broad line "red", which phrase writes for red too).
    // The writers' tables are sized for the distinct lines the lists can give at most.
    const std::vector<WrapMode> modes = ModesOf(forms);
    const auto skip = [&](std::uint64_t combinations) {
        for (const WrapMode mode : modes)
            m_progress.Advance(SatMul(SatMul(combinations, LinesPerKeyword(mode)), passes));
    };
    const auto write = [&](Combinations which, std::uint64_t combinations, ListShape shape,
                           const std::vector<WhichResult>& told, Text& out, Recording recording) {
        return WriteResult(drop, forms, told, shape.count, BytesBound(forms, shape),
                           SatMul(combinations, forms.Count()), m_progress, out,
                           [&](const ResultPass& pass) {
                               return WriteCombinations(which, modes, pass, recording);
                           });
    };
    std::uint64_t count = 0;
    if (writePairs) {
        // Where list 3 is empty the pairs are Results 2 as well: the drop hears of both.
        std::vector<WhichResult> told;
        if (withResults1) told.push_back(WhichResult::Results1);
        if (triplesArePairs) told.push_back(WhichResult::Results2);
        count = write(Combinations::Pairs, pairs.count, results.results1, told, pairsOut,
                      {pairSources, adGroupList});
    } else {
        skip(pairs.count);
    }
    if (triplesArePairs)
        skip(triples.count);
    else
        count = write(Combinations::Triples, triples.count, results.results2,
                      {WhichResult::Results2}, *results2,
                      {sources ? &sources->results2 : nullptr, adGroupList});
    if (triplesArePairs && withResults1) {
        *results2 = *results1;
        if (sources) sources->results2 = sources->results1;
    }
    // Each line of Results 2 is then a pair next to list 3's only keyword, the empty one.
    if (triplesArePairs && sources && adGroupList == 3)
        sources->results2.assign(sources->results2.size(), 0);
    m_progress.Report();
    return count;
}

std::uint64_t CKeywordCombiner::WriteCombinations(Combinations which,
                                                  const std::vector<WrapMode>& modes,
                                                  const ResultPass& pass, Recording recording) {
    const bool pairs = which == Combinations::Pairs;
    CUniqueLineWriter writer(pass.out, ExpectedKeywords(pass.distinct),
                             pass.linesDistinct || (pairs && PairsAreDistinct())
                                 ? LineRepeats::Impossible
                                 : LineRepeats::Possible);
    if (!pass.own) recording.sources = nullptr;
    writer.RecordSources(recording.sources);
    for (const WrapMode mode : modes) {
        CLineSink sink(writer, m_options.style, mode, pass.selection);
        const unsigned perLine = LinesPerKeyword(mode);
        const auto write = [&](std::string_view line, const Source& source) {
            if (recording.sources) writer.SetSource(SourceOf(source, recording.list));
            sink.Write(line);
            m_progress.Advance(perLine);
        };
        const std::uint64_t repeats = pairs ? ForEachPair(write) : ForEachTriple(write);
        m_progress.Advance(SatMul(repeats, perLine));
    }
    writer.Finish();
    m_progress.Report();
    return writer.Count();
}

GenerationEstimate CKeywordCombiner::Estimate(std::string_view list1, std::string_view list2,
                                              std::string_view list3, bool broad, bool phrase,
                                              bool exact) const {
    return Estimate(list1, list2, list3, MatchForms::FromFlags(broad, phrase, exact));
}

GenerationEstimate CKeywordCombiner::Estimate(std::string_view list1, std::string_view list2,
                                              std::string_view list3, MatchForms forms) const {
    forms = MatchForms::FromBits(forms.Bits());
    const LineStyle& style = m_options.style;
    const ListShape shapes[3] = {ShapeOf(list1, style), ShapeOf(list2, style),
                                 ShapeOf(list3, style)};
    const ListShape pairs = Combine(shapes[0], shapes[1], style.joiner);
    const ListShape triples = Combine(pairs, shapes[2], style.joiner);
    GenerationEstimate estimate;
    estimate.pairs = pairs.count;
    estimate.triples = triples.count;
    estimate.forms = forms.Count();
    estimate.lines = SatMul(SatAdd(pairs.count, triples.count), forms.Count());
    estimate.results1Lines = SatMul(pairs.count, forms.Count());
    estimate.results2Lines = SatMul(triples.count, forms.Count());
    const ResultShapes results = ResultShapesOf(shapes[0], shapes[1], shapes[2], style.joiner);
    estimate.bytes = SatAdd(m_options.results1 ? BytesBound(forms, results.results1) : 0,
                            BytesBound(forms, results.results2));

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
