#include "negative_conflicts.h"

#include <algorithm>
#include <bit>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "keyword_rules.h"
#include "keyword_words.h"
#include "text.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

std::uint64_t HashOf(std::string_view text) noexcept {
    return XXH3_64bits(text.data(), text.size());
}

// How strict a form is: a negative blocks keywords of its own strictness or more.
int Strictness(MatchForm form) noexcept {
    return form == MatchForm::Broad ? 0 : form == MatchForm::Phrase ? 1 : 2;
}

// Values filed under 64-bit hashes in one open-addressed table: a lookup is one probe, or a
// few, into memory that stays in the cache for the few thousand hashes of a negative list.
class CHashRanges {
public:
    // entries: (hash, value); taken over and sorted.
    void Build(std::vector<std::pair<std::uint64_t, std::uint64_t>>& entries) {
        std::sort(entries.begin(), entries.end());
        std::size_t distinct = 0;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (i == 0 || entries[i].first != entries[i - 1].first) ++distinct;
        const std::size_t slots = std::bit_ceil(std::max<std::size_t>(distinct * 2, 16));
        m_slots.assign(slots, Slot{});
        m_mask = slots - 1;
        m_values.clear();
        m_values.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size();) {
            const std::uint64_t hash = entries[i].first;
            Slot slot{hash, static_cast<std::uint32_t>(m_values.size()), 0};
            for (; i < entries.size() && entries[i].first == hash; ++i) {
                m_values.push_back(entries[i].second);
                ++slot.count;
            }
            std::size_t at = hash & m_mask;
            while (m_slots[at].count != 0) at = (at + 1) & m_mask;
            m_slots[at] = slot;
        }
    }

    std::span<const std::uint64_t> Find(std::uint64_t hash) const noexcept {
        if (m_slots.empty()) return {};
        for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (slot.count == 0) return {};
            if (slot.hash == hash) return {m_values.data() + slot.begin, slot.count};
        }
    }

private:
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t begin = 0;
        std::uint32_t count = 0;  // 0: a free slot
    };
    std::vector<Slot> m_slots;
    std::vector<std::uint64_t> m_values;
    std::size_t m_mask = 0;
};

// A word index entry: the negative's number and where the word it is filed under stands in
// it, so a phrase is compared from the keyword's word that matched.
constexpr unsigned kPositionBits = 8;
constexpr std::uint64_t kMaxPosition = (1u << kPositionBits) - 1;

void AddOnce(std::vector<std::uint32_t>& numbers, std::uint32_t number) {
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
        numbers.push_back(number);
}

}  // namespace

std::vector<NegativeKeyword> ReadNegativeList(std::string_view text) {
    std::vector<NegativeKeyword> negatives;
    std::unordered_set<std::string> seen;
    ForEachBoxLine(text, [&](std::string_view line) {
        const std::optional<KeywordLine> parsed = ParseKeywordLine(line);
        if (!parsed || parsed->keyword.empty()) return;
        NegativeKeyword negative{std::string(parsed->keyword), parsed->form};
        if (seen.insert(NegativeInSyntax(negative)).second) negatives.push_back(std::move(negative));
    });
    return negatives;
}

std::string NegativeInSyntax(const NegativeKeyword& negative) {
    std::string shown;
    AppendKeywordInForm(shown, negative.keyword, negative.form, false);
    return shown;
}

struct CNegativeIndex::State {
    struct Word {
        std::uint32_t offset = 0;  // into texts
        std::uint32_t length = 0;
        std::uint64_t hash = 0;
    };
    struct Negative {
        std::uint32_t offset = 0, length = 0;  // its comparable text in texts
        std::uint32_t firstWord = 0, words = 0;
        MatchForm form = MatchForm::Broad;
        std::uint32_t scope = kCampaignScope;
    };

    std::string texts;
    std::vector<Word> words;
    std::vector<Negative> negatives;
    CHashRanges byText;  // every negative under its whole text
    CHashRanges byWord;  // broad and phrase negatives under their rarest word
    bool built = false;

