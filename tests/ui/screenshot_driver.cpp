// Shows the real windows in a known state for the screenshots in docs/: the main window after
// a generation, or the About box beside it. Prints the window's rectangle once it is painted,
// then keeps the windows up until it is ended.
//
//   screenshot_driver.exe main|about
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>

#include "about_dialog.h"
#include "main_dialog.h"
#include "resource.h"
#include "win/module.h"

namespace {

void Fill(HWND dialog) {
    ::SetDlgItemTextW(dialog, IDC_LIST1, L"red\r\nblue\r\nleather");
    ::SetDlgItemTextW(dialog, IDC_LIST2, L"shoes\r\nboots");
    ::SetDlgItemTextW(dialog, IDC_LIST3, L"cheap\r\nonline");
    ::CheckDlgButton(dialog, IDC_PHRASE, BST_CHECKED);
    ::CheckDlgButton(dialog, IDC_EXACT, BST_CHECKED);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_GENERATE)));
}

void PrintRect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::fflush(stdout);
}

void PumpFor(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - start < milliseconds) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    EnableVisualStyles();
    const bool about = argc > 1 && std::wcscmp(argv[1], L"about") == 0;
    CMainDialog main;
    if (!main.Create()) return 1;
    ::SetWindowPos(main.GetSafeHwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Fill(main.GetSafeHwnd());
    std::unique_ptr<CAboutDialog> box;
    if (about) {
        box = std::make_unique<CAboutDialog>();
        if (!box->Create()) return 1;
        ::SetWindowPos(box->GetSafeHwnd(), HWND_TOP, 360, 200, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    PumpFor(1500);
    PrintRect(about ? box->GetSafeHwnd() : main.GetSafeHwnd());
    PumpFor(60000);
    return 0;
}
