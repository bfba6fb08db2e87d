#pragma once
// Driving the real dialogs through window messages, and seeing what they hand to the shell
// and to message boxes.

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CDialog;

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

bool WhenWindowAppears(const std::wstring& caption, std::function<void(HWND)> inspect,
                       std::function<void()> startModal);

}  // namespace ui_test
