#pragma once
// The ad platforms' rules for keyword text, checked on result lines as a result box holds
// them (shoes, "shoes", [shoes], and negatives -shoes, -"shoes", -[shoes]).
//
// A keyword is measured without its match syntax and without a negative's '-': characters are
// Unicode code points, words are runs of characters between spaces. docs/platform-rules.md
// lists each rule with where it is published.
//
//   CKeywordChecker check(Platform::Google);
//   check.CheckText("red shoes\r\nshoes!\r\n");
//   check.FailingLines() == 1; check.Results() names kInvalidCharacters with "shoes!"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "match_forms.h"
#include "named_choices.h"

enum class Platform { Google, Microsoft, Amazon };

// The command line's names (--check google) and the names a person reads.
inline constexpr NamedChoice<Platform> kPlatformChoices[] = {
    {Platform::Google, "google", "Google Ads"},
    {Platform::Microsoft, "microsoft", "Microsoft Advertising"},
    {Platform::Amazon, "amazon", "Amazon Ads"},
};
inline constexpr std::array kPlatforms = ChoiceValues(kPlatformChoices);

// "google", "microsoft", "amazon".
std::string_view PlatformName(Platform platform) noexcept;
// "Google Ads", "Microsoft Advertising", "Amazon Ads".
std::string_view PlatformTitle(Platform platform) noexcept;
// The command-line name, in any letter case.
std::optional<Platform> ParsePlatform(std::string_view name) noexcept;

// One rule a keyword can fail; a set of failed rules is the bitwise or of the values.
enum class KeywordRule : unsigned {
    InvalidUtf8 = 1u << 0,            // the text is not UTF-8 (every platform)
    Empty = 1u << 1,                  // nothing left once the match syntax is removed
    TooManyCharacters = 1u << 2,
    TooManyWords = 1u << 3,
    InvalidCharacters = 1u << 4,      // outside letters, digits, their marks, a few symbols
    NegativePhraseWords = 1u << 5,    // the tighter word limit of negative phrase keywords
    NegativeExactWords = 1u << 6,     // the word limit of negative exact keywords
    NegativeBroad = 1u << 7,          // the platform has no negative broad match
    // Begins with = or @: a spreadsheet runs such a field as a formula, and an editor's table
    // is often opened in one on its way to the platform (every platform).
    FormulaStart = 1u << 8,
    ControlCharacters = 1u << 9,      // tab, line breaks and other control codes (every platform)
};

constexpr unsigned RuleBit(KeywordRule rule) noexcept { return static_cast<unsigned>(rule); }

// What a platform allows. A limit of 0 means the platform sets none.
struct PlatformRules {
    std::size_t maxCharacters = 0;
    std::size_t maxWords = 0;
    bool restrictedCharacters = false;  // only letters, digits, marks and kAllowedSymbols
    std::size_t maxNegativePhraseWords = 0;
    std::size_t maxNegativeExactWords = 0;
    bool negativeBroad = true;
};

// The symbols allowed beside letters, digits and their combining marks where a platform
// restricts characters.
inline constexpr std::string_view kAllowedSymbols = " #$&_-\"[]'+./:";

const PlatformRules& RulesOf(Platform platform) noexcept;
// The rules a platform checks, in the order reports list them.
std::span<const KeywordRule> RulesChecked(Platform platform) noexcept;

// A keyword's text as the rules see it.
struct KeywordMeasure {
    std::size_t characters = 0;  // code points; each byte of invalid UTF-8 counts as one
    std::size_t words = 0;
    bool validUtf8 = true;
    bool restrictedCharactersOnly = true;  // letters, digits, marks, kAllowedSymbols
    bool controlCharacters = false;        // C0 and C1 control codes and DEL
};

KeywordMeasure MeasureKeyword(std::string_view keyword) noexcept;

// The rules a result line fails on a platform, as RuleBit values; 0 when it passes.
unsigned CheckKeyword(Platform platform, const KeywordLine& line) noexcept;
unsigned CheckKeyword(Platform platform, const KeywordLine& line,
                      const KeywordMeasure& measure) noexcept;

// True for a keyword (without its match syntax) that begins with = or @.
bool StartsLikeFormula(std::string_view keyword) noexcept;

