// Shows the real windows in a known state for the screenshots in docs/: the main window after
// a generation, maximised, or with the About box over it, or only its banner. Prints the
// rectangle to capture once it is painted, then keeps the windows up until it is ended.
//
//   screenshot_driver.exe main|maximised|about|banner
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "about_dialog.h"
#include "main_dialog.h"
#include "resource.h"
#include "win/module.h"

namespace {

void Fill(HWND dialog, bool more) {
    ::SetDlgItemTextW(dialog, IDC_LIST1,
                      more ? L"red\r\nblue\r\nleather\r\nsuede\r\nblack\r\nwhite\r\nkids"
                           : L"red\r\nblue\r\nleather");
    ::SetDlgItemTextW(dialog, IDC_LIST2,
                      more ? L"shoes\r\nboots\r\nsandals\r\nsneakers" : L"shoes\r\nboots");
    ::SetDlgItemTextW(dialog, IDC_LIST3,
                      more ? L"cheap\r\nonline\r\nsale\r\nnear me" : L"cheap\r\nonline");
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
    const std::wstring mode = argc > 1 ? argv[1] : L"main";
    const bool about = mode == L"about";
    const bool maximised = mode == L"maximised";
    CMainDialog main;
    if (!main.Create()) return 1;
    ::SetWindowPos(main.GetSafeHwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (maximised) ::ShowWindow(main.GetSafeHwnd(), SW_MAXIMIZE);
    Fill(main.GetSafeHwnd(), maximised);
    std::unique_ptr<CAboutDialog> box;
    if (about) {
        box = std::make_unique<CAboutDialog>(main.GetSafeHwnd());
        if (!box->Create(main.GetSafeHwnd())) return 1;
        ::ShowWindow(box->GetSafeHwnd(), SW_SHOW);
    }
    PumpFor(1500);
    PrintRect(about               ? box->GetSafeHwnd()
              : mode == L"banner" ? main.GetDlgItem(IDC_BANNER)
                                  : main.GetSafeHwnd());
    PumpFor(60000);
    return 0;
}