    std::string_view TextOf(const Negative& n) const {
        return std::string_view(texts).substr(n.offset, n.length);
    }
    std::string_view TextOf(const Word& w) const {
        return std::string_view(texts).substr(w.offset, w.length);
    }
};

CNegativeIndex::CNegativeIndex() : m_state(std::make_unique<State>()) {}
CNegativeIndex::~CNegativeIndex() = default;

std::uint32_t CNegativeIndex::Add(std::string_view keyword, MatchForm form,
                                  std::uint32_t scope) {
    State& s = *m_state;
    State::Negative negative;
    negative.offset = static_cast<std::uint32_t>(s.texts.size());
    AppendComparable(s.texts, keyword);
    negative.length = static_cast<std::uint32_t>(s.texts.size() - negative.offset);
    negative.firstWord = static_cast<std::uint32_t>(s.words.size());
    negative.form = form;
    negative.scope = scope;
    std::uint32_t at = negative.offset;
    ForEachComparableWord(s.TextOf(negative), [&](std::string_view word) {
        s.words.push_back({at, static_cast<std::uint32_t>(word.size()), HashOf(word)});
        at += static_cast<std::uint32_t>(word.size()) + 1;
    });
    negative.words = static_cast<std::uint32_t>(s.words.size()) - negative.firstWord;
    s.negatives.push_back(negative);
    s.built = false;
    return static_cast<std::uint32_t>(s.negatives.size() - 1);
}

bool CNegativeIndex::Empty() const noexcept { return m_state->negatives.empty(); }

void CNegativeIndex::Build() {
    State& s = *m_state;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
    entries.reserve(s.negatives.size());
    for (std::uint32_t id = 0; id < s.negatives.size(); ++id) {
        const State::Negative& n = s.negatives[id];
        if (n.words > 0) entries.emplace_back(HashOf(s.TextOf(n)), id);
    }
    s.byText.Build(entries);

    // A broad or phrase negative is filed under the word fewest negatives hold, so a keyword
    // holding a common word ("free" in a thousand phrases) meets only the negatives that
    // share its rarer words.
    std::unordered_map<std::uint64_t, std::uint32_t> holding;
    const auto wordsOf = [&](const State::Negative& n) {
        return std::span<const State::Word>(s.words).subspan(n.firstWord, n.words);
    };
    for (const State::Negative& n : s.negatives) {
        if (n.form == MatchForm::Exact) continue;
        for (const State::Word& w : wordsOf(n)) ++holding[w.hash];
    }
    entries.clear();
    for (std::uint32_t id = 0; id < s.negatives.size(); ++id) {
        const State::Negative& n = s.negatives[id];
        if (n.form == MatchForm::Exact || n.words == 0) continue;
        const std::span<const State::Word> words = wordsOf(n);
        std::size_t rarest = 0;
        for (std::size_t i = 1; i < std::min<std::size_t>(words.size(), kMaxPosition + 1); ++i)
            if (holding[words[i].hash] < holding[words[rarest].hash]) rarest = i;
        entries.emplace_back(words[rarest].hash, (std::uint64_t{id} << kPositionBits) | rarest);
    }
    s.byWord.Build(entries);
    s.built = true;
}

