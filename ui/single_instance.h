#pragma once
// One window per user: a second start brings the running window forward and ends, so two
// windows can never save their lists over each other's (the session file is one per user).

#include <windows.h>

// Held for as long as the program's window may run. The first of a user's session to be made
// is the one that runs; any made later finds it there.
class CSingleInstance {
public:
    CSingleInstance();
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    bool IsFirst() const noexcept { return m_first; }

private:
    HANDLE m_mutex = nullptr;
    bool m_first = true;
};

// Marks window as the one a second start brings forward, until it is unmarked as it ends.
void MarkAsRunningWindow(HWND window);
void UnmarkRunningWindow(HWND window) noexcept;

// Shows the running window, restored if it was minimised, in front with whatever box it has
// open; waits a few seconds for one that is still starting. False when none appeared.
bool BringRunningWindowForward();
