#pragma once
// Driving the real dialogs through window messages, and seeing what they hand to the shell
// and to message boxes.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialog;
class CMainDialog;

namespace ui_test {

std::string ControlText(HWND dialog, int id);
void SetText(HWND dialog, int id, const std::string& utf8);
// The main window's three keyword lists.
void SetLists(HWND dialog, const std::string& list1, const std::string& list2,
              const std::string& list3);
void Click(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);
void PumpMessages();
// Handles messages until done() is true or the time is up; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMilliseconds = 60000);

// The same through the dialog manager, as the program's own loop runs them, so keys become the
// dialog's commands (Escape becomes IDCANCEL, Alt+G presses "&Generate"). The condition is
// looked at after every message. PumpDialog handles what is waiting and returns.
bool PumpDialogUntil(HWND dialog, const std::function<bool()>& done,
                     DWORD timeoutMilliseconds = 120000);
void PumpDialog(HWND dialog);

// Keys as the keyboard sends them to the control that has the focus, through the dialog
// manager: the key with Alt (its mnemonic), with Ctrl, or alone.
void PressAlt(HWND dialog, wchar_t letter);
void PressCtrl(HWND dialog, UINT key);
void PressKey(HWND dialog, UINT key);

// An empty folder of its own under the temporary folder: lexiweave-<name>-<process id>.
std::filesystem::path MakeTestFolder(const std::string& name);

// A file's bytes as they are on the disk; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// Sends box WM_CONTEXTMENU and reads the menu that opens, then closes it: each item's text
// (empty for a separator) and whether it is enabled.
std::vector<std::pair<std::string, bool>> ReadContextMenu(HWND box);
// Opens the box's own menu and chooses the item whose underlined letter is mnemonic, as a
// user pressing that key would; returns when the menu and its command are done.
void ChooseFromContextMenu(HWND box, wchar_t mnemonic);

// Opens the window's menu bar with Alt and the first key, then types each further key into
// the menu that has opened by then (a submenu opens on its letter), as a user would; returns
// when the menus and the command chosen are done.
void ChooseFromMenuBar(HWND dialog, const std::wstring& keys);

// What the program asked the shell to open and which message boxes it showed, since the
// last Reset.
struct Recorded {
    std::vector<std::string> urls;
    std::vector<std::string> messages;
    void Reset() {
        urls.clear();
        messages.clear();
    }
};
Recorded& Recorder();

// While a modal loop runs, waits for a top-level window with the given caption, hands it to
// inspect and then closes it with IDOK. Returns false if it never appeared.
// Runs dialog modally, as the program does (the dialog manager's own loop and keyboard
// handling); script runs once the window with caption is up. A dialog that has not ended
// ten seconds later is destroyed, and false is returned.
bool RunModal(CDialog& dialog, const std::wstring& caption, std::function<void(HWND)> script);
// The same for a dialog that startModal opens somewhere inside the program, such as a command
// that asks first: the script alone decides how the dialog ends.
bool WhileModal(const std::wstring& caption, std::function<void(HWND)> script,
                const std::function<void()>& startModal);

bool WhenWindowAppears(const std::wstring& caption, std::function<void(HWND)> inspect,
                       std::function<void()> startModal);
// The same for a script that ends the window itself (OK, Cancel, Escape...): nothing is
// pressed after it. A window still up ten seconds later is cancelled, and false is returned.
bool WhenDialogAppears(const std::wstring& caption, std::function<void(HWND)> script,
                       std::function<void()> startModal);

// The clipboard's Unicode text; "<closed>" when it cannot be opened.
std::wstring ClipboardText();

// The letter after the '&' of a caption, in capitals; 0 without one.
wchar_t Mnemonic(const std::wstring& caption);

// The main window made afresh for each test, keeping no session, with the recorded message
// boxes and addresses cleared.
class MainWindowTest : public testing::Test {
protected:
    MainWindowTest();
    ~MainWindowTest() override;
    void SetUp() override;
    void TearDown() override;

    // Closes the window and makes a new one.
    void Reopen();
    // Handles messages through the dialog manager until the window has ended its run.
    bool WaitUntilIdle();

    std::unique_ptr<CMainDialog> m_dialog;
    HWND m_hwnd = nullptr;
};

}  // namespace ui_test
