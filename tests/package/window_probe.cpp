// Starts a program and waits for its top-level window with the given title, the way a user
// would see the program come up; then closes that window and expects a clean exit.
//
//   window_probe.exe PROGRAM TITLE [COMMAND_LINE]
//
// COMMAND_LINE, when given, runs while the window is shown (say, an uninstaller that must
// notice the running program); its exit status is printed as "while shown: status N".
// Exit status 0: the window showed and the program ended with status 0 after WM_CLOSE.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct Search {
    DWORD processId;
    const wchar_t* title;
    HWND found = nullptr;
};

BOOL CALLBACK FindWindowOf(HWND hwnd, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hwnd, &owner);
    wchar_t title[256] = {};
    ::GetWindowTextW(hwnd, title, 256);
    if (owner == search.processId && ::IsWindowVisible(hwnd) &&
        std::wstring(title) == search.title) {
        search.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

struct Handle {
    HANDLE h;
    ~Handle() { ::CloseHandle(h); }
};

// Starts commandLine and waits for it; returns its exit status, or -1 when it cannot start.
long RunToEnd(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return -1;
    const Handle processHandle{process.hProcess};
    const Handle threadHandle{process.hThread};
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    return static_cast<long>(exitCode);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (argc != 3 && argc != 4) {
        std::fwprintf(stderr, L"usage: window_probe PROGRAM TITLE [COMMAND_LINE]\n");
        return 2;
    }
    std::wstring commandLine = L"\"" + std::wstring(argv[1]) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process)) {
        std::fwprintf(stderr, L"cannot start %ls: error %lu\n", argv[1], ::GetLastError());
        return 1;
    }
    const Handle processHandle{process.hProcess};
    const Handle threadHandle{process.hThread};

    // A slow Wine start takes a few seconds; a minute means the window never comes.
    Search search{process.dwProcessId, argv[2]};
    for (int waited = 0; !search.found && waited < 600; ++waited) {
        if (::WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) {
            DWORD status = 0;
            ::GetExitCodeProcess(process.hProcess, &status);
            std::fwprintf(stderr, L"%ls ended with status 0x%lx before showing \"%ls\"\n",
                          argv[1], status, argv[2]);
            return 1;
        }
        ::EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
    }
    if (!search.found) {
        std::fwprintf(stderr, L"no visible window \"%ls\" appeared\n", argv[2]);
        ::TerminateProcess(process.hProcess, 1);
        return 1;
    }
    wchar_t className[64] = {};
    ::GetClassNameW(search.found, className, 64);
    std::wprintf(L"shown: \"%ls\" (class %ls)\n", argv[2], className);
    if (argc == 4) std::wprintf(L"while shown: status %ld\n", RunToEnd(argv[3]));
    std::fflush(stdout);

    ::PostMessageW(search.found, WM_CLOSE, 0, 0);
    DWORD exitCode = 1;
    if (::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        std::fwprintf(stderr, L"the program did not end after WM_CLOSE\n");
        ::TerminateProcess(process.hProcess, 1);
        return 1;
    }
    ::GetExitCodeProcess(process.hProcess, &exitCode);
    if (exitCode != 0) {
        std::fwprintf(stderr, L"the program ended with status %lu\n", exitCode);
        return 1;
    }
    return 0;
}
