#include "results/result_sources.h"

#include <utility>

#include "keyword_combiner.h"
#include "pattern_combiner.h"

CKeywordSources FindResultSources(const ResultOrigin& origin, int box, int list) {
    const LineStyle& style = origin.combination.style;
    if (box == 2 && !origin.combination.BothOrders()) {
        CPatternCombiner combiner;
        PatternResults results =
            combiner.Generate({.lists = {origin.list1, origin.list2, origin.list3},
                               .patterns = origin.combination.patterns,
                               .forms = MatchForm::Broad,
                               .style = style,
                               .adGroupList = list});
        return {std::move(results.lines), results.tags, combiner.List(list)};
    }
    // Results 1 is the pairs a generation without list 3 writes as its Results 2.
    CKeywordCombiner combiner;
    combiner.SetOptions({.style = style, .results1 = false});
    Text lines;
    ResultSources sources;
    combiner.Generate(origin.list1, origin.list2, box == 1 ? Text() : origin.list3, nullptr,
                      &lines, MatchForm::Broad, list, &sources);
    return {std::move(lines), sources.results2, combiner.List(list)};
}
