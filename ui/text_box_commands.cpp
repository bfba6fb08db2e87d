#include "text_box_commands.h"

#include "resource.h"
#include "results/results_menu.h"

namespace {

bool ControlIsDown() { return ::GetKeyState(VK_CONTROL) < 0; }

bool IsReadOnly(HWND box) { return (::GetWindowLongW(box, GWL_STYLE) & ES_READONLY) != 0; }

}  // namespace

std::span<const MessageEntry<CTextBox>> CTextBox::MessageMap() {
    static constexpr MessageEntry<CTextBox> kMap[] = {
        OnMessage<WM_KEYDOWN, &CTextBox::OnKeyDown>(),
        OnMessage<WM_CHAR, &CTextBox::OnChar>(),
        OnMessage<WM_CONTEXTMENU, &CTextBox::OnContextMenu>(),
    };
    return kMap;
}

void CTextBox::OnKeyDown(UINT key, UINT, UINT) {
    if (key != VK_RETURN || !ControlIsDown()) {
        Default();
        return;
    }
    const HWND dialog = ::GetParent(m_hWnd);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_GENERATE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_GENERATE)));
}

// Ctrl+Enter also arrives as a line feed, which the box would take as a line break.
void CTextBox::OnChar(UINT character, UINT, UINT) {
    if (character == L'\n' && ControlIsDown()) return;
    Default();
}

void CTextBox::OnContextMenu(HWND, POINT at) {
    if (!m_hasResultsMenu) {
        Default();
        return;
    }
    if (!IsReadOnly(m_hWnd)) ShowResultsMenu({::GetParent(m_hWnd), m_hWnd}, at);
}

void CTextBoxCommands::Attach(HWND dialog) {
    constexpr int kIds[] = {IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_RESULTS1, IDC_RESULTS2};
    static_assert(std::size(kIds) == std::tuple_size_v<decltype(m_boxes)>);
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i].SubclassWindow(::GetDlgItem(dialog, kIds[i]));
}
