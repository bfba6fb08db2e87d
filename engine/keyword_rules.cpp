#include "keyword_rules.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "unicode_tables.h"
#include "utf8.h"

namespace {

constexpr PlatformRules kGoogleRules{.maxCharacters = 80, .maxWords = 10,
                                     .restrictedCharacters = true};
constexpr PlatformRules kMicrosoftRules{.maxCharacters = 100, .negativeBroad = false};
constexpr PlatformRules kAmazonRules{.maxCharacters = 80, .maxWords = 10,
                                     .maxNegativePhraseWords = 4, .maxNegativeExactWords = 10};

constexpr KeywordRule kGoogleChecked[] = {
    KeywordRule::InvalidUtf8,       KeywordRule::Empty,         KeywordRule::TooManyCharacters,
    KeywordRule::TooManyWords,      KeywordRule::InvalidCharacters,
    KeywordRule::ControlCharacters, KeywordRule::FormulaStart};
constexpr KeywordRule kMicrosoftChecked[] = {
    KeywordRule::InvalidUtf8,   KeywordRule::Empty,             KeywordRule::TooManyCharacters,
    KeywordRule::NegativeBroad, KeywordRule::ControlCharacters, KeywordRule::FormulaStart};
constexpr KeywordRule kAmazonChecked[] = {
    KeywordRule::InvalidUtf8,         KeywordRule::Empty,
    KeywordRule::TooManyCharacters,   KeywordRule::TooManyWords,
    KeywordRule::NegativePhraseWords, KeywordRule::NegativeExactWords,
    KeywordRule::ControlCharacters,   KeywordRule::FormulaStart};

constexpr bool IsControlCode(char32_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The ASCII bytes a restricted platform allows; ASCII is nearly all the text the rules see,
// and it is measured from this table alone, without decoding.
constexpr std::array<bool, 256> MakeAllowedAscii() {
    std::array<bool, 256> allowed{};
    for (char c = '0'; c <= '9'; ++c) allowed[static_cast<unsigned char>(c)] = true;
    for (char c = 'a'; c <= 'z'; ++c) allowed[static_cast<unsigned char>(c)] = true;
    for (char c = 'A'; c <= 'Z'; ++c) allowed[static_cast<unsigned char>(c)] = true;
    for (char c : kAllowedSymbols) allowed[static_cast<unsigned char>(c)] = true;
    return allowed;
}
constexpr std::array<bool, 256> kAllowedAscii = MakeAllowedAscii();

std::string LimitText(std::size_t limit, std::string_view unit) {
    return "more than " + std::to_string(limit) + " " + std::string(unit);
}

// Words counted by bytes: no byte of a multi-byte character is a space, so bytes and code
// points give the same count. A word starts at every non-space byte after a space or at the
// start; eight bytes are looked at together, as this runs for every line of the results.
std::size_t CountWords(std::string_view s) noexcept {
    std::size_t words = 0;
    bool afterSpace = true;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kHigh = 0x8080808080808080u;
        constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
        constexpr std::uint64_t kSpaces = 0x2020202020202020u;
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + i, 8);
            const std::uint64_t t = w ^ kSpaces;  // a space becomes a zero byte
            // The high bit of each byte is set where the byte is not a space; the sum cannot
            // carry into the next byte.
            const std::uint64_t nonSpace = (((t & kLow7) + kLow7) | t) & kHigh;
            const std::uint64_t space = ~nonSpace & kHigh;
            const std::uint64_t spaceBefore = (space << 8) | (afterSpace ? 0x80u : 0u);
            words += static_cast<std::size_t>((((nonSpace & spaceBefore) >> 7) * kOnes) >> 56);
            afterSpace = (space >> 63) != 0;
        }
    }
    for (; i < s.size(); ++i) {
        const bool space = s[i] == ' ';
        words += afterSpace && !space;
        afterSpace = space;
    }
    return words;
}

std::string Hex(unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
    return out;
}

// How a refused character is named: itself in quotes where it can be seen, its code point
// where it cannot (controls, spaces other than the plain one, format characters).
std::string NameCharacter(std::string_view encoded, char32_t cp) {
    const bool invisible = cp < 0x21 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD ||
                           cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200F) ||
                           (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x205F && cp <= 0x206F) ||
                           cp == 0x3000 || cp == 0xFEFF;
    if (!invisible) return "'" + std::string(encoded) + "'";
    return "U+" + Hex(static_cast<unsigned>(cp), cp > 0xFFFF ? 6 : 4);
}

