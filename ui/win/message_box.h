#pragma once
// Message boxes that fit the screen and stand over the window they belong to.
//
// A message short enough is the system's message box, centred over its owner (the system puts
// it where it likes: under Wine in the middle of the screen, whatever the owner). A message
// whose text would make that box taller than the work area (a report of many lines, a long
// help text) is shown in a box of the layer's own instead: resizable, as tall as the work area
// at most, the text in a read-only box that scrolls, below it the same buttons with the same
// default and the same keys as the message box would have: Enter presses the default button,
// Escape and the close box answer Cancel where there is one and OK in a box with OK alone, a
// button's letter presses it, and Ctrl+C on a button copies the whole text.

#include <windows.h>

#include <string_view>

// As MessageBoxW: type holds the MB_ buttons, icon and default button; returns the button's id.
int ShowFittingMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type);

// Whether the system's message box for text would be taller than the work area of owner's
// monitor, judged a little on the safe side.
bool IsTooTallForAMessageBox(HWND owner, std::string_view text);

// While it lives, the next dialog box this thread shows is centred over `over`, whole on its
// monitor: for the boxes the system places itself (message boxes, task dialogs).
class CCenterNextBoxOver {
public:
    explicit CCenterNextBoxOver(HWND over) noexcept;
    ~CCenterNextBoxOver();
    CCenterNextBoxOver(const CCenterNextBoxOver&) = delete;
    CCenterNextBoxOver& operator=(const CCenterNextBoxOver&) = delete;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);

    HWND m_over;
    HHOOK m_hook = nullptr;
    CCenterNextBoxOver* m_outer;
};
