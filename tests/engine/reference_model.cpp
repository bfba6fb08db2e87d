#include "reference_model.h"

#include "unicode_tables.h"

namespace reference {
namespace {

using List = std::vector<std::string>;
const char* const kSep = "\r\n";

bool IsWhite(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

void TrimLeftInPlace(std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    s.erase(0, i);
}

void TrimRightInPlace(std::string& s) {
    while (!s.empty() && IsWhite(s.back())) s.pop_back();
}

bool IsOpening(char c) { return c == '"' || c == '['; }
bool IsClosing(char c) { return c == '"' || c == ']'; }

bool Contains(const List& list, std::string item) {
    TrimRightInPlace(item);
    TrimLeftInPlace(item);
    for (const std::string& e : list) {
        std::string copy = e;
        TrimRightInPlace(copy);
        TrimLeftInPlace(copy);
        if (copy == item) return true;
    }
    return false;
}

// The line some keywords make: each trimmed, an empty one left out, the rest joined.
std::string JoinKeywords(const List& keywords, const Style& style) {
    std::string line;
    for (std::string keyword : keywords) {
        TrimRightInPlace(keyword);
        TrimLeftInPlace(keyword);
        if (keyword.empty()) continue;
        if (!line.empty() && style.space) line += " ";
        line += keyword;
    }
    return line;
}

int AddPair(std::string first, std::string second, List* out, const Style& style) {
    out->push_back(JoinKeywords({first, second}, style));
    out->push_back(JoinKeywords({second, first}, style));
    return static_cast<int>(out->size());
}

// Every character beyond ASCII with Unicode's White_Space property, as UTF-8, written out
// here rather than taken from the engine's tables.
const char* const kWideWhiteSpace[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
    "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

std::string Normalised(std::string line, const Style& style) {
    if (style.lowercase) line = Lowercase(line);
    if (style.squeezeSpaces) {
        // No such sequence can start inside another character, so each one found is one.
        for (const std::string wide : kWideWhiteSpace)
            for (std::size_t at = line.find(wide); at != std::string::npos; at = line.find(wide))
                line.replace(at, wide.size(), " ");
        TrimRightInPlace(line);
        TrimLeftInPlace(line);
        std::string squeezed;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (!IsWhite(line[i])) {
                squeezed += line[i];
                continue;
            }
            squeezed += ' ';
            while (i + 1 < line.size() && IsWhite(line[i + 1])) ++i;
        }
        line = squeezed;
    }
    return line;
}

// The line's words, split at every white space, each in small letters: does one come twice?
bool SaysAWordTwice(std::string line) {
    line = Lowercase(line);
    for (const std::string wide : kWideWhiteSpace)
        for (std::size_t at = line.find(wide); at != std::string::npos; at = line.find(wide))
            line.replace(at, wide.size(), " ");
    std::vector<std::string> words;
    std::string word;
    for (const char c : line + " ") {
        if (!IsWhite(c)) {
            word += c;
            continue;
        }
        if (!word.empty()) words.push_back(word);
        word.clear();
    }
    for (std::size_t i = 0; i < words.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (words[i] == words[j]) return true;
    return false;
}

}  // namespace

int Split(std::vector<std::string>& out, const std::string& text, const std::string& separator) {
    std::size_t start = 0;
    std::size_t pos = text.find(separator, 0);
    while (pos != std::string::npos) {
        out.push_back(text.substr(start, pos - start));
        start = pos + separator.size();
        pos = text.find(separator, pos + separator.size());
    }
    return static_cast<int>(out.size());
}

bool Join(const std::vector<std::string>& in, std::string& out, const std::string& separator) {
    if (in.empty()) return false;
    out.clear();
    for (const std::string& e : in) out += e + separator;
    return true;
}

std::string UniqueLines(std::string text) {
    TrimRightInPlace(text);
    text += kSep;
    List lines;
    Split(lines, text, kSep);
    const List probe = lines;
    List kept;
    for (std::size_t i = 0; i < probe.size(); ++i) {
        std::string q = probe[i];
        TrimRightInPlace(q);
        TrimLeftInPlace(q);
        if (q.empty()) continue;
        for (std::size_t j = 0; j < lines.size(); ++j) {
            std::string r = probe[j];
            TrimRightInPlace(r);
            TrimLeftInPlace(r);
            if (r == q && !Contains(kept, q)) kept.push_back(q);
        }
    }
    std::string result;
    Join(kept, result, kSep);
    return result;
}

namespace {

std::string WrapNormalised(std::string& text, int mode, const Style& style) {
    TrimLeftInPlace(text);
    TrimRightInPlace(text);
    text += kSep;
    List lines;
    Split(lines, text, kSep);
    std::string acc;
    for (const std::string& element : lines) {
        // Added rule: each line is made uniform as the style asks before it is wrapped, so
        // white space it squeezes away at an end leaves a marker at that end.
        std::string r = Normalised(element, style);
        // Added rule: a line that says a word twice is left out when asked.
        if (style.noRepeatedWords && SaysAWordTwice(r)) continue;
        TrimLeftInPlace(r);
        TrimRightInPlace(r);
        List written{r};
        if (!r.empty()) {
            // Added rule: a keyword of markers and white space only gives no line at all.
            if (mode >= 0 && mode <= 3) {
                std::string keyword = r;
                if (IsOpening(keyword.front())) keyword.erase(0, 1);
                if (!keyword.empty() && IsClosing(keyword.back())) keyword.pop_back();
                TrimLeftInPlace(keyword);
                TrimRightInPlace(keyword);
                if (keyword.empty()) continue;
            }
            switch (mode) {
                case 0:
                    if (IsOpening(r.front())) r.erase(0, 1);
                    if (!r.empty() && IsClosing(r.back())) r.pop_back();
                    written = {r};
                    break;
                case 1:
                    if (IsOpening(r.front())) r.erase(0, 1);
                    r = "\"" + r;
                    if (IsClosing(r.back())) r.pop_back();
                    written = {r + "\""};
                    break;
                case 2:
                    if (IsOpening(r.front())) r.erase(0, 1);
                    r = "[" + r;
                    if (IsClosing(r.back())) r.pop_back();
                    written = {r + "]"};
                    break;
                case 3: {
                    std::string b = r;
                    if (IsOpening(b.front())) b.erase(0, 1);
                    if (!b.empty() && IsClosing(b.back())) b.pop_back();
                    written = {b, "\"" + b + "\"", "[" + b + "]"};
                    break;
                }
                default:
                    break;
            }
        }
        for (const std::string& line : written) acc += line + kSep;
    }
    acc = UniqueLines(acc);
    TrimLeftInPlace(acc);
    TrimRightInPlace(acc);
    // Added rule: a form with no line left contributes nothing, not one empty line.
    if (acc.empty()) return acc;
    acc += kSep;
    return acc;
}

// A list's line as its keyword: trimmed, one opening marker off the front, one closing
// marker off the back, trimmed again.
std::string WithoutSyntax(std::string line) {
    TrimLeftInPlace(line);
    TrimRightInPlace(line);
    if (!line.empty() && IsOpening(line.front())) line.erase(0, 1);
    if (!line.empty() && IsClosing(line.back())) line.pop_back();
    TrimLeftInPlace(line);
    TrimRightInPlace(line);
    return line;
}

// The keywords of a list text for the patterns: its lines without match syntax, those that
// leave nothing skipped.
List PatternKeywords(std::string text) {
    TrimRightInPlace(text);
    text += kSep;
    List lines, keywords;
    Split(lines, text, kSep);
    for (const std::string& line : lines) {
        const std::string keyword = WithoutSyntax(line);
        if (!keyword.empty()) keywords.push_back(keyword);
    }
    return keywords;
}

// One line in the form mode gives it, as it stands: broad, "phrase", [exact] or all three.
List Forms(const std::string& line, int mode) {
    switch (mode) {
        case 0: return {line};
        case 1: return {"\"" + line + "\""};
        case 2: return {"[" + line + "]"};
        default: return {line, "\"" + line + "\"", "[" + line + "]"};
    }
}

// The lines of text in the forms of modes, one mode after the other, each line made
// uniform before it is written and kept once in all: what a result of the mended
// combination holds.
std::string WriteForms(std::string text, const std::vector<int>& modes, const Style& style) {
    TrimLeftInPlace(text);
    TrimRightInPlace(text);
    text += kSep;
    List lines;
    Split(lines, text, kSep);
    List kept;
    for (int mode : modes) {
        for (const std::string& element : lines) {
            std::string line = Normalised(element, style);
            TrimLeftInPlace(line);
            TrimRightInPlace(line);
            if (line.empty()) continue;
            // Added rule: a line that says a word twice is left out when asked.
            if (style.noRepeatedWords && SaysAWordTwice(line)) continue;
            for (const std::string& form : Forms(line, mode))
                if (!Contains(kept, form)) kept.push_back(form);
        }
    }
    std::string result;
    Join(kept, result, kSep);
    return result;
}

std::vector<int> ModesOf(bool broad, bool phrase, bool exact) {
    if (broad && phrase && exact) return {3};
    std::vector<int> modes;
    if (broad) modes.push_back(0);
    if (phrase) modes.push_back(1);
    if (exact) modes.push_back(2);
    return modes;
}

}  // namespace

std::string Wrap(std::string& text, int mode) { return WrapNormalised(text, mode, Style{}); }

std::string Lowercase(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                   : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F
                                                                                  : lead & 0x07;
        if (length == 0 || i + length > text.size()) length = 0;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) length = 0;
            cp = (cp << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (length == 0 || cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += text[i];
            ++i;
            continue;
        }
        const char32_t lower = SimpleLowercase(cp);
        if (lower < 0x80) {
            out += static_cast<char>(lower);
        } else if (lower < 0x800) {
            out += static_cast<char>(0xC0 | (lower >> 6));
            out += static_cast<char>(0x80 | (lower & 0x3F));
        } else if (lower < 0x10000) {
            out += static_cast<char>(0xE0 | (lower >> 12));
            out += static_cast<char>(0x80 | ((lower >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (lower & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (lower >> 18));
            out += static_cast<char>(0x80 | ((lower >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((lower >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (lower & 0x3F));
        }
        i += static_cast<std::size_t>(length);
    }
    return out;
}

int Generate(std::string list1, std::string list2, std::string list3, std::string* results1,
             std::string* results2, bool broad, bool phrase, bool exact, Style style) {
    List l1, l2, l3, pairs, triples;
    std::string* texts[] = {&list1, &list2, &list3};
    List* lists[] = {&l1, &l2, &l3};
    for (int k = 0; k < 3; ++k) {
        std::string copy = *texts[k];
        TrimRightInPlace(copy);
        copy += kSep;
        Split(*lists[k], copy, kSep);
        for (std::string& keyword : *lists[k]) keyword = WithoutSyntax(keyword);
    }
    for (const std::string& a : l1)
        for (const std::string& b : l2) AddPair(a, b, &pairs, style);
    for (const std::string& p : pairs)
        for (const std::string& c : l3) AddPair(p, c, &triples, style);
    std::string t12, t123;
    Join(pairs, t12, kSep);
    Join(triples, t123, kSep);
    const std::vector<int> modes = ModesOf(broad, phrase, exact);
    *results1 = WriteForms(t12, modes, style);
    *results2 = WriteForms(t123, modes, style);
    List counted;
    return Split(counted, *results2, kSep);
}

int GenerateAsDescribed(std::string list1, std::string list2, std::string list3,
                        std::string* results1, std::string* results2, bool broad, bool phrase,
                        bool exact, Style style) {
    List l1, l2, l3, pairs, triples;
    std::string* texts[] = {&list1, &list2, &list3};
    List* lists[] = {&l1, &l2, &l3};
    for (int k = 0; k < 3; ++k) {
        std::string copy = *texts[k];
        TrimRightInPlace(copy);
        copy += kSep;
        Split(*lists[k], copy, kSep);
    }
    for (const std::string& a : l1)
        for (const std::string& b : l2) AddPair(a, b, &pairs, style);
    for (const std::string& p : pairs)
        for (const std::string& c : l3) AddPair(p, c, &triples, style);
    std::string t12, t123;
    Join(pairs, t12, kSep);
    Join(triples, t123, kSep);
    if (broad && phrase && exact) {
        *results1 = WrapNormalised(t12, 3, style);
        *results2 = WrapNormalised(t123, 3, style);
    } else {
        if (broad) {
            *results1 = WrapNormalised(t12, 0, style);
            *results2 = WrapNormalised(t123, 0, style);
        }
        if (phrase) {
            *results1 += WrapNormalised(t12, 1, style);
            *results2 += WrapNormalised(t123, 1, style);
        }
        if (exact) {
            *results1 += WrapNormalised(t12, 2, style);
            *results2 += WrapNormalised(t123, 2, style);
        }
    }
    List counted;
    return Split(counted, *results2, kSep);
}

PatternOutcome GeneratePatterns(const std::vector<std::string>& lists,
                                const std::vector<std::vector<int>>& patterns, bool broad,
                                bool phrase, bool exact, Style style, int adGroupList) {
    std::vector<List> keywords;
    for (const std::string& text : lists) keywords.push_back(PatternKeywords(text));
    const std::vector<int> wrapModes = ModesOf(broad, phrase, exact);
    PatternOutcome outcome;
    outcome.perPattern.assign(patterns.size(), 0);
    List kept;
    for (int mode : wrapModes) {
        for (std::size_t p = 0; p < patterns.size(); ++p) {
            const std::vector<int>& pattern = patterns[p];
            // Every choice of one keyword from each list, the first list's changing slowest.
            std::vector<List> combinations{{}};
            std::vector<std::vector<std::size_t>> choices{{}};
            for (int list : pattern) {
                std::vector<List> longer;
                std::vector<std::vector<std::size_t>> longerChoices;
                for (std::size_t c = 0; c < combinations.size(); ++c) {
                    const List& chosen = keywords[static_cast<std::size_t>(list - 1)];
                    for (std::size_t k = 0; k < chosen.size(); ++k) {
                        longer.push_back(combinations[c]);
                        longer.back().push_back(chosen[k]);
                        longerChoices.push_back(choices[c]);
                        longerChoices.back().push_back(k);
                    }
                }
                combinations = longer;
                choices = longerChoices;
            }
            for (std::size_t c = 0; c < combinations.size(); ++c) {
                std::string line = Normalised(JoinKeywords(combinations[c], style), style);
                TrimLeftInPlace(line);
                TrimRightInPlace(line);
                List writtenLines;
                if (!line.empty() && !(style.noRepeatedWords && SaysAWordTwice(line)))
                    writtenLines = Forms(line, mode);
                for (const std::string& w : writtenLines) {
                    bool repeat = false;
                    for (const std::string& earlier : kept) repeat = repeat || earlier == w;
                    if (repeat) continue;
                    kept.push_back(w);
                    ++outcome.perPattern[p];
                    bool hasSource = false;
                    std::string source;
                    for (std::size_t i = 0; i < pattern.size(); ++i) {
                        if (pattern[i] != adGroupList) continue;
                        hasSource = true;
                        source = combinations[c][i];
                    }
                    outcome.sources.push_back(source);
                    outcome.hasSource.push_back(hasSource);
                }
            }
        }
    }
    Join(kept, outcome.lines, kSep);
    outcome.count = static_cast<int>(kept.size());
    return outcome;
}

}  // namespace reference
