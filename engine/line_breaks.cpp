#include "line_breaks.h"

Text NormaliseLineBreaks(std::string_view text) {
    Text out;
    out.reserve(text.size() + text.size() / 8);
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
