#include "single_instance.h"

namespace {

// In the session's own namespace: another user signed in on the same computer has a window
// and a session file of their own.
constexpr wchar_t kMutexName[] = L"Local\\Lexiweave.Window";
constexpr wchar_t kMarkProperty[] = L"Lexiweave.Window";
constexpr DWORD kWaitForStartMilliseconds = 5000;

HWND FindRunningWindow() {
    HWND found = nullptr;
    ::EnumWindows(
        [](HWND window, LPARAM result) -> BOOL {
            if (!::GetPropW(window, kMarkProperty)) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

CSingleInstance::CSingleInstance() {
    m_mutex = ::CreateMutexW(nullptr, FALSE, kMutexName);
    // Without a mutex there is no telling; running beats refusing to start.
    m_first = !m_mutex || ::GetLastError() != ERROR_ALREADY_EXISTS;
}

CSingleInstance::~CSingleInstance() {
    if (m_mutex) ::CloseHandle(m_mutex);
}

void MarkAsRunningWindow(HWND window) {
    ::SetPropW(window, kMarkProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
}

void UnmarkRunningWindow(HWND window) noexcept { ::RemovePropW(window, kMarkProperty); }

bool BringRunningWindowForward() {
    const DWORD start = ::GetTickCount();
    HWND window = FindRunningWindow();
    while (!window && ::GetTickCount() - start < kWaitForStartMilliseconds) {
        ::Sleep(100);
        window = FindRunningWindow();
    }
    if (!window) return false;
    if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
    // This process was just started by the user, so Windows lets it choose the foreground.
    ::SetForegroundWindow(::GetLastActivePopup(window));
    return true;
}
