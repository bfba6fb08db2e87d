#include "line_breaks.h"

namespace {

// The CRs and LFs that stand alone, each of which gains its partner.
std::size_t LoneBreakBytes(std::string_view text) noexcept {
    std::size_t lone = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++lone;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++lone;
    }
    return lone;
}

}  // namespace

Text NormaliseLineBreaks(std::string_view text) {
    // Exactly the size needed: a list of short lines with LF ends grows by more than any
    // fixed share guessed ahead, and growing the text past a guess copies it into a buffer
    // twice its size, the largest memory reading a list then needs.
    const std::size_t added = LoneBreakBytes(text);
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

void NormaliseLineBreaksInPlace(Text& text) {
    const std::size_t added = LoneBreakBytes(text);
    if (added == 0) return;
    std::size_t read = text.size();
    text.resize(read + added);
    // From the end backwards, so that every byte is moved once and before it is written over:
    // what is still to be read always lies below where the next byte is written.
    char* const data = text.data();
    std::size_t write = text.size();
    while (read > 0) {
        const char c = data[--read];
        // The CR of a CR LF goes with its LF; a CR met here on its own stood alone.
        if (c == '\n' && read > 0 && data[read - 1] == '\r') --read;
        if (c == '\n' || c == '\r') {
            data[--write] = '\n';
            data[--write] = '\r';
        } else {
            data[--write] = c;
        }
    }
}
