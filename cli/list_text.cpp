/*
 * Looks up encoding names and turns CR LF into LF within the text's own buffer.
 */
#include "list_text.h"

#include <cstring>

std::optional<ListEncoding> ListEncodingFromName(std::string_view name) {
    return FindChoice(kListEncodingChoices, name);
}

void UseLineFeeds(Text& text) {
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* write = begin;
    const char* read = begin;
    while (read < end) {
        const auto* cr = static_cast<const char*>(std::memchr(read, '\r', end - read));
        const char* stop = cr ? cr : end;
        // The two ranges may overlap, hence memmove: write trails read by one byte for each CR
        // dropped so far.
        if (write != read) std::memmove(write, read, stop - read);
        write += stop - read;
        read = stop;
        if (!cr) break;
        ++read;
        if (read == end || *read != '\n') *write++ = '\r';  // a CR of its own is kept
    }
    text.resize(write - begin);
}
