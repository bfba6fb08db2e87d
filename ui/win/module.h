#pragma once
// The application object: one per process, constructed as a global, run by the entry point.

#include <windows.h>

#include <string>

class CWnd;

HINSTANCE ModuleInstance() noexcept;
// The folder the program was started from, without a closing backslash.
std::wstring ProgramFolder();

class CWinApp {
public:
    CWinApp() noexcept;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    static CWinApp* Current() noexcept;

    // Returns FALSE to end the program at once, as a dialog-based program does when its
    // dialog closes; TRUE would run a message loop for m_pMainWnd.
    virtual BOOL InitInstance() = 0;
    virtual int ExitInstance() { return 0; }
    int Run();

    CWnd* m_pMainWnd = nullptr;
};

// Turns on the common controls; the manifest gives them the current visual style.
void EnableVisualStyles() noexcept;
