#pragma once
// What the five text boxes of the main window do beyond an edit box's own keys: Ctrl+Enter
// in any of them presses Generate, and the two result boxes have their own right-click menu
// (results/results_menu.h). A read-only box, as every box is while a generation runs, shows
// no menu.

#include <array>

#include "win/subclassed_wnd.h"

class CTextBox : public CMessageMapped<CTextBox, CSubclassedWnd> {
public:
    explicit CTextBox(bool hasResultsMenu) noexcept : m_hasResultsMenu(hasResultsMenu) {}
    static std::span<const MessageEntry<CTextBox>> MessageMap();

private:
    void OnKeyDown(UINT key, UINT repeats, UINT flags);
    void OnChar(UINT character, UINT repeats, UINT flags);
    void OnContextMenu(HWND window, POINT at);

    const bool m_hasResultsMenu;
};

// The main dialog's three list boxes and two result boxes.
class CTextBoxCommands {
public:
    // Takes over the boxes of the dialog until they are destroyed.
    void Attach(HWND dialog);

private:
    std::array<CTextBox, 5> m_boxes{CTextBox(false), CTextBox(false), CTextBox(false),
                                    CTextBox(true), CTextBox(true)};
};
