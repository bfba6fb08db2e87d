#include "data_exchange.h"

#include <algorithm>
#include <string_view>

#include "dialog.h"
#include "os/unicode.h"
#include "static_control.h"

HWND CDataExchange::Control(int id) const { return m_dialog.GetDlgItem(id); }

namespace {

// Setting a box to the text it already shows is not free: the box moves its caret and scroll
// position back to the start and lays its text out again. Comparing first costs less than
// setting at any length: a multi-line edit box lends its own buffer (EM_GETHANDLE), so
// nothing is copied; other controls are read back.
bool AlreadyShows(HWND control, const std::wstring& value) {
    const auto length = static_cast<std::size_t>(::GetWindowTextLengthW(control));
    if (length != value.size()) return false;
    if (length == 0) return true;
    const bool multiLine = (::GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE) != 0;
    if (multiLine) {
        if (const auto buffer = reinterpret_cast<HLOCAL>(::SendMessageW(control, EM_GETHANDLE, 0, 0))) {
            if (const auto* text = static_cast<const wchar_t*>(::LocalLock(buffer))) {
                const bool same = std::wstring_view(text, length) == value;
                ::LocalUnlock(buffer);
                return same;
            }
        }
    }
    std::wstring shown(length + 1, L'\0');
    shown.resize(static_cast<std::size_t>(std::max(0, ::GetWindowTextW(control, shown.data(),
                                                                         static_cast<int>(length + 1)))));
    return shown == value;
}

}  // namespace

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
    if (!dx.Covers(id)) return;
    const HWND control = dx.Control(id);
    if (dx.m_bSaveAndValidate) {
        value = CWnd::GetWindowText(control);
        return;
    }
    const std::wstring text = Widen(value);
    if (!AlreadyShows(control, text)) ::SetWindowTextW(control, text.c_str());
}

void DDX_Check(CDataExchange& dx, int id, bool& value) {
    if (!dx.Covers(id)) return;
    const HWND box = dx.Control(id);
    if (dx.m_bSaveAndValidate)
        value = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    else
        ::SendMessageW(box, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DDX_CBIndex(CDataExchange& dx, int id, int& index) {
    if (!dx.Covers(id)) return;
    const HWND list = dx.Control(id);
    if (dx.m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange& dx, int id, CStatic& control) {
    if (!dx.Covers(id)) return;
    if (!control.IsAttached()) control.SubclassWindow(dx.Control(id));
}
