#pragma once
// A plain transcription of the keyword algorithms as first described: quadratic
// de-duplication and every triple held in a list. It exists only to check the engine against
// on random input, so it favours being obviously the described steps over being fast. The
// two result rules the engine adds are applied here too: a keyword that is empty once its
// markers are removed gives no line, and a form with no line left gives nothing. So is the
// mend of the joins: keywords are trimmed before they are joined, and an empty one is joined
// as nothing.
//
// Generate adds the mend of match syntax: each list line is its keyword without the syntax
// (trimmed, one opening and one closing marker off, trimmed again) before it is joined, the
// joined line is written in each form as it stands, and a result holds each line once across
// its forms. GenerateAsDescribed leaves it out: on lists whose lines have no marker at
// either end, the two give the same bytes.
//
// The patterns are transcribed as plainly: every combination of every pattern built in a
// list, each written line made uniform, and the repeats dropped by comparing every line
// with every line kept before it; their keywords lose their match syntax as above.

#include <string>
#include <vector>

namespace reference {

// How a line is joined and made uniform.
struct Style {
    bool space = true;  // the joiner: one space, or nothing
    bool lowercase = false;
    bool squeezeSpaces = false;
    bool noRepeatedWords = false;  // a line that says a word twice, in any letter case, goes
};

int Generate(std::string list1, std::string list2, std::string list3, std::string* results1,
             std::string* results2, bool broad, bool phrase, bool exact, Style style = {});
int GenerateAsDescribed(std::string list1, std::string list2, std::string list3,
                        std::string* results1, std::string* results2, bool broad, bool phrase,
                        bool exact, Style style = {});

struct PatternOutcome {
    std::string lines;
    int count = 0;
    std::vector<int> perPattern;  // lines each pattern wrote that no earlier line had
    // For each line, the keyword of the ad-group list it was made with, as trimmed; sourceless
    // where the line's pattern does not name that list.
    std::vector<std::string> sources;
    std::vector<bool> hasSource;
};

// lists[n - 1] is list n; a pattern is the list numbers in its order. adGroupList 0 records no
// sources.
PatternOutcome GeneratePatterns(const std::vector<std::string>& lists,
                                const std::vector<std::vector<int>>& patterns, bool broad,
                                bool phrase, bool exact, Style style = {}, int adGroupList = 0);

// The simple lower-case mapping applied to each UTF-8 character, other bytes kept.
std::string Lowercase(const std::string& text);

std::string Wrap(std::string& text, int mode);
// The separator must not be empty.
int Split(std::vector<std::string>& out, const std::string& text, const std::string& separator);
bool Join(const std::vector<std::string>& in, std::string& out, const std::string& separator);
std::string UniqueLines(std::string text);

}  // namespace reference
