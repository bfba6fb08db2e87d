#include "ui_test_support.h"

#include <fstream>
#include <iterator>

#include "win/dialog.h"
#include "resource.h"
#include "win/hooks.h"
#include "os/unicode.h"

namespace ui_test {

std::string ControlText(HWND dialog, int id) {
    return CWnd::GetWindowText(::GetDlgItem(dialog, id));
}

void SetText(HWND dialog, int id, const std::string& utf8) {
    ::SetDlgItemTextW(dialog, id, Widen(utf8).c_str());
}

void SetLists(HWND dialog, const std::string& list1, const std::string& list2,
              const std::string& list3) {
    SetText(dialog, IDC_LIST1, list1);
    SetText(dialog, IDC_LIST2, list2);
    SetText(dialog, IDC_LIST3, list3);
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

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMilliseconds) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMilliseconds) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

std::filesystem::path MakeTestFolder(const std::string& name) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("lexiweave-" + name + "-" + std::to_string(::GetCurrentProcessId()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

std::vector<std::pair<std::string, bool>>* g_menuItems = nullptr;

void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
    if (!menuWindow || !g_menuItems) return;
    ::KillTimer(nullptr, timer);
    const auto menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[80] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 80, MF_BYPOSITION);
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        g_menuItems->emplace_back(Narrow(text), !(state & (MF_GRAYED | MF_DISABLED)));
    }
    ::EndMenu();
}

}  // namespace

std::vector<std::pair<std::string, bool>> ReadContextMenu(HWND box) {
    std::vector<std::pair<std::string, bool>> items;
    g_menuItems = &items;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &ReadOpenMenu);
    ::SendMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(100, 100));
    ::KillTimer(nullptr, timer);
    g_menuItems = nullptr;
    return items;
}

namespace {

wchar_t g_mnemonic = 0;

void PressMnemonicInOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
    if (!menuWindow || !g_mnemonic) return;
    ::KillTimer(nullptr, timer);
    // The menu's own loop reads the thread's keyboard messages, whichever window they name.
    ::PostMessageW(menuWindow, WM_CHAR, g_mnemonic, 1);
    g_mnemonic = 0;
}

}  // namespace

void ChooseFromContextMenu(HWND box, wchar_t mnemonic) {
    g_mnemonic = mnemonic;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &PressMnemonicInOpenMenu);
    ::SendMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box), MAKELPARAM(100, 100));
    ::KillTimer(nullptr, timer);
    g_mnemonic = 0;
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
