#include "module.h"

#include <commctrl.h>

namespace {
CWinApp* g_app = nullptr;
}

HINSTANCE ModuleInstance() noexcept { return ::GetModuleHandleW(nullptr); }

CWinApp::CWinApp() noexcept { g_app = this; }

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

CWinApp* CWinApp::Current() noexcept { return g_app; }

int CWinApp::Run() {
    if (!InitInstance()) return ExitInstance();
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ExitInstance();
    return static_cast<int>(msg.wParam);
}

void EnableVisualStyles() noexcept {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
}
