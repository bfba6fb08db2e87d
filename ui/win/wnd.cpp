#include "wnd.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "hooks.h"
#include "os/unicode.h"

std::string CWnd::GetWindowText(HWND window) { return Narrow(WideWindowText(window)); }

std::wstring CWnd::WideWindowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, text.data(), length + 1);
    // The buffer includes room for the terminating null, and the length reported beforehand can
    // exceed the real one, so the string is cut to what was copied.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void CWnd::SetWindowText(HWND window, std::string_view text) {
    ::SetWindowTextW(window, Widen(text).c_str());
}

void CWnd::CenterWindow() const { CenterWindowOver(m_hWnd, ::GetWindow(m_hWnd, GW_OWNER)); }

void FitIntoWorkArea(HWND window, const RECT& wanted) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const LONG width = std::min(wanted.right - wanted.left, area.right - area.left);
    const LONG height = std::min(wanted.bottom - wanted.top, area.bottom - area.top);
    const LONG x = std::clamp(wanted.left, area.left, area.right - width);
    const LONG y = std::clamp(wanted.top, area.top, area.bottom - height);
    ::SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CenterWindowOver(HWND window, HWND over) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(over ? over : window, MONITOR_DEFAULTTONEAREST),
                      &monitor);
    const RECT& area = monitor.rcWork;
    RECT under = area;
    if (over && ::IsWindowVisible(over) && !::IsIconic(over)) ::GetWindowRect(over, &under);
    RECT self{};
    ::GetWindowRect(window, &self);
    const LONG width = self.right - self.left;
    const LONG height = self.bottom - self.top;
    LONG x = under.left + (under.right - under.left - width) / 2;
    LONG y = under.top + (under.bottom - under.top - height) / 2;
    x = std::max(area.left, std::min(x, area.right - width));
    y = std::max(area.top, std::min(y, area.bottom - height));
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Handlers may send messages to their own window, so the outer message is put back
    // however this one ends.
    struct Restore {
        CurrentMessage& slot;
        CurrentMessage saved;
        ~Restore() { slot = saved; }
    } restore{m_current, m_current};
    m_current = {message, wParam, lParam, false};
    // passedOn is read before the destructor of restore puts the outer message back, so the flag
    // belongs to this message.
    return OnWndMsg(message, wParam, lParam, result) && !m_current.passedOn;
}

bool CWnd::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

namespace {
HandlerErrorTexts& ErrorTexts() {
    static HandlerErrorTexts texts;
    return texts;
}
}  // namespace

void SetHandlerErrorTexts(HandlerErrorTexts texts) { ErrorTexts() = std::move(texts); }

void ReportExceptionInHandler(HWND window) noexcept {
    const HandlerErrorTexts& texts = ErrorTexts();
    const std::string* text = &texts.other;
    try {
        // Rethrows the exception being handled to sort it by type. This needs an enclosing catch
        // block: with no active exception, a bare throw terminates the program.
        throw;
    } catch (const std::bad_alloc&) {
        text = &texts.outOfMemory;
    } catch (const std::length_error&) {
        text = &texts.tooLong;
    } catch (...) {
    }
    try {
        ShowMessageBox(window, *text, texts.caption, MB_OK | MB_ICONERROR);
    } catch (...) {
        // Too little memory even for the message: the system's own short one needs none.
        ::MessageBoxW(window, L"Out of memory.", nullptr, MB_OK | MB_ICONERROR);
    }
}
