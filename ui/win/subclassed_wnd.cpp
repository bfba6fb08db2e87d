/*
 * Ties an object to an existing window from SubclassWindow until Detach, which runs on a new
 * attachment, on WM_NCDESTROY or in the destructor; in between, SubclassProc offers messages to
 * Dispatch before the default chain.
 */
#include "subclassed_wnd.h"

#include <commctrl.h>

namespace {
constexpr UINT_PTR kSubclassId = 1;
}

CSubclassedWnd::~CSubclassedWnd() { Detach(); }

void CSubclassedWnd::SubclassWindow(HWND window) {
    // Without this, the old window would go on calling SubclassProc with this object's address
    // even after the object is gone, since the destructor releases only the window in m_hWnd.
    Detach();
    m_hWnd = window;
    PreSubclassWindow();
    ::SetWindowSubclass(window, &CSubclassedWnd::SubclassProc, kSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
}

void CSubclassedWnd::Detach() noexcept {
    if (!m_hWnd) return;
    ::RemoveWindowSubclass(m_hWnd, &CSubclassedWnd::SubclassProc, kSubclassId);
    m_hWnd = nullptr;
}

LRESULT CSubclassedWnd::Default() {
    const CurrentMessage& current = Current();
    return ::DefSubclassProc(m_hWnd, current.message, current.wParam, current.lParam);
}

LRESULT CALLBACK CSubclassedWnd::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
    auto* control = reinterpret_cast<CSubclassedWnd*>(self);
    if (message == WM_NCDESTROY) {
        control->Detach();
        // Uses the parameter because Detach has just set m_hWnd to null.
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    try {
        LRESULT result = 0;
        if (control->Dispatch(message, wParam, lParam, result)) return result;
    } catch (...) {
        ReportExceptionInHandler(::GetParent(window));
        return 0;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}
