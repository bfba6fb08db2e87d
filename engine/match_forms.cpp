#include "match_forms.h"

#include <array>

namespace {

constexpr std::array<MatchForm, 3> kForms = {MatchForm::Broad, MatchForm::Phrase,
                                             MatchForm::Exact};

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view lowerCase) noexcept {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i]) return false;
    }
    return true;
}

std::string_view MatchFormName(MatchForm form) noexcept {
    switch (form) {
    case MatchForm::Broad: return "broad";
    case MatchForm::Phrase: return "phrase";
    case MatchForm::Exact: return "exact";
    }
    return "";
}

std::optional<MatchForms> ParseMatchForms(std::string_view text) {
    MatchForms forms;
    bool negative = false;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view name = Trim(text.substr(0, comma));
        if (EqualsIgnoringAsciiCase(name, "negative")) {
            negative = true;
        } else if (EqualsIgnoringAsciiCase(name, "all")) {
            forms = MatchForms::All();
        } else {
            bool known = false;
            for (MatchForm form : kForms) {
                if (EqualsIgnoringAsciiCase(name, MatchFormName(form))) {
                    forms = forms.With(form);
                    known = true;
                }
            }
            if (!known) return std::nullopt;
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

std::optional<KeywordLine> ParseKeywordLine(std::string_view line) noexcept {
    line = Trim(line);
    if (line.empty()) return std::nullopt;
    KeywordLine parsed;
    if (line.front() == '-') {
        parsed.negative = true;
        line = TrimLeft(line.substr(1));
    }
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
        parsed.form = MatchForm::Phrase;
        line = line.substr(1, line.size() - 2);
    } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        parsed.form = MatchForm::Exact;
        line = line.substr(1, line.size() - 2);
    }
    parsed.keyword = Trim(line);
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
        if (line.empty()) return;
        if (line.front() != '-') out += '-';
        out += line;
        out += kLineBreak;
    });
    return out;
}
