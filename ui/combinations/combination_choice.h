#pragma once
// The window's combination choices (CombinationChoice, generation.h): both orders, as the
// window always did, or the patterns chosen in the Combinations dialog from its three lists.
// Platform-free: the session file keeps the choice.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generation.h"
#include "keyword_patterns.h"

// The window combines lists 1 to 3.
inline constexpr std::size_t kWindowLists = 3;

// Every pattern of the window's lists, each list at most once: the six orders of all three,
// then the six pairs, then each list alone (1 2 3, 1 3 2, ..., 3 2, 1, 2, 3).
std::vector<KeywordPattern> WindowPatterns();

// A ready-made choice for the usual roles of the lists: the list of products, and the other
// two in their order as the words put before a product and after it. The product alone, then
// after the first, before the second, and between both:
//   ProductPatterns(2) gives 2, 1 2, 2 3, 1 2 3;  ProductPatterns(1) gives 1, 2 1, 1 3, 2 1 3.
std::vector<KeywordPattern> ProductPatterns(int productList);

// "1 2 3, 2 3", as the command line's --pattern takes them; empty for both orders.
std::string FormatPatterns(const std::vector<KeywordPattern>& patterns);

// Patterns as FormatPatterns writes them, each naming lists of the window only and none
// twice; nullopt for anything else.
std::optional<std::vector<KeywordPattern>> ReadWindowPatterns(std::string_view text);