void CNegativeIndex::Check(std::string_view keyword, MatchForm form, std::uint32_t scope,
                           NegativeMatches& found) const {
    const State& s = *m_state;
    found.Clear();
    if (!s.built || s.negatives.empty()) return;
    std::string& text = found.comparable;
    text.clear();
    AppendComparable(text, keyword);
    if (text.empty()) return;
    std::vector<std::uint64_t>& spans = found.wordSpans;
    std::vector<std::uint64_t>& hashes = found.wordHashes;
    spans.clear();
    hashes.clear();
    std::uint64_t at = 0;
    ForEachComparableWord(text, [&](std::string_view word) {
        spans.push_back((at << 32) | word.size());
        hashes.push_back(HashOf(word));
        at += word.size() + 1;
    });
    const auto keywordWord = [&](std::size_t i) {
        return std::string_view(text).substr(spans[i] >> 32, spans[i] & 0xFFFFFFFFu);
    };
    const auto applies = [&](const State::Negative& n) {
        return n.scope == kCampaignScope || n.scope == scope;
    };
    const auto sameWord = [&](const State::Word& w, std::size_t i) {
        return w.hash == hashes[i] && s.TextOf(w) == keywordWord(i);
    };

    for (const std::uint64_t value : s.byText.Find(HashOf(text))) {
        const auto id = static_cast<std::uint32_t>(value);
        const State::Negative& n = s.negatives[id];
        if (!applies(n) || s.TextOf(n) != text) continue;
        if (Strictness(n.form) <= Strictness(form))
            AddOnce(found.blocking, id);
        else
            found.sameTextStricter.push_back(id);
    }
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        for (const std::uint64_t value : s.byWord.Find(hashes[i])) {
            const auto id = static_cast<std::uint32_t>(value >> kPositionBits);
            const State::Negative& n = s.negatives[id];
            if (!applies(n)) continue;
            const std::span<const State::Word> words =
                std::span<const State::Word>(s.words).subspan(n.firstWord, n.words);
            bool blocks = true;
            if (n.form == MatchForm::Broad) {
                for (const State::Word& w : words) {
                    bool held = false;
                    for (std::size_t k = 0; k < hashes.size() && !held; ++k)
                        held = sameWord(w, k);
                    if (!(blocks = held)) break;
                }
            } else {
                const std::size_t position = value & kMaxPosition;
                if (form == MatchForm::Broad || position > i || i - position + words.size() > hashes.size())
                    continue;
                const std::size_t start = i - position;
                for (std::size_t k = 0; k < words.size() && blocks; ++k)
                    blocks = sameWord(words[k], start + k);
            }
            if (blocks) AddOnce(found.blocking, id);
        }
    }
}

namespace {

void AppendShown(std::string& out, std::string_view text) {
    out += "\u201c";
    AppendVisibly(out, text);
    out += "\u201d";
}

void AppendNegatives(std::string& out, const std::vector<BlockingNegative>& negatives,
                     std::size_t examples, std::string_view verb, std::string_view beside) {
    const std::size_t shown = std::min(examples, negatives.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const BlockingNegative& n = negatives[i];
        out += "\n  ";
        AppendShown(out, NegativeInSyntax(n.negative));
        if (n.adGroup.empty()) {
            out += " (campaign negative)";
        } else {
            out += " (in ad group ";
            AppendShown(out, n.adGroup);
            out += ")";
        }
        out += " " + std::string(verb) + " " + WithThousands(n.keywords) + ", " +
               std::string(beside) + " ";
        AppendShown(out, n.example);
    }
    if (negatives.size() > shown)
        out += "\n  and " + Counted(negatives.size() - shown, "more negative", "more negatives");
}

}  // namespace

std::string DescribeConflicts(const NegativeConflicts& conflicts, std::string_view platform,
                              std::string_view afterBlocked, std::size_t examples) {
    std::string out;
    if (conflicts.blocked) {
        out += Counted(conflicts.blocked, "keyword is", "keywords are") +
               " blocked by a negative keyword of " +
               (conflicts.blocked == 1 ? "its" : "their") + " campaign or ad group, so " +
               std::string(platform) + " would never show " +
               (conflicts.blocked == 1 ? "it" : "them") + ":";
        AppendNegatives(out, conflicts.blocking, examples, "blocks", "such as");
        if (!afterBlocked.empty()) out.append("\n  ").append(afterBlocked);
    }
    if (conflicts.sameTextStricter) {
        if (!out.empty()) out += "\n";
        out += Counted(conflicts.sameTextStricter, "keyword has", "keywords have") +
               " a stricter negative of the same text, which " + std::string(platform) +
               " reports as a possibly intentional conflict (not blocked):";
        AppendNegatives(out, conflicts.stricter, examples, "meets", "such as");
    }
    return out;
}
