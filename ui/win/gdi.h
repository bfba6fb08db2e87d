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
