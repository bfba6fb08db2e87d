#include "ui_test_support.h"

#include "win/dialog.h"
#include "win/hooks.h"
#include "win/unicode.h"

namespace ui_test {

std::string ControlText(HWND dialog, int id) {
    const HWND control = ::GetDlgItem(dialog, id);
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(control, text.data(), length + 1)));
    return Narrow(text);
}

void SetText(HWND dialog, int id, const std::string& utf8) {
    ::SetDlgItemTextW(dialog, id, Widen(utf8).c_str());
}

void Click(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

bool IsChecked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void SetChecked(HWND dialog, int id, bool checked) {
    ::CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

Recorded& Recorder() {
    static Recorded recorded;
    return recorded;
}

namespace {

struct Watch {
    std::wstring caption;
    std::function<void(HWND)> inspect;
    bool seen = false;
    int ticks = 0;
};
Watch* g_watch = nullptr;

void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!g_watch || g_watch->seen) return;
    const HWND window = ::FindWindowW(L"#32770", g_watch->caption.c_str());
    if (!window) {
        if (++g_watch->ticks > 200) ::KillTimer(nullptr, timer);
        return;
    }
    ::KillTimer(nullptr, timer);
    g_watch->seen = true;
    g_watch->inspect(window);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

bool WhenWindowAppears(const std::wstring& caption, std::function<void(HWND)> inspect,
                       std::function<void()> startModal) {
    Watch watch{caption, std::move(inspect)};
    g_watch = &watch;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &OnWatchTimer);
    startModal();
    ::KillTimer(nullptr, timer);
    g_watch = nullptr;
    return watch.seen;
}

namespace {

struct ModalRun {
    std::wstring caption;
    std::function<void(HWND)> script;
    HWND window = nullptr;
    int ticks = 0;
    bool timedOut = false;
};
ModalRun* g_run = nullptr;

void CALLBACK OnModalTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_run) return;
    ++g_run->ticks;
    if (!g_run->window) {
        g_run->window = ::FindWindowW(L"#32770", g_run->caption.c_str());
        if (g_run->window) g_run->script(g_run->window);
    } else if (g_run->ticks > 500 && ::IsWindow(g_run->window)) {
        g_run->timedOut = true;
        ::DestroyWindow(g_run->window);
    }
}

}  // namespace

bool RunModal(CDialog& dialog, const std::wstring& caption, std::function<void(HWND)> script) {
    ModalRun run{caption, std::move(script)};
    g_run = &run;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &OnModalTimer);
    dialog.DoModal();
    ::KillTimer(nullptr, timer);
    g_run = nullptr;
    return !run.timedOut && run.window != nullptr;
}

}  // namespace ui_test
