#include "pattern_combiner.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "saturating.h"
#include "unique_line_writer.h"

namespace {

// The keywords and bytes pattern combines from the lists of these shapes, with the joiner
// between every two keywords of a line.
ListShape PatternShape(std::span<const ListShape> lists, const KeywordPattern& pattern,
                       Joiner joiner) {
    // Pattern numbers count from 1. A number with no list gets an empty shape, which makes the
    // whole product zero instead of reading outside the span.
    const auto shapeOf = [&](int list) {
        return list >= 1 && static_cast<std::size_t>(list) <= lists.size()
                   ? lists[static_cast<std::size_t>(list - 1)]
                   : ListShape{};
    };
    std::uint64_t count = 1;
    for (const int list : pattern.lists) count = SatMul(count, shapeOf(list).count);
    // Each keyword of list i stands in every combination of the other lists' keywords.
    std::uint64_t bytes = SatMul(SatMul(count, pattern.lists.size() - 1), JoinerText(joiner).size());
    // Two keywords of 7 bytes in all with three of 12 bytes give 6 lines: 7 * 3 + 12 * 2 = 45
    // bytes of keywords, and 6 more for a joiner of one byte, 51 together.
    for (std::size_t i = 0; i < pattern.lists.size(); ++i) {
        std::uint64_t others = shapeOf(pattern.lists[i]).bytes;
        for (std::size_t j = 0; j < pattern.lists.size(); ++j)
            if (j != i) others = SatMul(others, shapeOf(pattern.lists[j]).count);
        bytes = SatAdd(bytes, others);
    }
    if (pattern.lists.empty()) count = 0;
    return {count, bytes};
}

// Which patterns an earlier one repeats, found through a set of the patterns seen, so that
// tens of thousands of them cost no more than their lines. A checked pattern names each of
// the lists 1 to 9 at most once, so its digits, read as a number, are its key.
std::vector<bool> RepeatedPatterns(std::span<const KeywordPattern> patterns) {
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(patterns.size());
    std::vector<bool> repeated(patterns.size());
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        std::uint64_t key = 0;
        for (const int list : patterns[p].lists) key = key * 10 + static_cast<std::uint64_t>(list);
        repeated[p] = !seen.insert(key).second;
    }
    return repeated;
}

std::uint32_t SourceOf(std::size_t index) noexcept {
    return index < ResultSources::kNoSource ? static_cast<std::uint32_t>(index)
                                            : ResultSources::kNoSource;
}

}  // namespace

ListMeasure MeasureList(std::string_view listText, const LineStyle& style) {
    ListMeasure measure;
    measure.textBytes = listText.size();
    const std::string_view text = TrimRight(listText);
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(kLineBreak, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view keyword = KeywordOfLine(text.substr(start, end - start));
        if (!keyword.empty()) {
            ++measure.keywords;
            measure.bytes += keyword.size();
        }
        start = end + kLineBreak.size();
    }
    if (style.lowercase) measure.bytes = SatAdd(measure.bytes, LowercaseGrowthBound(text));
    return measure;
}

PatternEstimate EstimatePatterns(std::span<const ListMeasure> lists,
                                 std::span<const KeywordPattern> patterns, MatchForms forms,
                                 const LineStyle& style) {
    // Leaves the negative flag out, as Generate does, so that both size the same lines.
    forms = MatchForms::FromBits(forms.Bits());
    std::vector<ListShape> shapes;
    for (const ListMeasure& list : lists) shapes.push_back({list.keywords, list.bytes});
    PatternEstimate estimate;
    estimate.forms = forms.Count();
    ListShape all;
    for (const KeywordPattern& pattern : patterns) {
        const ListShape shape = PatternShape(shapes, pattern, style.joiner);
        estimate.combinations.push_back(shape.count);
        all = {SatAdd(all.count, shape.count), SatAdd(all.bytes, shape.bytes)};
    }
    estimate.lines = SatMul(all.count, forms.Count());
    estimate.bytes = BytesBound(forms, all);

    // The lists are held to the end; the sets that drop their repeats are gone before the
    // result starts. One table drops the repeats of the whole result, a slot a keyword
    // whatever its forms.
    std::uint64_t held = 0;
    std::uint64_t reading = 0;
    for (const ListMeasure& list : lists) {
        held = SatAdd(held, SatAdd(list.textBytes, CKeywordList::HeldBytes(list.keywords, list.bytes)));
        // Lists are read one after another, so the working memory of the largest counts, not the
        // sum over them.
        reading = std::max(reading, CKeywordList::ReadingBytes(list.keywords));
    }
    const std::uint64_t writing =
        SatAdd(estimate.bytes, CUniqueLineWriter::WorkingBytes(all.count));
    estimate.peakMemory = WithAllocatorSlack(SatAdd(held, std::max(reading, writing)));
    return estimate;
}

