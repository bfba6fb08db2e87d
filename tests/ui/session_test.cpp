// The session kept between runs: written by every way the window ends, read back by the next
// start, and a bad or unwritable file costs nothing but itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "main_dialog.h"
#include "os/unicode.h"
#include "resource.h"
#include "session/session.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    // Only picks a name: the folder itself is not created. Tests that put files there first create
    // it, the others leave that to the first save. The process id keeps parallel runs apart and
    // the counter keeps tests within one run apart.
    TempFolder() {
        wchar_t base[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, base);
        static int count = 0;
        m_path = std::wstring(base) + L"lexiweave-session-" +
                 std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++count);
    }
    ~TempFolder() { Remove(m_path); }
    const std::wstring& Path() const { return m_path; }
    std::wstring File(const wchar_t* name) const { return m_path + L"\\" + name; }

    // Gives the names of files and folders directly inside, in the order the system finds them. A
    // folder that does not exist gives an empty list.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((m_path + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }

private:
    // Deletes a file, or a folder with everything in it. Contents go first because
    // RemoveDirectoryW takes only an empty folder, and the search is closed before that call
    // because an open one keeps the folder in use. A path that does not exist is left at the first
    // check, so a test that never saved needs no special care.
    static void Remove(const std::wstring& path) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::DeleteFileW(path.c_str());
            return;
        }
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                // Following "." would recurse without end, and ".." would climb out of the test's
                // folder.
                if (name != L"." && name != L"..") Remove(path + L"\\" + name);
            } while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
        ::RemoveDirectoryW(path.c_str());
    }

    std::wstring m_path;
};

// Returns the bytes unchanged, or "<missing>" when the file cannot be opened. That includes a file
// another handle holds without sharing, so tests read a file before they hold it.
std::string ReadFile(const std::wstring& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string text(::GetFileSize(file, nullptr), '\0');
    DWORD got = 0;
    ::ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
    ::CloseHandle(file);
    return text;
}

// Replaces whatever the file held. The folder must already exist, since CreateFileW does not make
// one.
void WriteFile(const std::wstring& path, const std::string& text) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

// The last two lines look like lines of the session file itself, so each test that types this list
// also checks that it is kept as text. Lines end in CR LF, as an edit control breaks them.
const char kList1[] = "обувь\r\nботинки\r\nend\r\nlist2 5";
const char kList2[] = "鞋子\r\n운동화\r\n👟🏃";
const char kList3[] = "أحذية رخيصة\r\nchaussures été";

// Clicks flip the two boxes, so this gives the state that ExpectTypedListsRestored looks for only
// in a window that starts with the default choices: broad goes from on to off, exact from off to
// on. In a restored window the same clicks would undo them.
void TypeLists(HWND window) {
    SetText(window, IDC_LIST1, kList1);
    SetText(window, IDC_LIST2, kList2);
    SetText(window, IDC_LIST3, kList3);
    // The choices as a user changes them: by clicks.
    ::SendMessageW(::GetDlgItem(window, IDC_BROAD), BM_CLICK, 0, 0);
    ::SendMessageW(::GetDlgItem(window, IDC_EXACT), BM_CLICK, 0, 0);
}

class SessionTest : public testing::Test {
protected:
    // Tests count the recorded messages, so one left from an earlier test would be taken for
    // theirs.
    void SetUp() override { Recorder().Reset(); }

    // A window as the next start of the program shows it.
    std::unique_ptr<CMainDialog> Restart() {
        auto dialog = std::make_unique<CMainDialog>();
        dialog->KeepSessionIn(CSessionStore(m_folder.Path()));
        EXPECT_TRUE(dialog->Create());
        PumpMessages();
        return dialog;
    }

