/*
 * Copies the text into a global memory block and hands that block to the clipboard, freeing it
 * here whenever the handover fails.
 */
#include "clipboard.h"

#include <cstring>

bool SetClipboardText(HWND owner, std::wstring_view text) {
    // Room for the terminator CF_UNICODETEXT needs: 3 characters take 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) return false;
    auto* copy = static_cast<wchar_t*>(::GlobalLock(memory));
    std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
    copy[text.size()] = L'\0';
    ::GlobalUnlock(memory);
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(memory);
        return false;
    }
    ::EmptyClipboard();
    // The clipboard owns the memory once it takes it.
    const bool taken = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    ::CloseClipboard();
    if (!taken) ::GlobalFree(memory);
    return taken;
}