Text ExampleLine(std::span<const std::string_view> lists, const KeywordPattern& pattern,
                 const LineStyle& style) {
    Text line;
    for (const int list : pattern.lists) {
        if (list < 1 || static_cast<std::size_t>(list) > lists.size()) return {};
        std::string_view text = lists[static_cast<std::size_t>(list - 1)];
        std::string_view keyword;
        while (keyword.empty() && !text.empty()) {
            const std::size_t end = text.find(kLineBreak);
            keyword = KeywordOfLine(text.substr(0, end));
            text = end == std::string_view::npos ? std::string_view()
                                                 : text.substr(end + kLineBreak.size());
        }
        if (keyword.empty()) return {};
        AppendKeyword(line, keyword, style.joiner);
    }
    if (!style.Normalises()) return line;
    Text uniform;
    NormaliseLine(line, style, uniform);
    return uniform;
}

PatternEstimate CPatternCombiner::Estimate(const PatternRequest& request) const {
    std::vector<ListMeasure> measures;
    for (const Text& list : request.lists) measures.push_back(MeasureList(list, request.style));
    return EstimatePatterns(measures, request.patterns, request.forms, request.style);
}

// The one place where m_lists is indexed by a pattern's number: it takes 1 off and throws for a
// number that has no list.
const CKeywordList& CPatternCombiner::List(int n) const {
    if (n < 1 || static_cast<std::size_t>(n) > m_lists.size())
        throw std::invalid_argument("no keyword list " + std::to_string(n) + " was given");
    return m_lists[static_cast<std::size_t>(n - 1)];
}

CKeywordList CPatternCombiner::TakeList(int n) {
    List(n);  // throws for a list that was not given
    CKeywordList& list = m_lists[static_cast<std::size_t>(n - 1)];
    CKeywordList taken = std::move(list);
    list.Clear();
    return taken;
}

// With told the product is taken over Lines() in place of Size(). Generate gives both totals to
// m_progress.Start, and uses the Size() product to move progress past a repeated pattern.
std::uint64_t CPatternCombiner::Combinations(const KeywordPattern& pattern, bool told) const {
    std::uint64_t count = 1;
    for (const int list : pattern.lists) {
        const CKeywordList& keywords = List(list);
        count = SatMul(count, told ? keywords.Lines() : keywords.Size());
    }
    return count;
}

// The line is built as an odometer turns: only the keywords from the one that changed on are
// written again, so a line costs about its last keyword, not all of it.
template <typename Visit>
void CPatternCombiner::ForEachCombination(const KeywordPattern& pattern, Joiner joiner,
                                          Visit&& visit) const {
    const std::size_t depth = pattern.lists.size();
    std::vector<const CKeywordList*> lists;
    for (const int list : pattern.lists) {
        lists.push_back(&List(list));
        // Without this return the loop below, which visits before it turns, would read keyword 0
        // of an empty list.
        if (lists.back()->Size() == 0) return;
    }
    std::vector<std::size_t> index(depth, 0);
    std::vector<std::size_t> start(depth, 0);  // where each keyword starts in the line
    Text line;
    for (std::size_t from = 0;;) {
        // start was noted before AppendKeyword ran, so the cut removes everything that call added
        // for the changed keyword and for those after it.
        line.resize(start[from]);
        for (std::size_t i = from; i < depth; ++i) {
            start[i] = line.size();
            AppendKeyword(line, (*lists[i])[index[i]], joiner);
        }
        // The view points into line, which the next turn overwrites, so visit must use or copy it
        // before returning.
        visit(std::string_view(line), index);
        // With lists of 2 and 3 keywords, index goes 0,0 then 0,1 then 0,2. The last place then
        // wraps to 0 and the first becomes 1, so writing resumes from place 0. After 1,2 both
        // wrap, turning reaches 0 and the walk ends.
        std::size_t turning = depth;
        while (turning > 0 && ++index[turning - 1] == lists[turning - 1]->Size())
            index[--turning] = 0;
        if (turning == 0) return;
        from = turning - 1;
    }
}

