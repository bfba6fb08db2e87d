// A second start of the program while its window is open, as two real processes under Wine:
// the second brings the first window forward and ends, so neither can save its lists over
// the other's.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "main_dialog.h"
#include "resource.h"
#include "single_instance.h"
#include "ui_test_support.h"
#include "win/module.h"

namespace {

using namespace ui_test;

// The program as built beside the tests: build/windows/ui and build/windows/tests/ui.
std::wstring BuiltProgram() { return ProgramFolder() + L"\\..\\..\\ui\\lexiweave.exe"; }

struct Handle {
    HANDLE h = nullptr;
    ~Handle() {
        if (h) ::CloseHandle(h);
    }
};

TEST(SecondStart, BringsTheRunningWindowForwardAndEnds) {
    const CSingleInstance first;
    ASSERT_TRUE(first.IsFirst()) << "another Lexiweave window runs in this session";
    EXPECT_FALSE(CSingleInstance().IsFirst());
    CMainDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const HWND window = dialog.GetSafeHwnd();
    SetLists(window, "typed in the first window", "shoes", "");
    ::ShowWindow(window, SW_MINIMIZE);
    PumpMessages();
    ASSERT_TRUE(::IsIconic(window));

    std::wstring commandLine = L"\"" + BuiltProgram() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process))
        << "cannot start the built program";
    const Handle processHandle{process.hProcess};
    const Handle threadHandle{process.hThread};

    // This window answers the second process while it waits for it.
    const DWORD start = ::GetTickCount();
    bool ended = false;
    while (!ended && ::GetTickCount() - start < 60000) {
        ended = ::MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT) ==
                WAIT_OBJECT_0;
        PumpMessages();
    }
    if (!ended) ::TerminateProcess(process.hProcess, 99);
    ASSERT_TRUE(ended) << "the second start opened a window of its own and stayed";
    DWORD status = 1;
    ::GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(::IsIconic(window)) << "the running window was not brought back";
    EXPECT_EQ(ControlText(window, IDC_LIST1), "typed in the first window");
}

}  // namespace
