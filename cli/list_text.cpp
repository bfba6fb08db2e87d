#include "list_text.h"

#include <algorithm>
#include <cstring>

std::optional<ListEncoding> ListEncodingFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (lower == "utf-8" || lower == "utf8") return ListEncoding::kUtf8;
    if (lower == "utf-16le" || lower == "utf16le") return ListEncoding::kUtf16Le;
    if (lower == "utf-16be" || lower == "utf16be") return ListEncoding::kUtf16Be;
    if (lower == "windows-1252" || lower == "cp1252") return ListEncoding::kWindows1252;
    return std::nullopt;
}

void UseLineFeeds(Text& text) {
    char* const begin = text.data();
    char* const end = begin + text.size();
    char* write = begin;
    const char* read = begin;
    while (read < end) {
        const auto* cr = static_cast<const char*>(std::memchr(read, '\r', end - read));
        const char* stop = cr ? cr : end;
        if (write != read) std::memmove(write, read, stop - read);
        write += stop - read;
        read = stop;
        if (!cr) break;
        ++read;
        if (read == end || *read != '\n') *write++ = '\r';  // a CR of its own is kept
    }
    text.resize(write - begin);
}
