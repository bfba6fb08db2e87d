// The session kept between runs: written by every way the window ends, read back by the next
// start, and a bad or unwritable file costs nothing but itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "main_dialog.h"
#include "os/unicode.h"
#include "resource.h"
#include "results/campaign_menu.h"
#include "lists/list_menu.h"
#include "session/session.h"
#include "ui_test_support.h"
#include "win/file_dialog.h"
#include "win/hooks.h"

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

// Answers the questions with buttons of their own in turn (IDCANCEL once the answers run
// out), calling before(n) ahead of the nth, and keeps what each asked.
class ChoiceAnswers {
public:
    explicit ChoiceAnswers(std::vector<int> answers,
                           std::function<void(std::size_t)> before = nullptr)
        : m_answers(std::move(answers)), m_before(std::move(before)) {
        s_current = this;
        m_previous = SetChoiceHandler(&Answer);
    }
    ~ChoiceAnswers() {
        SetChoiceHandler(m_previous);
        s_current = nullptr;
    }
    const std::vector<std::string>& Asked() const { return m_asked; }

private:
    static int Answer(HWND, std::string_view, ChoiceIcon, std::string_view instruction,
                      std::string_view text, std::span<const ChoiceButton>, int) {
        ChoiceAnswers& self = *s_current;
        const std::size_t n = self.m_asked.size();
        self.m_asked.push_back(std::string(instruction) + "\n" + std::string(text));
        if (self.m_before) self.m_before(n);
        return n < self.m_answers.size() ? self.m_answers[n] : IDCANCEL;
    }

    static inline ChoiceAnswers* s_current = nullptr;
    std::vector<int> m_answers;
    std::function<void(std::size_t)> m_before;
    std::vector<std::string> m_asked;
    ChoiceHandler m_previous = nullptr;
};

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

// The export dialog's answers are the session's too: given once, they are offered again after
// a restart; a session file from before them offers a new session's.
TEST_F(SessionTest, TheExportAnswersComeBackAfterARestart) {
    const ExportAnswers given{.campaign = "Plumbing UK",
                              .adGroup = "Other",
                              .adGroupList = 2,
                              .nameTemplate = "UK | {Keyword}",
                              .splitAt = 500,
                              .sculpt = true,
                              .maxCpc = "exact=2.50,phrase=2.00",
                              .finalUrl = "https://flowfix.example/{ad group}",
                              .campaignNegatives = "free\r\n\"diy\"\r\n",
                              .createCampaign = true,
                              .dailyBudget = "50"};
    {
        const auto dialog = Restart();
        RememberedExportAnswers() = given;
    }  // the window ends, and saves its session
    RememberedExportAnswers() = {};
    {
        const auto dialog = Restart();
        EXPECT_EQ(RememberedExportAnswers(), given);
    }
    // An older file: the lists come back, and the answers are a new session's.
    {
        std::ofstream old(std::filesystem::path(m_folder.File(L"session.txt")), std::ios::binary);
        old << "Lexiweave session 1\nforms 1 0 0\nlist1 3\nred\nlist2 0\n\nlist3 0\n\nend\n";
    }
    const auto dialog = Restart();
    EXPECT_EQ(ControlText(dialog->GetSafeHwnd(), IDC_LIST1), "red");
    EXPECT_EQ(RememberedExportAnswers(), ExportAnswers{});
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
        // Asked about at the end; otherwise the window, which could not open the file at
        // its start, saves beside it.
        bool asked;
    };
    const Case cases[] = {
        {"the folder's name is taken by a file",
         [](const TempFolder& f) { WriteFile(f.File(L"blocked"), "x"); }, L"blocked", true},
        {"the session file's name is taken by a folder",
         [](const TempFolder& f) {
             ::CreateDirectoryW(f.File(L"file-taken").c_str(), nullptr);
             ::CreateDirectoryW((f.File(L"file-taken") + L"\\session.txt").c_str(), nullptr);
         },
         L"file-taken", false},
        {"the folder's parent does not exist", [](const TempFolder&) {}, L"no\\such\\place",
         true},
    };
    ::CreateDirectoryW(m_folder.Path().c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.arrange(m_folder);
        CSessionStore store(m_folder.File(c.folder.c_str()));
        SessionState state;
        state.list1 = "typed";
        std::string why;
        EXPECT_FALSE(store.Save(state, &why));
        EXPECT_FALSE(why.empty());

        // Asked about at the end, the user lets this save go.
        ChoiceAnswers answers({IDC_CLOSE_WITHOUT_SAVING});
        CMainDialog dialog;
        dialog.KeepSessionIn(store);
        EXPECT_TRUE(RunModal(dialog, L"Free Lexiweave and Wrapper", [](HWND w) {
            SetText(w, IDC_LIST1, "typed");
            ::SendMessageW(::GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0);
        }));
        ASSERT_EQ(answers.Asked().size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(answers.Asked()[0].find("could not be saved"), std::string::npos);
        }
        WIN32_FIND_DATAW found{};
        const HANDLE temporary = ::FindFirstFileW(
            (m_folder.File(c.folder.c_str()) + L"\\.lw*.tmp").c_str(), &found);
        EXPECT_EQ(temporary, INVALID_HANDLE_VALUE) << "a temporary file was left behind";
        if (temporary != INVALID_HANDLE_VALUE) ::FindClose(temporary);
    }
}

