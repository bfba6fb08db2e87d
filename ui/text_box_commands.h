#pragma once
// What the main window's controls do beyond their own keys: Ctrl+Enter in any of them presses
// Generate and F1 asks for the window's help; the list boxes and the result boxes have their
// own right-click menus (lists/list_menu.h, results/results_menu.h), and the list boxes take
// files dropped on them. A read-only box, as every box is while a generation runs, shows no
// menu and takes no file.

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
    enum class Kind { List, Results };
    explicit CTextBox(Kind kind) noexcept : m_kind(kind) {}
    static std::span<const MessageEntry<CTextBox>> MessageMap();

protected:
    void PreSubclassWindow() override;

private:
    void OnContextMenu(HWND window, POINT at);
    void OnDropFiles(HDROP drop);

    const Kind m_kind;
};

// Files dropped on the window itself, at a list's frame or title or wherever a point does not
// find the list box: the list whose frame holds the point takes them, as its box would; a
// drop elsewhere is said to belong on a list. Under Wine the frame drawn around each box
// stands in front of it and finds no taker, so without this no drop reached a list there.
void DropOnList(HWND dialog, HDROP drop);

// The main dialog's three list boxes, two result boxes, buttons and check boxes.
class CTextBoxCommands {
public:
    // Takes over the controls of the dialog until they are destroyed, and lets the dialog
    // take dropped files (see DropOnList).
    void Attach(HWND dialog);
    // A box made anew in the place of one of them does what the old one did.
    void Replace(HWND old, HWND replacement);

private:
    std::array<CTextBox, 5> m_boxes{CTextBox(CTextBox::Kind::List), CTextBox(CTextBox::Kind::List),
                                    CTextBox(CTextBox::Kind::List), CTextBox(CTextBox::Kind::Results),
                                    CTextBox(CTextBox::Kind::Results)};
    std::array<CWindowKeys, 6> m_buttons;
};