    // Looks at a new window, so the values can only have come through the file.
    void ExpectTypedListsRestored() {
        const auto dialog = Restart();
        const HWND window = dialog->GetSafeHwnd();
        EXPECT_EQ(ControlText(window, IDC_LIST1), kList1);
        EXPECT_EQ(ControlText(window, IDC_LIST2), kList2);
        EXPECT_EQ(ControlText(window, IDC_LIST3), kList3);
        EXPECT_FALSE(IsChecked(window, IDC_BROAD));
        EXPECT_FALSE(IsChecked(window, IDC_PHRASE));
        EXPECT_TRUE(IsChecked(window, IDC_EXACT));
        EXPECT_EQ(ControlText(window, IDC_RESULTS1), "") << "results are not kept";
    }

    TempFolder m_folder;
};

TEST_F(SessionTest, EveryWayOfEndingKeepsTheListsAndChoices) {
    struct Case {
        const char* how;
        std::function<void(HWND)> end;
    };
    const Case cases[] = {
        {"Exit button",
         [](HWND w) { ::SendMessageW(::GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0); }},
        {"Escape in a list",
         [](HWND w) {
             // The keys are posted, not sent, so that they pass through the modal loop, where the
             // dialog manager turns Escape into a cancel. The low word of the last argument is the
             // repeat count and the next byte is the scan code, 1 for Escape; the two top bits
             // mark the release.
             const HWND list = ::GetDlgItem(w, IDC_LIST1);
             ::SetFocus(list);
             ::PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
             ::PostMessageW(list, WM_KEYUP, VK_ESCAPE, 0xC0010001);
         }},
        {"close box", [](HWND w) { ::PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ::DeleteFileW(m_folder.File(L"session.txt").c_str());
        // With the file of the previous case deleted, this window starts with the default choices.
        // Otherwise the clicks in TypeLists would switch broad back on in the second case.
        CMainDialog dialog;
        dialog.KeepSessionIn(CSessionStore(m_folder.Path()));
        // The script runs from a timer inside the dialog's own loop. The result is false if the
        // window never appeared or had to be destroyed because it was still open after the time
        // limit.
        ASSERT_TRUE(RunModal(dialog, L"Free Lexiweave and Wrapper", [&](HWND w) {
            TypeLists(w);
            c.end(w);
        })) << "the window did not end";
        ExpectTypedListsRestored();
    }
}

// At the end of the user's session Windows may stop the process without destroying the
// window, so the lists must be on disk before that.
TEST_F(SessionTest, TheEndOfTheUsersSessionKeepsTheListsWithTheWindowStillOpen) {
    {
        auto dialog = std::make_unique<CMainDialog>();
        dialog->KeepSessionIn(CSessionStore(m_folder.Path()));
        ASSERT_TRUE(dialog->Create());
        const HWND window = dialog->GetSafeHwnd();
        TypeLists(window);
        // A nonzero answer agrees to the end of the session. The file is deleted after this
        // message, so the one found below was written on WM_ENDSESSION and not earlier.
        EXPECT_NE(::SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0)
            << "the window must not hold up the end of the session";
        ::DeleteFileW(m_folder.File(L"session.txt").c_str());
        ::SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        EXPECT_TRUE(::IsWindow(window));
        EXPECT_NE(ReadFile(m_folder.File(L"session.txt")), "<missing>");
        // The process would stop here: the saved file must not wait for the window to end.
        const std::string saved = ReadFile(m_folder.File(L"session.txt"));
        // Parsing the copy shows that the file is complete at this point, since the reader refuses
        // one that is cut short.
        const auto state = ReadSessionText(saved);
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ(state->list2, kList2);
    }
    ExpectTypedListsRestored();
}

TEST_F(SessionTest, SizePositionAndMaximisedStateAreRestored) {
    // Carried through three runs: the first window sets it, the second must open with it and is
    // then maximised, the third must open maximised and return to its size.
    RECT normal{};
    {
        const auto dialog = Restart();
        const HWND window = dialog->GetSafeHwnd();
        // The new size is taken from the starting size, 150 wider and 90 higher, so it cannot
        // equal the default. The rectangle is read back afterwards, so any adjustment the window
        // makes to it is part of what is expected.
        RECT start{};
        ::GetWindowRect(window, &start);
        ::SetWindowPos(window, nullptr, 40, 50, start.right - start.left + 150,
                       start.bottom - start.top + 90, SWP_NOZORDER);
        ::GetWindowRect(window, &normal);
    }
    {
        // Ending this window while it is maximised must save its normal rectangle with the
        // maximised flag, not the rectangle that fills the screen.
        const auto dialog = Restart();
        const HWND window = dialog->GetSafeHwnd();
        RECT restored{};
        ::GetWindowRect(window, &restored);
        EXPECT_EQ(restored.left, normal.left);
        EXPECT_EQ(restored.top, normal.top);
        EXPECT_EQ(restored.right, normal.right);
        EXPECT_EQ(restored.bottom, normal.bottom);
        EXPECT_FALSE(::IsZoomed(window));
        ::ShowWindow(window, SW_MAXIMIZE);
        ASSERT_TRUE(::IsZoomed(window));
    }
    // As the program runs it: the dialog manager shows a modal window in its normal state
    // once its queue first runs empty, which must not undo the maximising. Looked at well
    // after that, and after the start, when the user's own restoring must hold.
    CMainDialog dialog;
    dialog.KeepSessionIn(CSessionStore(m_folder.Path()));
    // Static because the timer takes a plain function pointer, so its lambda can capture nothing.
    // The value is cleared again below in case the test runs more than once in a process.
    static bool zoomed = false;
    static RECT restored{};
    zoomed = false;
    ASSERT_TRUE(RunModal(dialog, L"Free Lexiweave and Wrapper", [](HWND window) {
        ::SetTimer(window, 0x5E55, 1500, [](HWND later, UINT, UINT_PTR id, DWORD) {
            ::KillTimer(later, id);
            // The state is read before SW_RESTORE changes it, and the rectangle before the Exit
            // click takes the window away. At 1.5 seconds the timer fires well inside the roughly
            // 10 seconds RunModal allows.
            zoomed = ::IsZoomed(later) != FALSE;
            ::ShowWindow(later, SW_RESTORE);
            ::GetWindowRect(later, &restored);
            ::SendMessageW(::GetDlgItem(later, IDCANCEL), BM_CLICK, 0, 0);
        });
    }));
    EXPECT_TRUE(zoomed);
    EXPECT_EQ(restored.right - restored.left, normal.right - normal.left)
        << "un-maximising returns to the size it had before";
}

TEST_F(SessionTest, ACorruptFileIsSetAsideAndTheWindowStartsEmpty) {
    ::CreateDirectoryW(m_folder.Path().c_str(), nullptr);
    // The length says 9999 bytes and far fewer follow, so the reader refuses the whole file.
    const std::string corrupt = "Lexiweave session 1\nlist1 9999\nred shoes\nend\n";
    WriteFile(m_folder.File(L"session.txt"), corrupt);
    {
        const auto dialog = Restart();
        const HWND window = dialog->GetSafeHwnd();
        EXPECT_EQ(ControlText(window, IDC_LIST1), "");
        // The choices fall back to their defaults along with the lists; nothing is taken from the
        // refused file.
        EXPECT_TRUE(IsChecked(window, IDC_BROAD));
        ASSERT_EQ(Recorder().messages.size(), 1u);
        EXPECT_NE(Recorder().messages[0].find("session.corrupt-"), std::string::npos)
            << Recorder().messages[0];
        // Set aside, not deleted: its contents are still there, under the other name.
        const std::vector<std::wstring> names = m_folder.Names();
        // One name in all: session.txt is gone, so it was renamed and not copied.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind(L"session.corrupt-", 0), 0u);
        EXPECT_EQ(ReadFile(m_folder.File(names[0].c_str())), corrupt);
        SetText(window, IDC_LIST1, "fresh");
    }
    // The next end writes a good file, and the start after that reads it without a word.
    Recorder().Reset();
    const auto dialog = Restart();
    EXPECT_EQ(ControlText(dialog->GetSafeHwnd(), IDC_LIST1), "fresh");
    EXPECT_TRUE(Recorder().messages.empty());
}

// As an antivirus scan or a sync client holds it: open, shared with no one.
HANDLE HoldFile(const std::wstring& path) {
    // A share mode of 0 makes other attempts to open the file fail until this handle is closed.
    // Closing it is up to the caller.
    return ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

// A file held by another program is neither read nor written over: the window says so, and
// this session's lists are saved beside it.
TEST_F(SessionTest, AHeldFileIsLeftAloneAndTheListsAreSavedBesideIt) {
    {
        const auto dialog = Restart();
        TypeLists(dialog->GetSafeHwnd());
    }
    const std::wstring path = m_folder.File(L"session.txt");
    // Read before the file is held, because ReadFile could not open it afterwards. The window that
    // wrote it has already ended, so this is its final content.
    const std::string saved = ReadFile(path);
    const HANDLE held = HoldFile(path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        const auto dialog = Restart();
        const HWND window = dialog->GetSafeHwnd();
        EXPECT_EQ(ControlText(window, IDC_LIST1), "");
        ASSERT_EQ(Recorder().messages.size(), 1u);
        const std::string& said = Recorder().messages[0];
        EXPECT_NE(said.find("could not be opened"), std::string::npos) << said;
        EXPECT_NE(said.find("saved beside it"), std::string::npos) << said;
        SetText(window, IDC_LIST1, "typed meanwhile");
        // The other program is done with it before the window ends.
        ::CloseHandle(held);
    }
    // The file is free again by the time the window ends, so being able to write it is not enough.
    // Because its lists were never read, they must still be there.
    EXPECT_EQ(ReadFile(path), saved) << "the lists that were not read were written over";
    // The loop keeps the last name that is not session.txt. The count of two below it shows that
    // there is only one such name.
    std::wstring beside;
    for (const std::wstring& name : m_folder.Names())
        if (name != L"session.txt") beside = name;
    ASSERT_EQ(m_folder.Names().size(), 2u);
    EXPECT_NE(ReadFile(m_folder.File(beside.c_str())).find("typed meanwhile"), std::string::npos);

    // Once the other program lets go, the lists it held come back.
    Recorder().Reset();
    ExpectTypedListsRestored();
    EXPECT_TRUE(Recorder().messages.empty());
}

// Held only for a moment, the file is read as if it never was.
TEST_F(SessionTest, AFileHeldForAMomentIsRead) {
    {
        const auto dialog = Restart();
        TypeLists(dialog->GetSafeHwnd());
    }
    const HANDLE held = HoldFile(m_folder.File(L"session.txt"));
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The window starts on this thread and may be waiting for the file, so another thread has to
    // let go of it.
    std::thread letGo([held] {
        ::Sleep(300);
        ::CloseHandle(held);
    });
    Recorder().Reset();
    ExpectTypedListsRestored();
    // A std::thread that is destroyed without being joined ends the process.
    letGo.join();
    EXPECT_TRUE(Recorder().messages.empty());
}

// Nothing may crash or wait when the file cannot be written.
TEST_F(SessionTest, AnUnwritableFolderLosesOnlyThisSave) {
    struct Case {
        const char* why;
        std::function<void(const TempFolder&)> arrange;
        std::wstring folder;  // relative to the test's folder
    };
    // The first case puts a file where the folder should be, the second a folder where the file
    // should be. In the third, two levels above the folder are missing: saving makes the last
    // folder of a path when needed, as other tests rely on, but not those above it.
    const Case cases[] = {
        {"the folder's name is taken by a file",
         [](const TempFolder& f) { WriteFile(f.File(L"blocked"), "x"); }, L"blocked"},
        {"the session file's name is taken by a folder",
         [](const TempFolder& f) {
             ::CreateDirectoryW(f.File(L"file-taken").c_str(), nullptr);
             ::CreateDirectoryW((f.File(L"file-taken") + L"\\session.txt").c_str(), nullptr);
         },
         L"file-taken"},
        {"the folder's parent does not exist", [](const TempFolder&) {}, L"no\\such\\place"},
    };
    ::CreateDirectoryW(m_folder.Path().c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The test's own folder is created before the loop because the first two cases write into
        // it.
        c.arrange(m_folder);
        CSessionStore store(m_folder.File(c.folder.c_str()));
        SessionState state;
        state.list1 = "typed";
        // Saving directly shows that the failure is reported. The window that follows uses the
        // same store and must still end within the time limit of RunModal.
        EXPECT_FALSE(store.Save(state));

        CMainDialog dialog;
        dialog.KeepSessionIn(store);
        EXPECT_TRUE(RunModal(dialog, L"Free Lexiweave and Wrapper", [](HWND w) {
            SetText(w, IDC_LIST1, "typed");
            ::SendMessageW(::GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0);
        }));
        WIN32_FIND_DATAW found{};
        // A successful search here would mean that a failed save had left its half-way file
        // behind.
        const HANDLE temporary = ::FindFirstFileW(
            (m_folder.File(c.folder.c_str()) + L"\\.lw*.tmp").c_str(), &found);
        EXPECT_EQ(temporary, INVALID_HANDLE_VALUE) << "a temporary file was left behind";
        if (temporary != INVALID_HANDLE_VALUE) ::FindClose(temporary);
    }
}

TEST_F(SessionTest, TheFileIsReplacedWholeAndNoTemporaryFileStays) {
    CSessionStore store(m_folder.Path());
    SessionState first;
    // The long state goes first: if the file were overwritten in place without being cut, the
    // short one would be followed by the rest of the 200000 letters.
    first.list1 = std::string(200000, 'a');
    ASSERT_TRUE(store.Save(first));
    SessionState second;
    second.list1 = "short";
    ASSERT_TRUE(store.Save(second));
    // Compares the whole list of names, so a leftover of any name fails the test and not just one
    // with a known pattern.
    EXPECT_EQ(m_folder.Names(), std::vector<std::wstring>{L"session.txt"});
    EXPECT_EQ(store.Load().state, second);
    EXPECT_TRUE(store.Load().setAside.empty());
}

TEST(SessionPlacement, AWindowIsFittedOntoAMonitorThatShowsIt) {
    MONITORINFO primary{};
    // GetMonitorInfoW needs the size filled in before the call and fails without it.
    primary.cbSize = sizeof(primary);
    const POINT origin{0, 0};
    ::GetMonitorInfoW(::MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &primary);
    // The work area leaves out the taskbar. Expected values are computed from it, so the cases do
    // not depend on one screen resolution.
    const RECT area = primary.rcWork;
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    struct Case {
        const char* why;
        WindowPlacementState saved;
        WindowPlacementState fitted;
    };
    // A window keeps its size when it fits and is moved just far enough to show whole: starting
    // 100 short of the right edge with a width of 700, it moves to 700 short of it. One larger
    // than the area is cut to the area and put in its corner. The maximised flag passes through
    // unchanged.
    const Case cases[] = {
        {"on screen: unchanged", {area.left + 10, area.top + 20, 700, 500, false},
         {area.left + 10, area.top + 20, 700, 500, false}},
        {"on a monitor that is gone, to the left", {-5000, area.top + 20, 700, 500, true},
         {area.left, area.top + 20, 700, 500, true}},
        {"hanging off the bottom right", {area.right - 100, area.bottom - 50, 700, 500, false},
         {area.right - 700, area.bottom - 500, 700, 500, false}},
        {"larger than the screen", {area.left - 30, area.top - 40, areaWidth + 400, areaHeight + 300, false},
         {area.left, area.top, areaWidth, areaHeight, false}},
        {"smaller than the window may be", {area.left + 10, area.top + 20, 100, 80, false},
         {area.left + 10, area.top + 20, 400, 300, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // 400 and 300 are the least width and height, which is why the saved 100 by 80 is raised
        // to them.
        EXPECT_EQ(FitOnMonitor(c.saved, 400, 300), c.fitted);
    }
}

}  // namespace
