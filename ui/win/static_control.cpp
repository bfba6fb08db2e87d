/*
 * Routes a subclassed control's messages through Dispatch first and passes the unhandled ones down
 * the subclass chain, with the object's address travelling as the subclass reference data.
 */
#include "static_control.h"

#include <commctrl.h>

namespace {
constexpr UINT_PTR kSubclassId = 1;
}

CStatic::~CStatic() { Detach(); }

void CStatic::SubclassWindow(HWND window) {
    m_hWnd = window;
    // m_hWnd is already set, so an override can use the window, but no message reaches
    // SubclassProc yet.
    PreSubclassWindow();
    ::SetWindowSubclass(window, &CStatic::SubclassProc, kSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
}

void CStatic::Detach() noexcept {
    if (!m_hWnd) return;
    ::RemoveWindowSubclass(m_hWnd, &CStatic::SubclassProc, kSubclassId);
    m_hWnd = nullptr;
}

LRESULT CStatic::Default() {
    const CurrentMessage& current = Current();
    return ::DefSubclassProc(m_hWnd, current.message, current.wParam, current.lParam);
}

LRESULT CALLBACK CStatic::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
    auto* control = reinterpret_cast<CStatic*>(self);
    if (message == WM_NCDESTROY) {
        // This is the last message a window gets; dropping the handle here means the destructor's
        // Detach later finds null and does nothing.
        control->Detach();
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
