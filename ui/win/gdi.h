#pragma once
// Owners of GDI objects and paint contexts, so every handle is released on every path.

#include <windows.h>

#include <string>

class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;
    ~CFont() { DeleteObject(); }

    bool CreateFontIndirect(const LOGFONTW& description) {
        DeleteObject();
        m_hFont = ::CreateFontIndirectW(&description);
        return m_hFont != nullptr;
    }
    void DeleteObject() noexcept {
        if (m_hFont) ::DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
    HFONT GetSafeHandle() const noexcept { return m_hFont; }

private:
    HFONT m_hFont = nullptr;
};

class CBitmap {
public:
    CBitmap() = default;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap() { DeleteObject(); }

    void Attach(HBITMAP bitmap) noexcept {
        DeleteObject();
        m_hBitmap = bitmap;
    }
    void DeleteObject() noexcept {
        if (m_hBitmap) ::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
    }
    HBITMAP GetSafeHandle() const noexcept { return m_hBitmap; }

private:
    HBITMAP m_hBitmap = nullptr;
};

// The scale the window is drawn at, in dots per inch (96 at 100 %).
UINT WindowDpi(HWND window);

// Whether text, in the control's own font, fits on one line of its client area.
bool TextFitsControl(HWND control, const std::wstring& text);

// source drawn at width x height with the system's averaging filter (HALFTONE), as a new
// bitmap compatible with the screen; nullptr when it could not be made.
HBITMAP StretchBitmap(HBITMAP source, int width, int height);

class CPaintDC {
public:
    explicit CPaintDC(HWND window) noexcept : m_window(window) { m_hDC = ::BeginPaint(window, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC() { ::EndPaint(m_window, &m_ps); }
    HDC GetSafeHdc() const noexcept { return m_hDC; }

private:
    HWND m_window;
    PAINTSTRUCT m_ps{};
    HDC m_hDC = nullptr;
};

// A string from the module's string table in UTF-8; empty when there is none.
std::string LoadResourceString(UINT id);
