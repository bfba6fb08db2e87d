#pragma once
// Driving the real dialogs through window messages, and seeing what they hand to the shell
// and to message boxes.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CDialog;

namespace ui_test {

std::string ControlText(HWND dialog, int id);
void SetText(HWND dialog, int id, const std::string& utf8);
void Click(HWND dialog, int id);
bool IsChecked(HWND dialog, int id);
void SetChecked(HWND dialog, int id, bool checked);
void PumpMessages();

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