// A file system of 200 KB the test command mounts for these tests (tests/ui/full_disk.sh),
// as Wine sees it; empty when there is none (not run as root), and the tests that need it
// skip.
std::wstring SmallDisk() {
    wchar_t unixPath[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"LEXIWEAVE_TEST_FULL_DISK", unixPath, MAX_PATH) == 0) return {};
    std::wstring path = L"Z:" + std::wstring(unixPath);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    if (::GetFileAttributesW((path + L"\\small-disk").c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    return path;
}

// Writes a file until the disk has no room left.
void FillDisk(const std::wstring& file) {
    const HANDLE filler =
        ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(filler, INVALID_HANDLE_VALUE);
    const std::string piece(4096, 'x');
    DWORD written = 0;
    for (int i = 0; i < 100000; ++i)
        if (!::WriteFile(filler, piece.data(), 4096, &written, nullptr) || written < 4096) break;
    ::CloseHandle(filler);
}

// The lists a saved session's text holds, "" when it is none.
std::string SavedList1(const std::string& text) {
    const auto state = ReadSessionText(text);
    return state ? state->list1 : "<not a session>";
}

class FullDiskTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        m_disk = SmallDisk();
        if (m_disk.empty()) GTEST_SKIP() << "no small file system was mounted (needs root)";
        m_store = m_disk + L"\\Lexiweave";
        ::DeleteFileW(Filler().c_str());
        ::CreateDirectoryW(m_store.c_str(), nullptr);
        SessionState old;
        old.list1 = "old lists";
        ASSERT_TRUE(CSessionStore(m_store).Save(old));
        FillDisk(Filler());
    }
    void TearDown() override {
        if (m_disk.empty()) return;
        ::DeleteFileW(Filler().c_str());
        ::DeleteFileW((m_store + L"\\session.txt").c_str());
        ::RemoveDirectoryW(m_store.c_str());
    }
    std::wstring Filler() const { return m_disk + L"\\filler"; }
    std::string SessionFile() const { return ReadFile(m_store + L"\\session.txt"); }
    // Types the lists and presses Exit; the questions are answered as told. True when the
    // window ended.
    bool TypeAndExit(CSessionStore store) {
        CMainDialog dialog;
        dialog.KeepSessionIn(std::move(store));
        return RunModal(dialog, L"Free Lexiweave and Wrapper", [](HWND w) {
            TypeLists(w);
            ::SendMessageW(::GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0);
        });
    }
    void ExpectNoTemporaryLeft() const {
        WIN32_FIND_DATAW found{};
        const HANDLE temporary = ::FindFirstFileW((m_store + L"\\.lw*.tmp").c_str(), &found);
        EXPECT_EQ(temporary, INVALID_HANDLE_VALUE) << "a temporary file was left behind";
        if (temporary != INVALID_HANDLE_VALUE) ::FindClose(temporary);
    }

    std::wstring m_disk;
    std::wstring m_store;
};

