#pragma once
// Which match-type forms to write, as one value: any of broad, phrase and exact, and whether
// they are written as negative keywords.
//
// It converts both ways, without loss, to each of the older ways of saying the same thing:
// three flags, a WrapMode and a set of KeywordForm bits.
//
//   MatchForms f = MatchForms::FromFlags(true, false, true);   // broad and exact
//   f.Bits() == (kBroadForm | kExactForm); FormatMatchForms(f) == "broad,exact"
//   ParseMatchForms("exact, negative") == MatchForms(MatchForm::Exact).AsNegative()

#include <optional>
#include <string>
#include <string_view>

#include "line_list_tools.h"
#include "named_choices.h"
#include "unique_line_writer.h"

// One form; the values are those of KeywordForm.
enum class MatchForm : unsigned {
    Broad = kBroadForm,    // shoes
    Phrase = kPhraseForm,  // "shoes"
    Exact = kExactForm,    // [shoes]
};

class MatchForms {
public:
    static constexpr unsigned kAllBits = kBroadForm | kPhraseForm | kExactForm;

    constexpr MatchForms() noexcept = default;
    constexpr MatchForms(MatchForm form) noexcept : m_bits(static_cast<unsigned>(form)) {}

    // Bits outside the three forms are dropped.
    static constexpr MatchForms FromBits(unsigned bits, bool negative = false) noexcept {
        MatchForms f;
        f.m_bits = bits & kAllBits;
        f.m_negative = negative;
        return f;
    }
    static constexpr MatchForms FromFlags(bool broad, bool phrase, bool exact,
                                          bool negative = false) noexcept {
        return FromBits((broad ? kBroadForm : 0u) | (phrase ? kPhraseForm : 0u) |
                            (exact ? kExactForm : 0u),
                        negative);
    }
    // A value outside the four modes gives the empty set.
    static constexpr MatchForms FromWrapMode(WrapMode mode) noexcept {
        switch (mode) {
        case WRAP_BROAD: return MatchForm::Broad;
        case WRAP_PHRASE: return MatchForm::Phrase;
        case WRAP_EXACT: return MatchForm::Exact;
        case WRAP_ALL: return FromBits(kAllBits);
        }
        return {};
    }
    static constexpr MatchForms All() noexcept { return FromBits(kAllBits); }

    // The KeywordForm bits CUniqueLineWriter::AddKeyword takes.
    constexpr unsigned Bits() const noexcept { return m_bits; }
    constexpr bool Broad() const noexcept { return Has(MatchForm::Broad); }
    constexpr bool Phrase() const noexcept { return Has(MatchForm::Phrase); }
    constexpr bool Exact() const noexcept { return Has(MatchForm::Exact); }
    constexpr bool Negative() const noexcept { return m_negative; }
    constexpr bool Has(MatchForm form) const noexcept {
        return (m_bits & static_cast<unsigned>(form)) != 0;
    }
    constexpr bool Empty() const noexcept { return m_bits == 0; }
    constexpr unsigned Count() const noexcept {
        return (m_bits & 1u) + ((m_bits >> 1) & 1u) + ((m_bits >> 2) & 1u);
    }

    // One WrapMode stands for a single form or for all three; broad with exact has none.
    constexpr std::optional<WrapMode> ToWrapMode() const noexcept {
        switch (m_bits) {
        case kBroadForm: return WRAP_BROAD;
        case kPhraseForm: return WRAP_PHRASE;
        case kExactForm: return WRAP_EXACT;
        case kAllBits: return WRAP_ALL;
        default: return std::nullopt;
        }
    }

    constexpr MatchForms With(MatchForm form) const noexcept {
        return FromBits(m_bits | static_cast<unsigned>(form), m_negative);
    }
    constexpr MatchForms AsNegative(bool negative = true) const noexcept {
        return FromBits(m_bits, negative);
    }

    friend constexpr bool operator==(MatchForms, MatchForms) noexcept = default;

private:
    unsigned m_bits = 0;
    bool m_negative = false;
};

// The names the command line (--broad) and the session file take. No label: the window's
// check boxes are written in its dialog template, and the editors' tables have their own
// criterion types (CriterionTypeName).
inline constexpr NamedChoice<MatchForm> kMatchFormChoices[] = {
    {MatchForm::Broad, "broad"},
    {MatchForm::Phrase, "phrase"},
    {MatchForm::Exact, "exact"},
};

// "broad", "phrase" or "exact".
std::string_view MatchFormName(MatchForm form) noexcept;

// Names separated by commas (spaces around them allowed), in any order and letter case: broad,
// phrase, exact, all (the three) and negative. Nothing else is accepted, and at least one form
// is needed: "negative" alone, "", "broad,,exact" and "wide" give nullopt.
std::optional<MatchForms> ParseMatchForms(std::string_view text);

// The names in the order broad, phrase, exact, then "negative"; ParseMatchForms reads it back.
// The empty set gives "" (or "negative").
std::string FormatMatchForms(MatchForms forms);

// The names as a sentence gives them, in the order broad, phrase, exact, the last two joined
// by conjunction: phrase and exact with "or" give "phrase or exact". Negative is not said.
std::string MatchFormsInWords(MatchForms forms, std::string_view conjunction);

// One line of a result box read back: the keyword without its match syntax, its form, and
// whether it is negative. The box's syntax decides, so a line starting with '-' is always a
// negative keyword.
struct KeywordLine {
    std::string_view keyword;  // trimmed; may be empty ("", [], -)
    MatchForm form = MatchForm::Broad;
    bool negative = false;
};

// nullopt for a blank line. Only a pair of markers is syntax: [red shoes] is exact and
// "red shoes" phrase, but [red shoes" is the broad keyword [red shoes" as typed.
// Example: -"red shoes" gives {red shoes, Phrase, negative}. A '-' just inside the markers
// counts as one before them: "-red shoes" is negative too, as the broad -red shoes is.
std::optional<KeywordLine> ParseKeywordLine(std::string_view line) noexcept;

// Calls fn(line) for every line of a box's text: lines end in LF or CR LF (the break is not
// part of the line), and text after the last break is a line too.
template <typename Fn>
void ForEachBoxLine(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(line);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
}

// Appends keyword in form, as a result box shows it: red shoes, "red shoes" or [red shoes],
// behind a '-' when negative.
void AppendKeywordInForm(std::string& out, std::string_view keyword, MatchForm form,
                         bool negative);

// Every non-blank line of a result text, trimmed and written as a negative keyword: the forms
// the line already has are kept (shoes, "shoes", [shoes] become -shoes, -"shoes", -[shoes]),
// and a line that is already negative as ParseKeywordLine reads it (-shoes, "-shoes") stays as
// it is, so that it reads back as the same negative keyword. Lines may end in CR LF, LF or
// nothing (the last); the result is a line text, every line ended by CR LF.
Text ToNegativeLines(std::string_view lineText);
