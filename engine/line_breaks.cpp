#include "line_breaks.h"

Text NormaliseLineBreaks(std::string_view text) {
    // Exactly the size needed: a list of short lines with LF ends grows by more than any
    // fixed share guessed ahead, and growing the text past a guess copies it into a buffer
    // twice its size, the largest memory reading a list then needs.
    std::size_t added = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++added;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++added;
    }
    Text out;
    out.reserve(text.size() + added);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, end - pos));
        out.append(kLineBreak);
        pos = end + (text.compare(end, kLineBreak.size(), kLineBreak) == 0 ? 2 : 1);
    }
    return out;
}
