/*
 * Drives real dialogs from a test on the thread that owns them. Some helpers send messages
 * straight to a dialog, others post keys and then run the queue until it is empty. A menu or modal
 * dialog blocks its caller in a loop of its own, so a thread timer is set first and its callback
 * acts from inside that loop. The callbacks find their work through file-level variables, set
 * before the timer and cleared once the blocking call returns, so such helpers run one at a time.
 */
#include "ui_test_support.h"

#include <cwctype>
#include <fstream>
#include <iterator>

#include "main_dialog.h"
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

// The command goes to the dialog, not to the button, so it arrives even while the button is
// disabled, and its handler has finished when this returns.
void Click(HWND dialog, int id) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

bool IsChecked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// CheckDlgButton sends no BN_CLICKED, so code that reacts to the click does not run; Click is for
// that.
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

// The wait between rounds lasts 10 ms at most, so a condition that changes without a message is
// still noticed.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMilliseconds) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        // Unsigned subtraction keeps the elapsed time right when GetTickCount wraps: from
        // 0xFFFFFFF0 to 0x10 gives 0x20, 32 ms.
        if (::GetTickCount() - start > timeoutMilliseconds) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

namespace {

bool PumpOneThroughDialog(HWND dialog) {
    MSG msg;
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    // A modal dialog's loop lets message filters see each message first (a dialog's pages
    // take Ctrl+Tab so).
    if (::CallMsgFilterW(&msg, MSGF_DIALOGBOX)) return true;
    if (::IsWindow(dialog) && ::IsDialogMessageW(dialog, &msg)) return true;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
    return true;
}

// Sets or clears a modifier as GetKeyState sees it while the posted keys are handled.
void HoldKey(UINT key, bool down) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // 0x80 is the bit for a key that is down. The whole table is read and written back so that the
    // other keys keep their state.
    keys[key] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

HWND FocusIn(HWND dialog) {
    const HWND focus = ::GetFocus();
    return focus && ::IsChild(dialog, focus) ? focus : dialog;
}

}  // namespace

bool PumpDialogUntil(HWND dialog, const std::function<bool()>& done, DWORD timeoutMilliseconds) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMilliseconds) return false;
        if (!PumpOneThroughDialog(dialog)) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpDialog(HWND dialog) {
    while (PumpOneThroughDialog(dialog)) {
    }
}

void PressAlt(HWND dialog, wchar_t letter) {
    // The context code (bit 29) says Alt is down.
    ::PostMessageW(FocusIn(dialog), WM_SYSCHAR, letter, 1 | (1 << 29));
    PumpDialog(dialog);
}

void PressCtrl(HWND dialog, UINT key) {
    // PressKey empties the queue before it returns, so Ctrl is still down while the key is
    // handled.
    HoldKey(VK_CONTROL, true);
    PressKey(dialog, key);
    HoldKey(VK_CONTROL, false);
}

void PressKey(HWND dialog, UINT key) {
    // Both messages go to the window focused now, even if handling the first moves the focus. In
    // the key-up value the low 1 is the repeat count, and the two top bits say the key was down
    // and is being released.
    const HWND target = FocusIn(dialog);
    ::PostMessageW(target, WM_KEYDOWN, key, 1);
    ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    PumpDialog(dialog);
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

// Runs inside the menu's own loop, which dispatches the timer. Ticks go on until a menu window is
// found; then the items are copied and EndMenu lets the blocked WM_CONTEXTMENU return.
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
    // Cleared so that a later tick cannot press the letter again.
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

namespace {

struct MenuKeys {
    std::wstring keys;
    // Both the index of the key to type and the number of menus that must be open first. It starts
    // at 1 because PressAlt sends keys[0]. With L"fsa", one open menu gets s, next becomes 2, and
    // a waits until two are open.
    std::size_t next = 1;
    int ticks = 0;
};
MenuKeys* g_menuKeys = nullptr;

// The open menus, the last opened first.
std::vector<HWND> OpenMenus() {
    std::vector<HWND> menus;
    for (HWND menu = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); menu;
         menu = ::FindWindowExW(nullptr, menu, L"#32768", nullptr))
        if (::IsWindowVisible(menu)) menus.push_back(menu);
    return menus;
}

// Only ticks that type no key are counted; the 101st, after about five seconds, closes the menus.
void CALLBACK TypeIntoOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!g_menuKeys) return;
    const std::vector<HWND> menus = OpenMenus();
    // The menu loop reads the thread's keys whichever window they name; one key a menu level.
    if (g_menuKeys->next < g_menuKeys->keys.size() && menus.size() == g_menuKeys->next) {
        ::PostMessageW(menus.front(), WM_CHAR, g_menuKeys->keys[g_menuKeys->next++], 1);
        return;
    }
    // A key that opened nothing leaves the menus up: they are closed, and the test sees why.
    if (++g_menuKeys->ticks > 100) {
        ::KillTimer(nullptr, timer);
        ::EndMenu();
    }
}

}  // namespace

