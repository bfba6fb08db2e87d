#include "gdi.h"

#include "module.h"
#include "os/unicode.h"

std::string LoadResourceString(UINT id) {
    // With a zero buffer size LoadStringW hands out a pointer into the resource itself.
    const wchar_t* text = nullptr;
    const int length =
        ::LoadStringW(ModuleInstance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text) return {};
    // Resource strings are stored with a count and no closing null, so the length has to go along.
    return Narrow(std::wstring_view(text, static_cast<std::size_t>(length)));
}

HBITMAP StretchBitmap(HBITMAP source, int width, int height) {
    BITMAP from{};
    if (!source || width <= 0 || height <= 0 || !::GetObjectW(source, sizeof(from), &from))
        return nullptr;
    const HDC screen = ::GetDC(nullptr);
    const HDC sourceDc = ::CreateCompatibleDC(screen);
    const HDC targetDc = ::CreateCompatibleDC(screen);
    // Made from the screen's context, since a new memory context holds a monochrome bitmap and
    // would yield another monochrome one.
    HBITMAP target = ::CreateCompatibleBitmap(screen, width, height);
    if (sourceDc && targetDc && target) {
        // A bitmap can be selected into one context at a time, so source must not be selected
        // elsewhere during the call.
        const HGDIOBJ oldSource = ::SelectObject(sourceDc, source);
        const HGDIOBJ oldTarget = ::SelectObject(targetDc, target);
        // HALFTONE averages the source pixels behind each target pixel; the default mode
        // drops rows and columns, which frays text.
        ::SetStretchBltMode(targetDc, HALFTONE);
        ::SetBrushOrgEx(targetDc, 0, 0, nullptr);
        if (!::StretchBlt(targetDc, 0, 0, width, height, sourceDc, 0, 0, from.bmWidth,
                          from.bmHeight, SRCCOPY)) {
            ::SelectObject(targetDc, oldTarget);
            ::DeleteObject(target);
            // The bitmap was taken out of its context first, as one still selected cannot be
            // deleted.
            target = nullptr;
        } else {
            ::SelectObject(targetDc, oldTarget);
        }
        ::SelectObject(sourceDc, oldSource);
    } else if (target) {
        ::DeleteObject(target);
        target = nullptr;
    }
    if (targetDc) ::DeleteDC(targetDc);
    if (sourceDc) ::DeleteDC(sourceDc);
    ::ReleaseDC(nullptr, screen);
    // The caller owns the result and has to delete it, for instance by giving it to
    // CBitmap::Attach.
    return target;
}

bool TextFitsControl(HWND control, const std::wstring& text) {
    RECT client{};
    if (!::GetClientRect(control, &client)) return true;
    const HDC dc = ::GetDC(control);
    if (!dc) return true;
    // Null means the control uses the system font, which a fresh context already has.
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    SIZE size{};
    const bool measured =
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size) != FALSE;
    if (old) ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    // Only the width counts: in a client area 120 pixels wide, text of 120 fits and text of 121
    // does not.
    return !measured || size.cx <= client.right - client.left;
}

UINT WindowDpi(HWND window) {
    // Looked up at run time: older systems have no GetDpiForWindow.
    using DpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindowFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow && window) {
        if (const UINT dpi = dpiForWindow(window)) return dpi;
    }
    const HDC dc = ::GetDC(window);
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}
