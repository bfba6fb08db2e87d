#include "data_exchange.h"

#include "dialog.h"
#include "static_control.h"

HWND CDataExchange::Control(int id) const { return m_dialog.GetDlgItem(id); }

namespace {

// Setting a box to the text it already shows is not free: the box moves its caret and scroll
// position back to the start and lays its text out again. Only short texts are compared;
// reading back a long one would cost as much as setting it.
bool AlreadyShows(HWND control, const std::string& value) {
    constexpr std::size_t kCompareUpTo = 64 * 1024;
    const auto length = static_cast<std::size_t>(::GetWindowTextLengthW(control));
    if (value.empty() || length == 0) return value.empty() && length == 0;
    if (length > kCompareUpTo || value.size() > 4 * kCompareUpTo) return false;
    return CWnd::GetWindowText(control) == value;
}

}  // namespace

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
    if (!dx.Covers(id)) return;
    const HWND control = dx.Control(id);
    if (dx.m_bSaveAndValidate)
        value = CWnd::GetWindowText(control);
    else if (!AlreadyShows(control, value))
        CWnd::SetWindowText(control, value);
}

void DDX_Check(CDataExchange& dx, int id, bool& value) {
    if (!dx.Covers(id)) return;
    const HWND box = dx.Control(id);
    if (dx.m_bSaveAndValidate)
        value = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    else
        ::SendMessageW(box, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DDX_Control(CDataExchange& dx, int id, CStatic& control) {
    if (!dx.Covers(id)) return;
    if (!control.IsAttached()) control.SubclassWindow(dx.Control(id));
}