void ChooseFromMenuBar(HWND dialog, const std::wstring& keys) {
    MenuKeys typing{keys};
    g_menuKeys = &typing;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &TypeIntoOpenMenu);
    // The menu loop runs inside this call, while the posted Alt key is dispatched, so the timer
    // must already be set.
    PressAlt(dialog, keys[0]);
    ::KillTimer(nullptr, timer);
    g_menuKeys = nullptr;
}

Recorded& Recorder() {
    static Recorded recorded;
    return recorded;
}

namespace {

struct Watch {
    std::wstring caption;
    std::function<void(HWND)> inspect;
    // True presses OK as soon as inspect returns; false leaves the ending to the script and keeps
    // the timer running as a time limit.
    bool closeWithOk = true;
    HWND seen = nullptr;
    int ticks = 0;
    bool timedOut = false;
};
Watch* g_watch = nullptr;

void CALLBACK OnWatchTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!g_watch) return;
    ++g_watch->ticks;
    if (g_watch->seen) {
        // Only a script that ends the window itself is still watched, in case it did not.
        if (g_watch->ticks > 500 && ::IsWindowVisible(g_watch->seen)) {
            g_watch->timedOut = true;
            ::EndDialog(g_watch->seen, IDCANCEL);
        }
        return;
    }
    const HWND window = ::FindWindowW(L"#32770", g_watch->caption.c_str());
    if (!window) {
        if (g_watch->ticks > 200) ::KillTimer(nullptr, timer);
        return;
    }
    if (g_watch->closeWithOk) ::KillTimer(nullptr, timer);
    // Stored before inspect runs: if inspect handles messages, a tick arriving meanwhile returns
    // early instead of calling it again.
    g_watch->seen = window;
    g_watch->ticks = 0;
    g_watch->inspect(window);
    if (g_watch->closeWithOk) ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

bool Watched(Watch watch, const std::function<void()>& startModal) {
    g_watch = &watch;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &OnWatchTimer);
    startModal();
    ::KillTimer(nullptr, timer);
    g_watch = nullptr;
    return watch.seen && !watch.timedOut;
}

}  // namespace

bool WhenWindowAppears(const std::wstring& caption, std::function<void(HWND)> inspect,
                       std::function<void()> startModal) {
    return Watched({caption, std::move(inspect)}, startModal);
}

bool WhenDialogAppears(const std::wstring& caption, std::function<void(HWND)> script,
                       std::function<void()> startModal) {
    return Watched({caption, std::move(script), false}, startModal);
}

// In L"Save && &Open" the doubled ampersand is literal text and is skipped as a pair, so the
// result is O. An empty caption or a lone & at the end gives 0.
wchar_t Mnemonic(const std::wstring& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] != L'&') return static_cast<wchar_t>(std::towupper(caption[i + 1]));
        ++i;
    }
    return 0;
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

// The first tick that finds the window stores it, then runs the script inside the modal loop.
// Later ticks only watch the limit of 500, about ten seconds counted from the start of the run.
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
    return WhileModal(caption, std::move(script), [&] { dialog.DoModal(); });
}

bool WhileModal(const std::wstring& caption, std::function<void(HWND)> script,
                const std::function<void()>& startModal) {
    ModalRun run{caption, std::move(script)};
    g_run = &run;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &OnModalTimer);
    startModal();
    ::KillTimer(nullptr, timer);
    g_run = nullptr;
    return !run.timedOut && run.window != nullptr;
}

// Defaulted here, where main_dialog.h makes CMainDialog a complete type, which the unique_ptr
// member needs to delete it.
MainWindowTest::MainWindowTest() = default;
MainWindowTest::~MainWindowTest() = default;

void MainWindowTest::SetUp() {
    // Cleared before the window is made, so whatever it shows while opening counts for this test.
    Recorder().Reset();
    Reopen();
}

void MainWindowTest::TearDown() {
    m_dialog.reset();
    PumpMessages();
}

void MainWindowTest::Reopen() {
    m_dialog = std::make_unique<CMainDialog>();
    ASSERT_TRUE(m_dialog->Create());
    m_hwnd = m_dialog->GetSafeHwnd();
    PumpMessages();
}

// A destroyed window counts as idle. False means the default time limit of PumpDialogUntil ran
// out.
bool MainWindowTest::WaitUntilIdle() {
    return PumpDialogUntil(m_hwnd, [&] { return !::IsWindow(m_hwnd) || !m_dialog->IsRunning(); });
}

std::wstring ClipboardText() {
    if (!::OpenClipboard(nullptr)) return L"<closed>";
    std::wstring text;
    // The clipboard owns this memory, so the text is copied while the clipboard is open and the
    // handle is not freed. Without Unicode text the result is empty.
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

}  // namespace ui_test
