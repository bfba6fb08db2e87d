#pragma once
// A plain transcription of the keyword algorithms as first described: quadratic
// de-duplication and every triple held in a list. It exists only to check the engine against
// on random input, so it favours being obviously the described steps over being fast. The
// two result rules the engine adds are applied here too: a keyword that is empty once its
// markers are removed gives no line, and a form with no line left gives nothing.

#include <string>
#include <vector>

namespace reference {

int Generate(std::string list1, std::string list2, std::string list3, std::string* results1,
             std::string* results2, bool broad, bool phrase, bool exact);

std::string Wrap(std::string& text, int mode);
// The separator must not be empty.
int Split(std::vector<std::string>& out, const std::string& text, const std::string& separator);
bool Join(const std::vector<std::string>& in, std::string& out, const std::string& separator);
std::string UniqueLines(std::string text);

}  // namespace reference
