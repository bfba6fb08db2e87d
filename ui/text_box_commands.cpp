/*
 * Subclasses the main dialog's controls to add shared keys, and to its text boxes menus and file
 * drops. Ctrl+Enter passes through three handlers: OnGetDlgCode claims it from the dialog manager,
 * OnKeyDown posts the Generate command and OnChar swallows the line feed that follows. Attach
 * looks the controls up by id, so they must exist before it runs.
 */
#include "text_box_commands.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "lists/list_menu.h"
#include "resource.h"
#include "results/results_menu.h"
#include "os/unicode.h"

namespace {

bool ControlIsDown() { return ::GetKeyState(VK_CONTROL) < 0; }

bool IsReadOnly(HWND box) { return (::GetWindowLongW(box, GWL_STYLE) & ES_READONLY) != 0; }

// Ctrl+Enter arrives as the key, then as a line feed.
bool IsCtrlEnter(UINT message, WPARAM key) {
    // Plain Enter also comes as VK_RETURN, so for the key message only the Ctrl test keeps it out.
    return ((message == WM_KEYDOWN && key == VK_RETURN) || (message == WM_CHAR && key == L'\n')) &&
           ControlIsDown();
}

void PostCommand(HWND control, int id) {
    // Posted, not sent: the command runs from the message loop, after the key handler has
    // returned.
    const HWND dialog = ::GetParent(control);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

}  // namespace

std::span<const MessageEntry<CWindowKeys>> CWindowKeys::MessageMap() {
    static constexpr MessageEntry<CWindowKeys> kMap[] = {
        OnMessage<WM_GETDLGCODE, &CWindowKeys::OnGetDlgCode>(),
        OnMessage<WM_KEYDOWN, &CWindowKeys::OnKeyDown>(),
        OnMessage<WM_CHAR, &CWindowKeys::OnChar>(),
    };
    return kMap;
}

UINT CWindowKeys::OnGetDlgCode(UINT, const MSG* message) {
    const auto code = static_cast<UINT>(Default());
    // message is null when the question is not about one particular message. The flag claims just
    // this key; Default's answer stands for everything else.
    if (message && IsCtrlEnter(message->message, message->wParam)) return code | DLGC_WANTMESSAGE;
    return code;
}

void CWindowKeys::OnKeyDown(UINT key, UINT, UINT) {
    if (IsCtrlEnter(WM_KEYDOWN, key))
        PostCommand(m_hWnd, IDC_GENERATE);
    else if (key == VK_F1)
        PostCommand(m_hWnd, IDM_WINDOW_HELP);
    else
        Default();
}

// An edit box would take the line feed as a line break.
void CWindowKeys::OnChar(UINT character, UINT, UINT) {
    if (!IsCtrlEnter(WM_CHAR, character)) Default();
}

std::span<const MessageEntry<CTextBox>> CTextBox::MessageMap() {
    static constexpr MessageEntry<CTextBox> kMap[] = {
        OnMessage<WM_CONTEXTMENU, &CTextBox::OnContextMenu>(),
        OnMessage<WM_DROPFILES, &CTextBox::OnDropFiles>(),
    };
    return kMap;
}

void CTextBox::PreSubclassWindow() {
    if (m_kind == Kind::List) ::DragAcceptFiles(m_hWnd, TRUE);
}

void CTextBox::OnContextMenu(HWND, POINT at) {
    // No path here calls Default, so the edit box's own menu does not appear.
    if (IsReadOnly(m_hWnd)) return;
    const ResultsBox box{::GetParent(m_hWnd), m_hWnd};
    if (m_kind == Kind::List)
        ShowListMenu(box, at);
    else
        ShowResultsMenu(box, at);
}

// Ctrl held as the files are let go of adds them to the list.
void CTextBox::OnDropFiles(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The first call gives the length without the terminator, the second the characters
        // copied: for C:\a.txt the buffer is 9 long, then cut back to 8.
        std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(Narrow(path));
    }
    ::DragFinish(drop);
    // The paths are copies, so the drop handle is already released here, even when the files are
    // refused.
    if (m_kind != Kind::List || IsReadOnly(m_hWnd) || paths.empty()) return;
    DropListFiles({::GetParent(m_hWnd), m_hWnd}, paths, ControlIsDown());
}

void CTextBoxCommands::Attach(HWND dialog) {
    // The order must match the kinds in m_boxes, three lists and then two results; the assertions
    // below check only the counts.
    constexpr int kBoxes[] = {IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_RESULTS1, IDC_RESULTS2};
    constexpr int kButtons[] = {IDCANCEL, IDC_GENERATE, IDC_BROAD, IDC_PHRASE, IDC_EXACT, IDC_CLEAR};
    static_assert(std::size(kBoxes) == std::tuple_size_v<decltype(m_boxes)>);
    static_assert(std::size(kButtons) == std::tuple_size_v<decltype(m_buttons)>);
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i].SubclassWindow(::GetDlgItem(dialog, kBoxes[i]));
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].SubclassWindow(::GetDlgItem(dialog, kButtons[i]));
}

void CTextBoxCommands::Replace(HWND old, HWND replacement) {
    for (CTextBox& box : m_boxes)
        if (box.GetSafeHwnd() == old) box.SubclassWindow(replacement);
}
