#pragma once
// A choice among a few named values, written once as a table: the value, the name the command
// line takes for it, and the label a person reads where one is shown. Parsing, the lists of
// names in help and messages, and the labels of the window all read the same table, so a
// value added to it is offered everywhere at once.
//
//   constexpr NamedChoice<Colour> kColours[] = {{Colour::Red, "red", "Red"},
//                                               {Colour::Blue, "blue", "Blue", "navy"}};
//   FindChoice(kColours, "NAVY") == Colour::Blue
//   ChoiceNames(kColours, ", ", " or ") == "red or blue"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

template <typename Value>
struct NamedChoice {
    Value value;
    std::string_view name = {};   // as the command line takes it, in small letters
    std::string_view label = {};  // as a person reads it; empty where none is shown
    std::string_view alias = {};  // another name taken for it, never listed
};

// Names are read in any letter case: a choice is a word, not a password.
template <typename Value, std::size_t N>
constexpr std::optional<Value> FindChoice(const NamedChoice<Value> (&table)[N],
                                          std::string_view name) noexcept {
    for (const NamedChoice<Value>& choice : table) {
        if (EqualsIgnoringAsciiCase(name, choice.name) ||
            (!choice.alias.empty() && EqualsIgnoringAsciiCase(name, choice.alias)))
            return choice.value;
    }
    return std::nullopt;
}

// The row of value; a value missing from its table is a fault of the table, and gets a row of
// empty names rather than undefined behaviour.
template <typename Value, std::size_t N>
constexpr NamedChoice<Value> ChoiceOf(const NamedChoice<Value> (&table)[N], Value value) noexcept {
    for (const NamedChoice<Value>& choice : table)
        if (choice.value == value) return choice;
    return {value};
}

// The names of the values that pass keep, in table order, separated by separator, with last
// before the last one: ", " and " or " give "google, microsoft or amazon".
template <typename Value, std::size_t N, typename Keep>
std::string ChoiceNamesWhere(const NamedChoice<Value> (&table)[N], Keep keep,
                             std::string_view separator = ", ",
                             std::optional<std::string_view> last = std::nullopt) {
    std::vector<std::string_view> names;
    for (const NamedChoice<Value>& choice : table)
        if (keep(choice.value)) names.push_back(choice.name);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() && last ? *last : separator;
        out += names[i];
    }
    return out;
}

template <typename Value, std::size_t N>
std::string ChoiceNames(const NamedChoice<Value> (&table)[N], std::string_view separator = ", ",
                        std::optional<std::string_view> last = std::nullopt) {
    return ChoiceNamesWhere(table, [](Value) { return true; }, separator, last);
}

// The values of a table, in its order, for code that walks every choice.
template <typename Value, std::size_t N>
constexpr std::array<Value, N> ChoiceValues(const NamedChoice<Value> (&table)[N]) noexcept {
    std::array<Value, N> values{};
    for (std::size_t i = 0; i < N; ++i) values[i] = table[i].value;
    return values;
}
