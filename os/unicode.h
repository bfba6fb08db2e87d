#pragma once
// The one place text changes encoding: UTF-8 everywhere in our code, UTF-16 only for the W
// functions of Windows. Windows only.

#include <string>
#include <string_view>

#ifdef _WIN32
// Invalid UTF-8 becomes U+FFFD. Text longer than Windows' conversion takes (2 GB) throws
// std::length_error.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
#endif