std::uint64_t CPatternCombiner::WritePatterns(const PatternWriting& writing,
                                              const ResultPass& pass, PatternResults& results) {
    const PatternRequest& request = writing.request;
    const int adGroupList = request.adGroupList;
    CUniqueLineWriter writer(pass.out, ExpectedKeywords(pass.distinct),
                             writing.linesDistinct || pass.linesDistinct ? LineRepeats::Impossible
                                                                         : LineRepeats::Possible);
    if (adGroupList != 0 && pass.own) writer.RecordSources(&results.sources);
    for (const WrapMode mode : ModesOf(writing.forms)) {
        CLineSink sink(writer, request.style, mode, pass.selection);
        const unsigned perKeyword = LinesPerKeyword(mode);
        for (std::size_t p = 0; p < request.patterns.size(); ++p) {
            const KeywordPattern& pattern = request.patterns[p];
            if (writing.repeated[p]) {
                m_progress.Advance(SatMul(Combinations(pattern, false), perKeyword));
                if (pass.own) results.perRun.push_back(0);
                continue;
            }
            const auto sourceAt = std::find(pattern.lists.begin(), pattern.lists.end(), adGroupList);
            const auto sourceDepth = static_cast<std::size_t>(sourceAt - pattern.lists.begin());
            if (adGroupList != 0 && sourceAt == pattern.lists.end())
                writer.SetSource(ResultSources::kNoSource);
            const std::uint64_t before = writer.Count();
            ForEachCombination(pattern, request.style.joiner,
                               [&](std::string_view line, const std::vector<std::size_t>& index) {
                                   if (adGroupList != 0 && sourceDepth < index.size())
                                       writer.SetSource(SourceOf(index[sourceDepth]));
                                   sink.Write(line);
                                   m_progress.Advance(perKeyword);
                               });
            // Lines are written in batches: the count is only whole once the batch is.
            writer.Finish();
            if (!pass.own) continue;
            results.perPattern[p] += writer.Count() - before;
            results.perRun.push_back(writer.Count() - before);
        }
    }
    return writer.Count();
}

PatternResults CPatternCombiner::Generate(PatternRequest request) {
    if (std::string error = CheckPatterns(request.patterns, request.lists.size()); !error.empty())
        throw std::invalid_argument(error);
    const int adGroupList = request.adGroupList;
    if (adGroupList < 0 || static_cast<std::size_t>(adGroupList) > request.lists.size())
        throw std::invalid_argument("no keyword list " + std::to_string(adGroupList) +
                                    " was given to name ad groups after");
    const MatchForms forms = MatchForms::FromBits(request.forms.Bits());

    m_lists.clear();
    m_lists.resize(request.lists.size());
    for (std::size_t i = 0; i < request.lists.size(); ++i)
        m_lists[i].Assign(std::move(request.lists[i]), ListReading::SkipBlanks);
    // Each source must tell a keyword of the list from kNoSource.
    if (adGroupList != 0 && List(adGroupList).Size() >= ResultSources::kNoSource)
        throw std::length_error("too many keywords in one list to name groups after them");

    std::vector<ListShape> shapes;
    for (const CKeywordList& list : m_lists) shapes.push_back({list.Size(), list.Bytes()});
    ListShape all;
    std::uint64_t told = 0;
    for (const KeywordPattern& pattern : request.patterns) {
        const ListShape shape = PatternShape(shapes, pattern, request.style.joiner);
        all = {SatAdd(all.count, shape.count), SatAdd(all.bytes, shape.bytes)};
        told = SatAdd(told, Combinations(pattern, true));
    }
    const KeywordDrop* const drop = request.drop ? &*request.drop : nullptr;
    const std::uint64_t work = SatMul(all.count, forms.Count());
    m_progress.Start(SatMul(told, forms.Count()), SatMul(work, PassesOf(drop)));

    PatternResults results;
    results.perPattern.assign(request.patterns.size(), 0);
    // With lowercasing a line can grow, which the distinct keywords' bytes do not show; the
    // reservation is only a hint, so the text may then grow past it.
    TryReserve(results.lines, BytesBound(forms, all));
    if (adGroupList != 0) TryReserve(results.sources, SatMul(all.count, forms.Count()));
    // A pattern given again makes only repeats; without it, one pattern of one list makes
    // that list's distinct keywords, which need no table to stay distinct when nothing is
    // normalised or unwrapped.
    const std::vector<bool> repeated = RepeatedPatterns(request.patterns);
    std::vector<const KeywordPattern*> distinct;
    for (std::size_t p = 0; p < request.patterns.size(); ++p)
        if (!repeated[p]) distinct.push_back(&request.patterns[p]);
    const bool linesDistinct = distinct.size() == 1 && distinct[0]->lists.size() == 1 &&
                               !request.style.Normalises() &&
                               WrapsAsTyped(List(distinct[0]->lists[0]));
    const PatternWriting writing{request, forms, repeated, linesDistinct};
    const auto writePatterns = [&](const ResultPass& pass) {
        return WritePatterns(writing, pass, results);
    };
    results.count = WriteResult(drop, forms, {WhichResult::Results2}, all.count,
                                BytesBound(forms, all), work, m_progress, results.lines,
                                writePatterns);
    m_progress.Report();
    return results;
}
