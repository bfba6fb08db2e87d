#include "module.h"

#include <commctrl.h>

namespace {
CWinApp* g_app = nullptr;
}

HINSTANCE ModuleInstance() noexcept { return ::GetModuleHandleW(nullptr); }

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path that does not fit is cut off and the full buffer size comes back, so only a
        // smaller length proves it complete. Otherwise the buffer doubles, first from 260 to 520
        // characters, and the call repeats.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

CWinApp::CWinApp() noexcept { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

CWinApp* CWinApp::Current() noexcept { return g_app; }

int CWinApp::Run() {
    if (!InitInstance()) return ExitInstance();
    MSG msg;
    // Zero means WM_QUIT, whose wParam becomes the exit code; -1 means an error and ends the loop
    // too.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ExitInstance();
    return static_cast<int>(msg.wParam);
}

void EnableVisualStyles() noexcept {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_LINK_CLASS};
    ::InitCommonControlsEx(&controls);
}
