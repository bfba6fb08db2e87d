#include <gtest/gtest.h>

#include "named_choices.h"

namespace {

enum class Fruit { Apple, Pear, Plum, Quince };

constexpr NamedChoice<Fruit> kFruits[] = {
    {Fruit::Apple, "apple", "Apple"},
    {Fruit::Pear, "pear", {}, "perry-pear"},
    {Fruit::Plum, "plum"},
};

TEST(NamedChoices, NamesAndAliasesAreFoundInAnyLetterCaseAndNothingElse) {
    const struct Case {
        const char* name;
        std::optional<Fruit> expected;
    } cases[] = {
        {"apple", Fruit::Apple},
        {"APPLE", Fruit::Apple},
        {"Perry-Pear", Fruit::Pear},
        {"plum", Fruit::Plum},
        {"", std::nullopt},          // the empty alias of apple and plum is not a name
        {"Apple ", std::nullopt},
        {"appl", std::nullopt},
        {"quince", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindChoice(kFruits, c.name), c.expected);
    }
    EXPECT_EQ(ChoiceOf(kFruits, Fruit::Apple).label, "Apple");
    EXPECT_EQ(ChoiceOf(kFruits, Fruit::Quince).name, "") << "a value outside the table";
}

TEST(NamedChoices, NameListsFollowTheTableWithoutAliases) {
    EXPECT_EQ(ChoiceNames(kFruits), "apple, pear, plum");
    EXPECT_EQ(ChoiceNames(kFruits, "|"), "apple|pear|plum");
    EXPECT_EQ(ChoiceNames(kFruits, ", ", " or "), "apple, pear or plum");
    EXPECT_EQ(ChoiceNamesWhere(kFruits, [](Fruit f) { return f != Fruit::Pear; }, ", ", " or "),
              "apple or plum");
    EXPECT_EQ(ChoiceNamesWhere(kFruits, [](Fruit) { return false; }), "");
}

}  // namespace