// Appends text with every control code, and every byte that is not UTF-8, as \xNN, so a
// keyword shown on a terminal or in a message cannot move the cursor or hide itself.
void AppendVisibly(std::string& out, std::string_view text);

// "more than 80 characters" and the like, with the platform's own limit.
std::string DescribeRule(Platform platform, KeywordRule rule);
// Every failed rule described, joined by "; ".
std::string DescribeFailures(Platform platform, unsigned failedRules);

// Where a result line breaks a rule, for a person looking for it in the line: the first
// character the rule refuses and its place, counted in characters from 1 on the line trimmed
// ("'!' at 6", or "U+00A0 at 4" for one that cannot be seen), the first byte that is not
// UTF-8 ("byte 0xFF at 3"), or how far the keyword goes over a limit ("90 characters",
// "5 words"). Empty where there is nothing to point at: an empty keyword, a negative broad
// line, a line that does not break the rule.
std::string DescribeBreach(Platform platform, KeywordRule rule, std::string_view line);

// Checks result lines one after another and keeps, per rule, how many lines fail it and the
// first few of them as examples. Blank lines are neither checked nor counted.
class CKeywordChecker {
public:
    static constexpr std::size_t kDefaultExamples = 3;

    struct RuleResult {
        KeywordRule rule;
        std::uint64_t failingLines = 0;
        std::vector<std::string> examples;  // the failing lines, trimmed, first ones first
    };

    explicit CKeywordChecker(Platform platform, std::size_t maxExamples = kDefaultExamples);

    // Returns the rules the line fails.
    unsigned CheckLine(std::string_view line);
    // The same for a line already read back; line is what the examples show.
    unsigned CheckParsedLine(const KeywordLine& parsed, std::string_view line);
    // Every line of a box's text (lines ended by CR LF or LF; the last may have no break).
    void CheckText(std::string_view text);
    // Counts lines known to pass without looking at them: those a drop kept.
    void AddPassingLines(std::uint64_t lines) noexcept { m_lines += lines; }

    Platform GetPlatform() const noexcept { return m_platform; }
    std::uint64_t LinesChecked() const noexcept { return m_lines; }
    std::uint64_t FailingLines() const noexcept { return m_failingLines; }
    // One entry per rule of RulesChecked, in that order, failing or not.
    const std::vector<RuleResult>& Results() const noexcept { return m_results; }

    // A few lines for a person: the totals, then each failing rule with its count and
    // examples, shown as AppendVisibly shows them. Example: "Google Ads: 2 of 10 lines fail\n  more than 80 characters: 1 (...)".
    std::string Summary() const;

private:
    Platform m_platform;
    std::size_t m_maxExamples;
    std::uint64_t m_lines = 0;
    std::uint64_t m_failingLines = 0;
    std::vector<RuleResult> m_results;
};

// A result text without its failing keywords. A keyword fails when any of its lines fails, and
// then every line of it goes, whatever its form: if "red shoes" is refused, so are
// "red shoes" and [red shoes]. Blank lines are dropped and counted nowhere; every kept line is
// trimmed and ended by CR LF.
struct DropResult {
    Text text;
    std::uint64_t kept = 0;     // lines in text
    std::uint64_t dropped = 0;  // lines removed for a failed rule
};

// lineSources, if given, holds an entry for each non-blank line (as ResultSources does); the
// entries of the dropped lines are removed with them, so it stays in step with text.
DropResult DropFailingKeywords(Platform platform, std::string_view lineText,
                               std::vector<std::uint32_t>* lineSources = nullptr);

// The same in lineText's own buffer, which becomes what DropResult::text would be: only the
// failing keywords are copied, so a long result is never held twice. kept(n), if given, is
// told the number of each non-blank line of before that stays, in order.
struct DropCounts {
    std::uint64_t kept = 0;
    std::uint64_t dropped = 0;
};
// A checker, when given, is handed every line as it is checked for the drop, so that its
// summary needs no pass of its own.
DropCounts DropFailingKeywordsInPlace(Platform platform, Text& lineText,
                                      std::vector<std::uint32_t>* lineSources = nullptr,
                                      const std::function<void(std::uint64_t)>& kept = {},
                                      CKeywordChecker* checker = nullptr);
