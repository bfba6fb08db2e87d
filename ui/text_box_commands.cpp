/*
 * Subclasses the main dialog's controls, so that shared keys, right clicks and dropped files are
 * handled ahead of a control's own behaviour. Attach ties the controls to member objects; from
 * then on key handlers post commands to the dialog, and text boxes hand menus and files on to the
 * list and results code. Files reach DropListFiles by two ways: through the box they fell on, or
 * through DropOnList when the dialog itself got them.
 */
#include "text_box_commands.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "app_texts.h"
#include "lists/list_menu.h"
#include "resource.h"
#include "results/results_menu.h"
#include "os/unicode.h"

namespace {

bool ControlIsDown() { return ::GetKeyState(VK_CONTROL) < 0; }

bool IsReadOnly(HWND box) { return (::GetWindowLongW(box, GWL_STYLE) & ES_READONLY) != 0; }

// Ctrl+Enter arrives as the key, then as a line feed.
bool IsCtrlEnter(UINT message, WPARAM key) {
    return ((message == WM_KEYDOWN && key == VK_RETURN) || (message == WM_CHAR && key == L'\n')) &&
           ControlIsDown();
}

// The names of the files of a drop, which it then lets go of.
std::vector<std::string> TakeDroppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The first call gives the length without the terminator and the second writes one, so 12
        // characters need a buffer of 13; the resize cuts it back to 12.
        std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(Narrow(path));
    }
    ::DragFinish(drop);
    return paths;
}

// Where window stands in dialog's client area.
RECT RectIn(HWND dialog, HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The list box whose frame, title or box holds the point, or nothing. Each box's frame comes
// just before it in the template.
HWND ListAt(HWND dialog, POINT at) {
    for (const int id : {IDC_LIST1, IDC_LIST2, IDC_LIST3}) {
        const HWND box = ::GetDlgItem(dialog, id);
        RECT area = RectIn(dialog, box);
        // A dialog makes its controls in template order, each below the last in the Z order, so
        // the previous window is the one just ahead in the template. BS_GROUPBOX is a value within
        // the type bits and not a flag of its own, hence the mask.
        const HWND frame = ::GetWindow(box, GW_HWNDPREV);
        if (frame && (::GetWindowLongW(frame, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) {
            const RECT frameRect = RectIn(dialog, frame);
            ::UnionRect(&area, &area, &frameRect);
        }
        if (::PtInRect(&area, at)) return box;
    }
    return nullptr;
}

// Posted and not sent, so the key handler can return before the dialog acts. To the dialog it
// looks like a click on the button with this id.
void PostCommand(HWND control, int id) {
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
    // message is null when Windows asks in general and not about one key. Claiming both the key
    // and its line feed brings them to OnKeyDown and OnChar instead of the dialog manager.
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
    if (IsReadOnly(m_hWnd)) return;
    const EditBox box{::GetParent(m_hWnd), m_hWnd};
    if (m_kind == Kind::List)
        ShowListMenu(box, at);
    else
        ShowResultsMenu(box, at);
}

// Ctrl held as the files are let go of adds them to the list.
void CTextBox::OnDropFiles(HDROP drop) {
    // Taken before the checks, so the drop is freed even when the box refuses it.
    const std::vector<std::string> paths = TakeDroppedPaths(drop);
    if (m_kind != Kind::List || IsReadOnly(m_hWnd) || paths.empty()) return;
    DropListFiles({::GetParent(m_hWnd), m_hWnd}, paths, ControlIsDown());
}

void DropOnList(HWND dialog, HDROP drop) {
    POINT at{};
    // The point has to be asked for first, since TakeDroppedPaths frees the drop. FALSE means the
    // files fell outside the client area, such as on the title bar.
    const bool inClientArea = ::DragQueryPoint(drop, &at) != FALSE;
    const std::vector<std::string> paths = TakeDroppedPaths(drop);
    if (paths.empty()) return;
    const HWND box = inClientArea ? ListAt(dialog, at) : nullptr;
    if (!box) {
        Inform(dialog, "Drop list files on List 1, 2 or 3: they replace its list, or with Ctrl "
                       "held follow it. The results take no files.");
        return;
    }
    if (IsReadOnly(box)) return;
    DropListFiles({dialog, box}, paths, ControlIsDown());
}

void CTextBoxCommands::Attach(HWND dialog) {
    // The order must match m_boxes, whose first three are made as list boxes and last two as
    // result boxes; a swap would give a box the wrong menu.
    constexpr int kBoxes[] = {IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_RESULTS1, IDC_RESULTS2};
    constexpr int kButtons[] = {IDCANCEL, IDC_GENERATE, IDC_BROAD, IDC_PHRASE, IDC_EXACT, IDC_CLEAR};
    // The loops run to the size of the member arrays, so a shorter id list would be read past its
    // end.
    static_assert(std::size(kBoxes) == std::tuple_size_v<decltype(m_boxes)>);
    static_assert(std::size(kButtons) == std::tuple_size_v<decltype(m_buttons)>);
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i].SubclassWindow(::GetDlgItem(dialog, kBoxes[i]));
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].SubclassWindow(::GetDlgItem(dialog, kButtons[i]));
    ::DragAcceptFiles(dialog, TRUE);
}

// The same CTextBox moves to the new window and so keeps its kind. old must be the handle a box
// still holds; if none does, nothing changes.
void CTextBoxCommands::Replace(HWND old, HWND replacement) {
    for (CTextBox& box : m_boxes)
        if (box.GetSafeHwnd() == old) box.SubclassWindow(replacement);
}
