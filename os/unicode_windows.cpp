#include "os/unicode.h"

#include <windows.h>

#include <limits>
#include <stdexcept>

namespace {

int CheckedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("text too long for Windows");
    return static_cast<int>(size);
}

}  // namespace

// Invalid UTF-8 becomes U+FFFD rather than failing: the engine passes bytes through, and a
// box showing a replacement character is better than one showing nothing.
std::wstring Widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = CheckedLength(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), needed);
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = CheckedLength(utf16.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}
