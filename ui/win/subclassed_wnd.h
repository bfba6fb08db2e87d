#pragma once
// A control made by a dialog template or by Windows that one of our classes takes over by
// subclassing: its messages go through the class's message table first, and anything the
// table does not handle (or hands on with Default) to the control's own procedure. As in
// every procedure of this layer, an exception a handler throws stops here.

#include "message_map.h"
#include "wnd.h"

class CSubclassedWnd : public CWnd {
public:
    ~CSubclassedWnd() override;

    // Takes over the window, letting go of one it held before; PreSubclassWindow runs first.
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
