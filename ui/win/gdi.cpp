#include "gdi.h"

#include "module.h"
#include "unicode.h"

std::string LoadResourceString(UINT id) {
    // With a zero buffer size LoadStringW hands out a pointer into the resource itself.
    const wchar_t* text = nullptr;
    const int length =
        ::LoadStringW(ModuleInstance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text) return {};
    return Narrow(std::wstring_view(text, static_cast<std::size_t>(length)));
}