// The first character of the keyword that breaks the encoding, the platform's characters, the
// ban on control characters or on a formula's first character, with its place in the line, or
// nothing.
std::string FirstRefusedCharacter(KeywordRule rule, std::string_view line,
                                  std::string_view keyword) {
    const std::size_t keywordStart = static_cast<std::size_t>(keyword.data() - line.data());
    const std::size_t keywordEnd = keywordStart + keyword.size();
    std::size_t place = 0;
    for (std::size_t i = 0; i < line.size();) {
        ++place;
        const bool inKeyword = i >= keywordStart && i < keywordEnd;
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(line.substr(i), cp);
        if (length == 0) {
            // Not a character at all: the encoding's rule points at it, the characters' rule
            // leaves it to that one.
            if (inKeyword && rule == KeywordRule::InvalidUtf8)
                return "byte 0x" + Hex(static_cast<unsigned char>(line[i]), 2) + " at " +
                       std::to_string(place);
            ++i;
            continue;
        }
        bool refused = false;
        if (rule == KeywordRule::InvalidCharacters)
            refused = cp < 0x80 ? !kAllowedAscii[static_cast<unsigned char>(cp)]
                                : ClassifyCodePoint(cp) == CharClass::Other;
        else if (rule == KeywordRule::ControlCharacters)
            refused = IsControlCode(cp);
        else if (rule == KeywordRule::FormulaStart)
            refused = i == keywordStart;
        if (inKeyword && refused)
            return NameCharacter(line.substr(i, length), cp) + " at " + std::to_string(place);
        i += length;
    }
    return {};
}

std::string Counted(std::size_t count, std::string_view unit) {
    return std::to_string(count) + " " + std::string(unit);
}

}  // namespace

bool StartsLikeFormula(std::string_view keyword) noexcept {
    return !keyword.empty() && (keyword.front() == '=' || keyword.front() == '@');
}