// The disk is full when the window ends: the user is told, and the lists go where the user
// says, or stay in the window.
TEST_F(FullDiskTest, TheUserIsAskedAndTheListsGoWhereTheUserSays) {
    // Tried again once room is made: the second try saves them.
    {
        ChoiceAnswers answers({IDRETRY, IDRETRY}, [this](std::size_t n) {
            if (n == 1) ::DeleteFileW(Filler().c_str());
        });
        ASSERT_TRUE(TypeAndExit(CSessionStore(m_store)));
        ASSERT_EQ(answers.Asked().size(), 2u) << "asked again after a try that failed";
        EXPECT_NE(answers.Asked()[0].find("The lists could not be saved for the next start."),
                  std::string::npos);
        EXPECT_EQ(SavedList1(SessionFile()), kList1);
        ExpectNoTemporaryLeft();
        FillDisk(Filler());
    }
    // Saved to a file of the user's choice, elsewhere: the old session file stays as it was.
    const std::filesystem::path chosen = MakeTestFolder("chosen") / "my lists.txt";
    static std::string s_chosen;
    s_chosen = chosen.string();
    const SaveFileDialogHandler previous =
        SetSaveFileDialogHandler([](HWND, const SaveFileQuestion&) { return s_chosen; });
    const std::string before = SessionFile();
    {
        ChoiceAnswers answers({IDC_SAVE_LISTS_TO_FILE});
        ASSERT_TRUE(TypeAndExit(CSessionStore(m_store)));
        EXPECT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(SavedList1(FileBytes(chosen)), kList1) << "the chosen file holds the lists";
        EXPECT_EQ(SessionFile(), before);
        ExpectNoTemporaryLeft();
    }
    SetSaveFileDialogHandler(previous);
    // Escape keeps the window and its lists; closed without saving, the old file stays.
    {
        ChoiceAnswers answers({IDCANCEL, IDC_CLOSE_WITHOUT_SAVING}, [](std::size_t n) {
            if (n == 0) return;
            const HWND window = ::GetActiveWindow();
            EXPECT_EQ(ControlText(window, IDC_LIST2), kList2) << "the lists left the window";
        });
        CMainDialog dialog;
        dialog.KeepSessionIn(CSessionStore(m_store));
        ASSERT_TRUE(RunModal(dialog, L"Free Lexiweave and Wrapper", [](HWND w) {
            TypeLists(w);
            ::SendMessageW(::GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0);
            EXPECT_TRUE(::IsWindowVisible(w)) << "Escape in the question closed the window";
            ::SendMessageW(::GetDlgItem(w, IDCANCEL), BM_CLICK, 0, 0);
        }));
        EXPECT_EQ(answers.Asked().size(), 2u);
        EXPECT_EQ(SessionFile(), before);
        ExpectNoTemporaryLeft();
    }
}

