#pragma once
// Where the lines of a result box came from: the lists and the combination choice of the
// Generate that filled the boxes, and from them again, for grouping an export by a list,
// which keyword of that list each line was made with. Platform-free.

#include <string>

#include "combinations/combination_choice.h"
#include "keyword_sources.h"

struct ResultOrigin {
    std::string list1, list2, list3;  // CR LF texts, as Generate took them
    CombinationChoice combination;
};

// The keywords of Results 1 (box 1) or Results 2 (box 2) as origin makes them, each with the
// keyword of list (1 to 3) it is made with. Results 1 is lists 1 and 2 in both orders,
// whatever the choice; Results 2 follows the choice. Made in broad match only: a line's form
// does not change which keyword it was made with.
CKeywordSources FindResultSources(const ResultOrigin& origin, int box, int list);
