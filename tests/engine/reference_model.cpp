#include "reference_model.h"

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

int AddPair(std::string first, std::string second, List* out) {
    out->push_back(first + " " + second);
    out->push_back(second + " " + first);
    return static_cast<int>(out->size());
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

std::string Wrap(std::string& text, int mode) {
    TrimLeftInPlace(text);
    TrimRightInPlace(text);
    text += kSep;
    List lines;
    Split(lines, text, kSep);
    std::string acc;
    for (const std::string& element : lines) {
        std::string r = element;
        TrimLeftInPlace(r);
        TrimRightInPlace(r);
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
                    break;
                case 1:
                    if (IsOpening(r.front())) r.erase(0, 1);
                    r = "\"" + r;
                    if (IsClosing(r.back())) r.pop_back();
                    r += "\"";
                    break;
                case 2:
                    if (IsOpening(r.front())) r.erase(0, 1);
                    r = "[" + r;
                    if (IsClosing(r.back())) r.pop_back();
                    r += "]";
                    break;
                case 3: {
                    std::string b = r;
                    if (IsOpening(b.front())) b.erase(0, 1);
                    if (!b.empty() && IsClosing(b.back())) b.pop_back();
                    r = b + kSep + "\"" + b + "\"" + kSep + "[" + b + "]";
                    break;
                }
                default:
                    break;
            }
        }
        r += kSep;
        acc += r;
    }
    acc = UniqueLines(acc);
    TrimLeftInPlace(acc);
    TrimRightInPlace(acc);
    // Added rule: a form with no line left contributes nothing, not one empty line.
    if (acc.empty()) return acc;
    acc += kSep;
    return acc;
}

int Generate(std::string list1, std::string list2, std::string list3, std::string* results1,
             std::string* results2, bool broad, bool phrase, bool exact) {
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
        for (const std::string& b : l2) AddPair(a, b, &pairs);
    for (const std::string& p : pairs)
        for (const std::string& c : l3) AddPair(p, c, &triples);
    std::string t12, t123;
    Join(pairs, t12, kSep);
    Join(triples, t123, kSep);
    if (broad && phrase && exact) {
        *results1 = Wrap(t12, 3);
        *results2 = Wrap(t123, 3);
    } else {
        if (broad) {
            *results1 = Wrap(t12, 0);
            *results2 = Wrap(t123, 0);
        }
        if (phrase) {
            *results1 += Wrap(t12, 1);
            *results2 += Wrap(t123, 1);
        }
        if (exact) {
            *results1 += Wrap(t12, 2);
            *results2 += Wrap(t123, 2);
        }
    }
    List counted;
    return Split(counted, *results2, kSep);
}

}  // namespace reference