void AppendVisibly(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        char32_t cp = lead;
        std::size_t length = 1;
        if (lead >= 0x80) {
            length = DecodeUtf8(text, cp);
            if (length == 0) {
                cp = lead;  // a stray byte is shown by its value too
                length = 1;
            }
        }
        if (IsControlCode(cp) || (length == 1 && lead >= 0x80)) {
            out += "\\x";
            out += kHex[(cp >> 4) & 0xF];
            out += kHex[cp & 0xF];
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
}

std::string_view PlatformName(Platform platform) noexcept {
    return ChoiceOf(kPlatformChoices, platform).name;
}

std::string_view PlatformTitle(Platform platform) noexcept {
    return ChoiceOf(kPlatformChoices, platform).label;
}

std::optional<Platform> ParsePlatform(std::string_view name) noexcept {
    return FindChoice(kPlatformChoices, name);
}

const PlatformRules& RulesOf(Platform platform) noexcept {
    switch (platform) {
    case Platform::Google: return kGoogleRules;
    case Platform::Microsoft: return kMicrosoftRules;
    case Platform::Amazon: return kAmazonRules;
    }
    return kGoogleRules;
}

std::span<const KeywordRule> RulesChecked(Platform platform) noexcept {
    switch (platform) {
    case Platform::Google: return kGoogleChecked;
    case Platform::Microsoft: return kMicrosoftChecked;
    case Platform::Amazon: return kAmazonChecked;
    }
    return {};
}

KeywordMeasure MeasureKeyword(std::string_view keyword) noexcept {
    KeywordMeasure m;
    m.words = CountWords(keyword);
    // Nearly every keyword is allowed ASCII throughout, which needs no decoding. The loop
    // stops at the first other byte, and a compiler leaves a loop that can stop unvectorised:
    // gathering table entries into vectors was slower than this.
    std::size_t plain = 0;
    while (plain < keyword.size() && kAllowedAscii[static_cast<unsigned char>(keyword[plain])])
        ++plain;
    m.characters = plain;
    keyword.remove_prefix(plain);

    while (!keyword.empty()) {
        const auto lead = static_cast<unsigned char>(keyword.front());
        std::size_t length = 1;
        if (lead < 0x80) {
            m.restrictedCharactersOnly =
                m.restrictedCharactersOnly && kAllowedAscii[lead];
            m.controlCharacters = m.controlCharacters || IsControlCode(lead);
        } else {
            char32_t cp = 0;
            length = DecodeUtf8(keyword, cp);
            if (length == 0) {
                // Counted as one character so the length rules still see the text; the
                // encoding has a rule of its own, so the byte is not also a refused character.
                m.validUtf8 = false;
                length = 1;
            } else {
                if (ClassifyCodePoint(cp) == CharClass::Other) m.restrictedCharactersOnly = false;
                m.controlCharacters = m.controlCharacters || IsControlCode(cp);
            }
        }
        ++m.characters;
        keyword.remove_prefix(length);
    }
    return m;
}

unsigned CheckKeyword(Platform platform, const KeywordLine& line) noexcept {
    return CheckKeyword(platform, line, MeasureKeyword(line.keyword));
}

unsigned CheckKeyword(Platform platform, const KeywordLine& line,
                      const KeywordMeasure& m) noexcept {
    const PlatformRules& rules = RulesOf(platform);
    unsigned failed = 0;
    if (!m.validUtf8) failed |= RuleBit(KeywordRule::InvalidUtf8);
    if (m.characters == 0) failed |= RuleBit(KeywordRule::Empty);
    if (rules.maxCharacters && m.characters > rules.maxCharacters)
        failed |= RuleBit(KeywordRule::TooManyCharacters);
    if (rules.restrictedCharacters && !m.restrictedCharactersOnly)
        failed |= RuleBit(KeywordRule::InvalidCharacters);
    if (line.negative && line.form == MatchForm::Broad && !rules.negativeBroad)
        failed |= RuleBit(KeywordRule::NegativeBroad);
    if (m.controlCharacters) failed |= RuleBit(KeywordRule::ControlCharacters);
    if (StartsLikeFormula(line.keyword)) failed |= RuleBit(KeywordRule::FormulaStart);

    // A negative phrase or exact keyword has its own word limit where the platform sets one,
    // in place of the general limit.
    if (line.negative && line.form == MatchForm::Phrase && rules.maxNegativePhraseWords) {
        if (m.words > rules.maxNegativePhraseWords)
            failed |= RuleBit(KeywordRule::NegativePhraseWords);
    } else if (line.negative && line.form == MatchForm::Exact && rules.maxNegativeExactWords) {
        if (m.words > rules.maxNegativeExactWords)
            failed |= RuleBit(KeywordRule::NegativeExactWords);
    } else if (rules.maxWords && m.words > rules.maxWords) {
        failed |= RuleBit(KeywordRule::TooManyWords);
    }
    return failed;
}

std::string DescribeRule(Platform platform, KeywordRule rule) {
    const PlatformRules& rules = RulesOf(platform);
    switch (rule) {
    case KeywordRule::InvalidUtf8: return "not valid UTF-8 text";
    case KeywordRule::Empty: return "empty keyword";
    case KeywordRule::TooManyCharacters: return LimitText(rules.maxCharacters, "characters");
    case KeywordRule::TooManyWords: return LimitText(rules.maxWords, "words");
    case KeywordRule::InvalidCharacters:
        return "characters other than letters, digits, space and # $ & _ - \" [ ] ' + . / :";
    case KeywordRule::NegativePhraseWords:
        return "negative phrase keyword with " + LimitText(rules.maxNegativePhraseWords, "words");
    case KeywordRule::NegativeExactWords:
        return "negative exact keyword with " + LimitText(rules.maxNegativeExactWords, "words");
    case KeywordRule::NegativeBroad: return "negative broad match is not offered";
    case KeywordRule::FormulaStart:
        return "begins with = or @, which a spreadsheet runs as a formula";
    case KeywordRule::ControlCharacters: return "control characters (tab, line breaks and the like)";
    }
    return {};
}

std::string DescribeFailures(Platform platform, unsigned failedRules) {
    std::string out;
    for (KeywordRule rule : RulesChecked(platform)) {
        if (!(failedRules & RuleBit(rule))) continue;
        if (!out.empty()) out += "; ";
        out += DescribeRule(platform, rule);
    }
    return out;
}

std::string DescribeBreach(Platform platform, KeywordRule rule, std::string_view line) {
    line = Trim(line);
    const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
    if (!parsed || !(CheckKeyword(platform, *parsed) & RuleBit(rule))) return {};
    const KeywordMeasure measure = MeasureKeyword(parsed->keyword);
    switch (rule) {
    case KeywordRule::InvalidUtf8:
    case KeywordRule::InvalidCharacters:
    case KeywordRule::ControlCharacters:
    case KeywordRule::FormulaStart:
        return FirstRefusedCharacter(rule, line, parsed->keyword);
    case KeywordRule::TooManyCharacters: return Counted(measure.characters, "characters");
    case KeywordRule::TooManyWords:
    case KeywordRule::NegativePhraseWords:
    case KeywordRule::NegativeExactWords: return Counted(measure.words, "words");
    case KeywordRule::Empty:
    case KeywordRule::NegativeBroad: return {};
    }
    return {};
}

CKeywordChecker::CKeywordChecker(Platform platform, std::size_t maxExamples)
    : m_platform(platform), m_maxExamples(maxExamples) {
    for (KeywordRule rule : RulesChecked(platform)) m_results.push_back({rule, 0, {}});
}

unsigned CKeywordChecker::CheckLine(std::string_view line) {
    const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
    return parsed ? CheckParsedLine(*parsed, line) : 0;
}

unsigned CKeywordChecker::CheckParsedLine(const KeywordLine& parsed, std::string_view line) {
    ++m_lines;
    const unsigned failed = CheckKeyword(m_platform, parsed);
    if (failed == 0) return 0;
    ++m_failingLines;
    for (RuleResult& result : m_results) {
        if (!(failed & RuleBit(result.rule))) continue;
        ++result.failingLines;
        if (result.examples.size() < m_maxExamples) result.examples.emplace_back(Trim(line));
    }
    return failed;
}

void CKeywordChecker::CheckText(std::string_view text) {
    ForEachBoxLine(text, [this](std::string_view line) { CheckLine(line); });
}

std::string CKeywordChecker::Summary() const {
    std::string out(PlatformTitle(m_platform));
    out += ": " + std::to_string(m_failingLines) + " of " + std::to_string(m_lines) +
           (m_lines == 1 ? " line fails" : " lines fail");
    for (const RuleResult& result : m_results) {
        if (result.failingLines == 0) continue;
        // The count comes first: a rule's own wording may end in a colon.
        out += "\n  " + std::to_string(result.failingLines) +
               (result.failingLines == 1 ? " line: " : " lines: ") +
               DescribeRule(m_platform, result.rule);
        if (result.examples.empty()) continue;
        out += " (";
        for (std::size_t i = 0; i < result.examples.size(); ++i) {
            if (i) out += ", ";
            AppendVisibly(out, result.examples[i]);
        }
        out += result.failingLines > result.examples.size() ? ", ...)" : ")";
    }
    return out;
}

namespace {

// The failing keywords of a result text, as a flat open-addressed table over that text: a
// slot holds where a line of the keyword starts and the top bits of the keyword's hash, 8
// bytes in all, and the keyword itself is read from its line again when those bits match. So
// the set costs 11 to 21 bytes a keyword and no copy of it, where a node-based set cost a
// node, a bucket and the allocator's rounding for each, beside a copy of its text. The table
// is sized once, for at most so many keywords, so it never grows.
//
// The text must stay as it is while the set is used.
class CFailingKeywords {
public:
    // A keyword on its way in or out, hashed once.
    struct Entry {
        std::string_view keyword;
        std::size_t start = 0;  // where its line starts in the text
        std::uint64_t hash = 0;
    };

    CFailingKeywords(std::string_view text, std::uint64_t atMost)
        : m_text(text), m_slots(std::bit_ceil(static_cast<std::size_t>(atMost + atMost / 3 + 1))) {}

    static Entry EntryFor(std::string_view keyword, std::size_t start) noexcept {
        return {keyword, start, XXH3_64bits(keyword.data(), keyword.size())};
    }

    void Prefetch(const Entry& entry) const noexcept {
        __builtin_prefetch(&m_slots[entry.hash & Mask()]);
    }

    // Adds the entry's keyword unless it is there already.
    void Insert(const Entry& entry) noexcept {
        for (std::size_t i = entry.hash & Mask();; i = (i + 1) & Mask()) {
            if (m_slots[i] == 0) {
                m_slots[i] = (entry.hash & ~kPlaceMask) | (static_cast<std::uint64_t>(entry.start) + 1);
                return;
            }
            if (Matches(m_slots[i], entry)) return;
        }
    }

    bool Contains(const Entry& entry) const noexcept {
        for (std::size_t i = entry.hash & Mask();; i = (i + 1) & Mask()) {
            if (m_slots[i] == 0) return false;
            if (Matches(m_slots[i], entry)) return true;
        }
    }

private:
    static constexpr int kPlaceBits = 40;  // a line's start plus one: texts up to 1 TB
    static constexpr std::uint64_t kPlaceMask = (std::uint64_t{1} << kPlaceBits) - 1;

    std::size_t Mask() const noexcept { return m_slots.size() - 1; }

    std::string_view KeywordAt(std::uint64_t slot) const noexcept {
        std::string_view line = m_text.substr(static_cast<std::size_t>((slot & kPlaceMask) - 1));
        line = line.substr(0, line.find('\n'));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        return parsed ? parsed->keyword : std::string_view();
    }
    bool Matches(std::uint64_t slot, const Entry& entry) const noexcept {
        return (slot & ~kPlaceMask) == (entry.hash & ~kPlaceMask) &&
               KeywordAt(slot) == entry.keyword;
    }

    std::string_view m_text;
    std::vector<std::uint64_t> m_slots;  // 0: empty; a power of two long, at most 3/4 full
};

// Hands the set's entries on in batches, each slot prefetched before the first of the batch
// is handled, so that the misses of a table far larger than the caches overlap.
template <typename Handle>
class CPrefetchingBatch {
public:
    CPrefetchingBatch(const CFailingKeywords& set, Handle handle) : m_set(set), m_handle(handle) {}
    ~CPrefetchingBatch() { Flush(); }

    void Add(const CFailingKeywords::Entry& entry, std::uint64_t line) {
        m_set.Prefetch(entry);
        m_pending[m_size++] = {entry, line};
        if (m_size == kSize) Flush();
    }
    void Flush() {
        for (std::size_t i = 0; i < m_size; ++i) m_handle(m_pending[i].entry, m_pending[i].line);
        m_size = 0;
    }

private:
    static constexpr std::size_t kSize = 32;
    struct Pending {
        CFailingKeywords::Entry entry;
        std::uint64_t line = 0;
    };
    const CFailingKeywords& m_set;
    Handle m_handle;
    std::array<Pending, kSize> m_pending;
    std::size_t m_size = 0;
};

// Calls fn(keyword, line start, n) for the n-th non-blank line of a box's text (lines as
// ForEachBoxLine reads them), where wanted(n) says so.
template <typename Wanted, typename Fn>
void ForEachKeyword(std::string_view text, Wanted&& wanted, Fn&& fn) {
    std::uint64_t n = 0;
    ForEachBoxLine(text, [&](std::string_view line) {
        if (Trim(line).empty()) return;
        const std::uint64_t number = n++;
        if (!wanted(number)) return;
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        fn(*parsed, line, static_cast<std::size_t>(line.data() - text.data()), number);
    });
}

// Which non-blank lines go: those of a keyword that fails in any of its lines. That is known
// only once every line is seen, since the one form that fails may come after forms already
// passed: the lines are checked, then the failing ones' keywords go into a set sized for
// them, then the lines that passed are looked up in it. A checker, when given, checks the
// lines for its summary on the way, so they are checked once.
std::vector<bool> LinesDropped(Platform platform, std::string_view text, CKeywordChecker* checker) {
    std::vector<bool> dropped;
    std::uint64_t failing = 0;
    ForEachKeyword(
        text, [](std::uint64_t) { return true; },
        [&](const KeywordLine& parsed, std::string_view line, std::size_t, std::uint64_t) {
            const unsigned failed =
                checker ? checker->CheckParsedLine(parsed, line) : CheckKeyword(platform, parsed);
            dropped.push_back(failed != 0);
            failing += failed != 0;
        });
    if (failing == 0) return dropped;

    CFailingKeywords set(text, failing);
    {
        CPrefetchingBatch insert(set, [&set](const CFailingKeywords::Entry& entry, std::uint64_t) {
            set.Insert(entry);
        });
        ForEachKeyword(
            text, [&](std::uint64_t n) { return dropped[n]; },
            [&](const KeywordLine& parsed, std::string_view, std::size_t start, std::uint64_t n) {
                insert.Add(CFailingKeywords::EntryFor(parsed.keyword, start), n);
            });
    }
    CPrefetchingBatch lookUp(set, [&](const CFailingKeywords::Entry& entry, std::uint64_t n) {
        if (set.Contains(entry)) dropped[n] = true;
    });
    ForEachKeyword(
        text, [&](std::uint64_t n) { return !dropped[n]; },
        [&](const KeywordLine& parsed, std::string_view, std::size_t start, std::uint64_t n) {
            lookUp.Add(CFailingKeywords::EntryFor(parsed.keyword, start), n);
        });
    lookUp.Flush();
    return dropped;
}

// Calls keep(trimmed line, n) for the n-th non-blank line unless dropped[n], and moves the
// kept lines' sources forward with them.
template <typename Keep>
DropCounts ForEachKeptLine(std::string_view lineText, const std::vector<bool>& dropped,
                           std::vector<std::uint32_t>* lineSources, Keep&& keep) {
    DropCounts counts;
    std::uint64_t lineNumber = 0;
    ForEachBoxLine(lineText, [&](std::string_view line) {
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty()) return;
        const std::uint64_t n = lineNumber++;
        if (dropped[static_cast<std::size_t>(n)]) {
            ++counts.dropped;
            return;
        }
        keep(trimmed, n);
        // Kept entries move forward in place; n never falls behind the kept count.
        if (lineSources && n < lineSources->size()) (*lineSources)[counts.kept] = (*lineSources)[n];
        ++counts.kept;
    });
    if (lineSources && lineSources->size() > counts.kept)
        lineSources->resize(static_cast<std::size_t>(counts.kept));
    return counts;
}

// A lone LF gains its CR and the last line its CR LF, moved back from the end so nothing is
// copied twice; the lines stay as ForEachBoxLine reads them, so a CR inside a line stays.
void EndEveryLineWithCrLf(Text& text) {
    std::size_t missing = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++missing;
    const bool unended = !text.empty() && text.back() != '\n';
    if (missing == 0 && !unended) return;
    std::size_t from = text.size();
    text.resize(text.size() + missing + (unended ? kLineBreak.size() : 0));
    std::size_t to = text.size();
    if (unended) {
        text[--to] = '\n';
        text[--to] = '\r';
    }
    // Reading stays ahead of writing: to - from is the CRs still to add.
    while (from > 0) {
        const char c = text[--from];
        text[--to] = c;
        if (c == '\n' && (from == 0 || text[from - 1] != '\r')) text[--to] = '\r';
    }
}

}  // namespace

