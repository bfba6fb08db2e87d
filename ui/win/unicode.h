#pragma once
// The one place text changes encoding: UTF-8 everywhere in our code, UTF-16 only for the W
// functions of Windows.

#include <string>
#include <string_view>

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
