/*
 * Turns match forms into names and back, and keyword lines into keyword, form and sign and back.
 * The name functions share kMatchFormChoices, so what FormatMatchForms writes ParseMatchForms can
 * read, and output follows that table's order, not the order typed. ToNegativeLines asks
 * ParseKeywordLine whether a line is negative already, so both agree on the syntax. Nothing is
 * kept between calls.
 */
#include "match_forms.h"

namespace {

constexpr std::array kForms = ChoiceValues(kMatchFormChoices);

}  // namespace

std::string_view MatchFormName(MatchForm form) noexcept {
    return ChoiceOf(kMatchFormChoices, form).name;
}

std::optional<MatchForms> ParseMatchForms(std::string_view text) {
    MatchForms forms;
    // Held apart from forms until the end because All() replaces the whole value, its negative
    // flag included: "negative,all" would otherwise lose its sign.
    bool negative = false;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view name = Trim(text.substr(0, comma));
        if (EqualsIgnoringAsciiCase(name, "negative")) {
            negative = true;
        } else if (EqualsIgnoringAsciiCase(name, "all")) {
            forms = MatchForms::All();
        } else {
            const std::optional<MatchForm> form = FindChoice(kMatchFormChoices, name);
            if (!form) return std::nullopt;
            forms = forms.With(*form);
        }
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (forms.Empty()) return std::nullopt;
    return forms.AsNegative(negative);
}

std::string FormatMatchForms(MatchForms forms) {
    std::string out;
    for (MatchForm form : kForms) {
        if (!forms.Has(form)) continue;
        if (!out.empty()) out += ',';
        out += MatchFormName(form);
    }
    if (forms.Negative()) out += out.empty() ? "negative" : ",negative";
    return out;
}

std::string MatchFormsInWords(MatchForms forms, std::string_view conjunction) {
    std::string out;
    unsigned left = forms.Count();
    for (MatchForm form : kForms) {
        if (!forms.Has(form)) continue;
        out += MatchFormName(form);
        --left;
        // left counts the forms still to come. With all three and "or", it is 2 after broad (a
        // comma), 1 after phrase (the conjunction) and 0 after exact: "broad, phrase or exact".
        if (left > 1) out += ", ";
        if (left == 1) out.append(" ").append(conjunction).append(" ");
    }
    return out;
}

// The keyword returned is a view into line, so the caller's text must outlive it. Only one leading
// '-' is taken: --shoes gives the negative keyword -shoes.
std::optional<KeywordLine> ParseKeywordLine(std::string_view line) noexcept {
    line = Trim(line);
    if (line.empty()) return std::nullopt;
    KeywordLine parsed;
    if (line.front() == '-') {
        parsed.negative = true;
        line = TrimLeft(line.substr(1));
    }
    // The size check covers the empty rest of a lone "-", where front() is not allowed, and keeps
    // a single quote from counting as both markers.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        parsed.form = MatchForm::Phrase;
        line = line.substr(1, line.size() - 2);
    } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        parsed.form = MatchForm::Exact;
        line = line.substr(1, line.size() - 2);
    }
    parsed.keyword = Trim(line);
    // A keyword that begins with '-' inside the markers ("-cheap shoes", the phrase form of
    // the broad line -cheap shoes) is negative as its broad form is, so that every form of
    // one combination goes out alike.
    if (!parsed.negative && parsed.form != MatchForm::Broad && parsed.keyword.starts_with('-')) {
        parsed.negative = true;
        parsed.keyword = TrimLeft(parsed.keyword.substr(1));
    }
    return parsed;
}

void AppendKeywordInForm(std::string& out, std::string_view keyword, MatchForm form,
                         bool negative) {
    if (negative) out += '-';
    switch (form) {
    case MatchForm::Broad: out += keyword; break;
    case MatchForm::Phrase:
        out += '"';
        out += keyword;
        out += '"';
        break;
    case MatchForm::Exact:
        out += '[';
        out += keyword;
        out += ']';
        break;
    }
}

Text ToNegativeLines(std::string_view lineText) {
    Text out;
    out.reserve(lineText.size() + lineText.size() / 8);
    ForEachBoxLine(lineText, [&](std::string_view line) {
        line = Trim(line);
        // This also makes the dereference below valid: ParseKeywordLine gives nullopt for blank
        // lines only.
        if (line.empty()) return;
        // Negative as the box's syntax reads it: behind a '-', or one just inside the markers.
        if (!ParseKeywordLine(line)->negative) out += '-';
        out += line;
        out += kLineBreak;
    });
    return out;
}
