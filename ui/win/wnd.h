#pragma once
// The base of every window object of ours: a window handle, text access in UTF-8, and the
// message dispatch that the dialog and control procedures share.

#include <windows.h>

#include <string>
#include <string_view>

class CWnd {
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd() = default;

    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    HWND GetDlgItem(int id) const noexcept { return ::GetDlgItem(m_hWnd, id); }
    std::string GetWindowText() const { return GetWindowText(m_hWnd); }
    void SetWindowText(std::string_view text) const { SetWindowText(m_hWnd, text); }
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }

    // Centres the window over its owner (or, without one, its monitor's work area), kept
    // whole on that monitor.
    void CenterWindow() const;

    static std::string GetWindowText(HWND window);
    // The text as the window holds it, for callers that hand it on to Windows again.
    static std::wstring WideWindowText(HWND window);
    static void SetWindowText(HWND window, std::string_view text);

    // Runs a message through OnWndMsg. Returns false when nothing handled it, or when the
    // handler called Default() on a window whose default processing comes afterwards.
    bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    // Overridden by CMessageMapped to search a class's message table; true means handled.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Hands the message being handled to the window's default processing.
    virtual LRESULT Default() = 0;

    struct CurrentMessage {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        bool passedOn = false;
    };
    CurrentMessage& Current() noexcept { return m_current; }

    HWND m_hWnd = nullptr;

private:
    CurrentMessage m_current;
};

// Puts window at `wanted`, made no larger than the work area of the monitor it is on and
// moved inside it.
void FitIntoWorkArea(HWND window, const RECT& wanted);

// Centres window over `over` (or, when that is hidden, minimised or none, over its monitor's
// work area), kept whole on over's monitor.
void CenterWindowOver(HWND window, HWND over);

// Exceptions must not unwind through Windows' own frames. Called by our window procedures
// from a catch block: running out of memory becomes the familiar message, anything else a
// plain error, and the window stays open.
void ReportExceptionInHandler(HWND window) noexcept;

// What ReportExceptionInHandler says; the application names itself and its advice here.
struct HandlerErrorTexts {
    std::string caption = "Error";
    std::string outOfMemory = "There is not enough memory to finish this command.";
    std::string tooLong = "The text is too long to finish this command.";
    std::string other = "This command could not be finished.";
};
void SetHandlerErrorTexts(HandlerErrorTexts texts);
