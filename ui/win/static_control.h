#pragma once
// A static control of a dialog template that one of our classes takes over by subclassing.

#include "message_map.h"
#include "wnd.h"

class CStatic : public CWnd {
public:
    ~CStatic() override;

    // Takes over the window; PreSubclassWindow runs first.
    void SubclassWindow(HWND window);
    bool IsAttached() const noexcept { return m_hWnd != nullptr; }

protected:
    virtual void PreSubclassWindow() {}
    LRESULT Default() override;

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);
    void Detach() noexcept;
};
