#include "results/result_sources.h"

#include <utility>

#include "generation.h"

CKeywordSources FindResultSources(const ResultOrigin& origin, int box, int list) {
    GenerationRequest request{.lists = {origin.list1, origin.list2, origin.list3},
                              .forms = MatchForm::Broad,
                              .combination = origin.combination,
                              .results1 = false,
                              .adGroupList = list};
    // Results 1 is the pairs a generation in both orders without list 3 writes as its
    // Results 2.
    if (box == 1) {
        request.lists[2].clear();
        request.combination.patterns.clear();
    }
    GenerationResults results = CGenerator().Generate(std::move(request));
    return {std::move(results.results2), results.sources.results2, std::move(results.adGroups)};
}
