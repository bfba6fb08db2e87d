#pragma once
// What the main window's controls do beyond their own keys: Ctrl+Enter in any of them presses
// Generate and F1 asks for the window's help, and the two result boxes have their own
// right-click menu (results/results_menu.h). A read-only box, as every box is while a
// generation runs, shows no menu.

#include <array>

#include "win/subclassed_wnd.h"

// The keys every control of the window shares. Buttons and check boxes leave Enter to the
// dialog manager, which would press the focused button with it (Exit, at the start); they
// ask for Ctrl+Enter themselves.
class CWindowKeys : public CMessageMapped<CWindowKeys, CSubclassedWnd> {
public:
    static std::span<const MessageEntry<CWindowKeys>> MessageMap();

private:
    UINT OnGetDlgCode(UINT key, const MSG* message);
    void OnKeyDown(UINT key, UINT repeats, UINT flags);
    void OnChar(UINT character, UINT repeats, UINT flags);
};

class CTextBox : public CMessageMapped<CTextBox, CWindowKeys> {
public:
    explicit CTextBox(bool hasResultsMenu) noexcept : m_hasResultsMenu(hasResultsMenu) {}
    static std::span<const MessageEntry<CTextBox>> MessageMap();

private:
    void OnContextMenu(HWND window, POINT at);

    const bool m_hasResultsMenu;
};

// The main dialog's three list boxes, two result boxes, buttons and check boxes.
class CTextBoxCommands {
public:
    // Takes over the controls of the dialog until they are destroyed.
    void Attach(HWND dialog);
    // A box made anew in the place of one of them does what the old one did.
    void Replace(HWND old, HWND replacement);

private:
    std::array<CTextBox, 5> m_boxes{CTextBox(false), CTextBox(false), CTextBox(false),
                                    CTextBox(true), CTextBox(true)};
    std::array<CWindowKeys, 6> m_buttons;
};