DropResult DropFailingKeywords(Platform platform, std::string_view lineText,
                               std::vector<std::uint32_t>* lineSources) {
    const std::vector<bool> dropped = LinesDropped(platform, lineText, nullptr);
    DropResult result;
    result.text.reserve(lineText.size() + 2);
    const DropCounts counts =
        ForEachKeptLine(lineText, dropped, lineSources, [&](std::string_view line, std::uint64_t) {
            result.text += line;
            result.text += kLineBreak;
        });
    result.kept = counts.kept;
    result.dropped = counts.dropped;
    return result;
}

DropCounts DropFailingKeywordsInPlace(Platform platform, Text& lineText,
                                      std::vector<std::uint32_t>* lineSources,
                                      const std::function<void(std::uint64_t)>& kept,
                                      CKeywordChecker* checker) {
    // Every line ended by CR LF first, so that a kept line, trimmed and written over the text
    // with its CR LF, never reaches past its own end into a line not yet read.
    EndEveryLineWithCrLf(lineText);
    // The failing set reads its keywords from the text, so every line is judged while the
    // text is whole, before the kept lines move over the dropped ones.
    const std::vector<bool> dropped = LinesDropped(platform, lineText, checker);

    char* const start = lineText.data();
    std::size_t written = 0;
    const DropCounts counts =
        ForEachKeptLine(lineText, dropped, lineSources, [&](std::string_view line, std::uint64_t n) {
            std::memmove(start + written, line.data(), line.size());
            written += line.size();
            std::memcpy(start + written, kLineBreak.data(), kLineBreak.size());
            written += kLineBreak.size();
            if (kept) kept(n);
        });
    lineText.resize(written);
    return counts;
}