// When Windows ends nothing can be asked: the lists go to the temporary folder instead.
TEST_F(FullDiskTest, AtWindowsEndTheListsAreKeptInTheTemporaryFolder) {
    wchar_t temporary[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temporary);
    const auto savedThere = [&] {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found{};
        const HANDLE search =
            ::FindFirstFileW((std::wstring(temporary) + L"session.*.txt").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do names.push_back(found.cFileName);
        while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    };
    for (const std::wstring& name : savedThere())
        ::DeleteFileW((std::wstring(temporary) + name).c_str());
    ChoiceAnswers answers({});
    auto dialog = std::make_unique<CMainDialog>();
    dialog->KeepSessionIn(CSessionStore(m_store));
    ASSERT_TRUE(dialog->Create());
    TypeLists(dialog->GetSafeHwnd());
    EXPECT_NE(::SendMessageW(dialog->GetSafeHwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
    EXPECT_TRUE(answers.Asked().empty()) << "asked while Windows ends";
    const std::vector<std::wstring> names = savedThere();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), std::wstring(L"session.20270103-150000.txt").size());
    EXPECT_EQ(SavedList1(ReadFile(std::wstring(temporary) + names[0])), kList1);
    EXPECT_EQ(SavedList1(SessionFile()), "old lists");
    ::DeleteFileW((std::wstring(temporary) + names[0]).c_str());
    ::DeleteFileW(Filler().c_str());
}

// A session file its user made read-only is read and never written: the window says so, as it
// does of a locked one, and this session's lists go beside it.
TEST_F(SessionTest, AReadOnlyFileIsReadAndLeftAsItIs) {
    {
        const auto dialog = Restart();
        TypeLists(dialog->GetSafeHwnd());
    }
    const std::wstring path = m_folder.File(L"session.txt");
    const std::string saved = ReadFile(path);
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    Recorder().Reset();
    {
        const auto dialog = Restart();
        const HWND window = dialog->GetSafeHwnd();
        EXPECT_EQ(ControlText(window, IDC_LIST2), kList2) << "its lists are read";
        ASSERT_EQ(Recorder().messages.size(), 1u);
        EXPECT_NE(Recorder().messages[0].find("read-only"), std::string::npos);
        EXPECT_NE(Recorder().messages[0].find("saved beside it"), std::string::npos);
        SetText(window, IDC_LIST1, "typed meanwhile");
    }
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_TRUE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY)
        << "the file lost its read-only mark";
    std::wstring beside;
    for (const std::wstring& name : m_folder.Names())
        if (name != L"session.txt") beside = name;
    ASSERT_EQ(m_folder.Names().size(), 2u);
    EXPECT_EQ(SavedList1(ReadFile(m_folder.File(beside.c_str()))), "typed meanwhile");

    // Made read-only while the window is open, it is not replaced either: the end asks.
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(m_folder.File(beside.c_str()).c_str());
    {
        const auto dialog = Restart();
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        ChoiceAnswers answers({IDC_CLOSE_WITHOUT_SAVING});
        const HWND window = dialog->GetSafeHwnd();
        SetText(window, IDC_LIST1, "typed later");
        ::SendMessageW(::GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_NE(answers.Asked()[0].find("read-only"), std::string::npos) << answers.Asked()[0];
    }
    EXPECT_EQ(ReadFile(path), saved);
    EXPECT_TRUE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A list longer than the window shows is kept out of its box, whole, in the session file and
// in the window, until the user saves it to a file.
TEST_F(SessionTest, AListTooLongToShowIsKeptAndOfferedToBeSaved) {
    std::string longList;
    for (int i = 0; longList.size() <= 3'000'000; ++i)
        longList += "keyword number " + std::to_string(i) + "\r\n";
    SessionState state;
    state.list1 = "red\r\nblue";
    state.list2 = longList;
    state.list3 = "cheap";
    ASSERT_TRUE(CSessionStore(m_folder.Path()).Save(state));

    // Not saved when offered: the window shows the other lists, says which is held and how
    // long it is, keeps its box from typing, refuses Generate and a list put over it.
    {
        const auto dialog = Restart();
        const HWND window = dialog->GetSafeHwnd();
        EXPECT_EQ(ControlText(window, IDC_LIST1), state.list1);
        EXPECT_EQ(ControlText(window, IDC_LIST2), "");
        EXPECT_EQ(ControlText(window, IDC_LIST3), state.list3);
        EXPECT_TRUE(::GetWindowLongW(::GetDlgItem(window, IDC_LIST2), GWL_STYLE) & ES_READONLY);
        EXPECT_EQ(ControlText(window, IDC_LIST2_COUNT), "not shown: 2.8 MB");
        ASSERT_EQ(Recorder().messages.size(), 1u);
        EXPECT_NE(Recorder().messages[0].find("List 2 as Lexiweave last saved it is 2.8 MB"),
                  std::string::npos)
            << Recorder().messages[0];
        Click(window, IDC_GENERATE);
        PumpMessages();
        ASSERT_EQ(Recorder().messages.size(), 2u);
        EXPECT_NE(Recorder().messages[1].find("List 2 holds the list of 2.8 MB"),
                  std::string::npos);
        EXPECT_EQ(ControlText(window, IDC_RESULTS2), "");
        DropListFiles({window, ::GetDlgItem(window, IDC_LIST2)},
                      {(MakeTestFolder("none") / "absent.txt").string()}, false);
        ASSERT_EQ(Recorder().messages.size(), 3u);
        EXPECT_NE(Recorder().messages[2].find("Save it to a file first"), std::string::npos);
        // Compared whole, not shown: a failing comparison's diff of megabytes takes hours.
        EXPECT_TRUE(dialog->CaptureSession().list2 == longList);
    }
    const auto kept = ReadSessionText(ReadFile(m_folder.File(L"session.txt")));
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->list2 == longList) << "the held list was changed";
    EXPECT_EQ(kept->list1, state.list1);

    // Saved when offered: the file holds it, and its box takes lists again.
    static std::string s_chosen;
    s_chosen = (MakeTestFolder("held") / "list 2.txt").string();
    const SaveFileDialogHandler previousSave =
        SetSaveFileDialogHandler([](HWND, const SaveFileQuestion&) { return s_chosen; });
    const MessageBoxHandler previousMessage = SetMessageBoxHandler(
        [](HWND, std::string_view text, std::string_view, UINT) {
            Recorder().messages.emplace_back(text);
            return IDYES;
        });
    Recorder().Reset();
    {
        const auto dialog = Restart();
        const HWND window = dialog->GetSafeHwnd();
        EXPECT_EQ(Recorder().messages.size(), 1u);
        EXPECT_TRUE(FileBytes(s_chosen) == "\xEF\xBB\xBF" + longList);
        EXPECT_FALSE(::GetWindowLongW(::GetDlgItem(window, IDC_LIST2), GWL_STYLE) & ES_READONLY);
        EXPECT_EQ(ControlText(window, IDC_LIST2_COUNT), "");
        SetText(window, IDC_LIST2, "shoes");
    }
    SetMessageBoxHandler(previousMessage);
    SetSaveFileDialogHandler(previousSave);
    const auto restored = ReadSessionText(ReadFile(m_folder.File(L"session.txt")));
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->list2, "shoes");
    EXPECT_EQ(restored->list1, state.list1);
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
