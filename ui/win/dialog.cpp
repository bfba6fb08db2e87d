#include "dialog.h"

#include "module.h"

namespace {

// These messages return their value straight from the dialog procedure; every other one
// returns it through DWLP_MSGRESULT.
bool ReturnsValueDirectly(UINT message) noexcept {
    switch (message) {
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
            return true;
        default:
            return false;
    }
}

bool IsCtlColor(UINT message) noexcept {
    // The colour messages are numbered consecutively, so a range test covers all seven.
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

}  // namespace

CDialog::~CDialog() {
    // The derived part is already gone here, so virtual calls made while the window is destroyed
    // reach CDialog's own versions.
    if (m_hWnd && !m_modal) ::DestroyWindow(m_hWnd);
}

std::span<const MessageEntry<CDialog>> CDialog::MessageMap() {
    static constexpr MessageEntry<CDialog> kMap[] = {
        OnCommand<IDOK, &CDialog::OnOK>(),
        OnCommand<IDCANCEL, &CDialog::OnCancel>(),
    };
    return kMap;
}

INT_PTR CDialog::DoModal() {
    m_modal = true;
    const auto self = reinterpret_cast<LPARAM>(this);
    const INT_PTR result =
        m_template ? ::DialogBoxIndirectParamW(ModuleInstance(), m_template, m_parent,
                                               &CDialog::DialogProc, self)
                   : ::DialogBoxParamW(ModuleInstance(), MAKEINTRESOURCEW(m_templateId), m_parent,
                                       &CDialog::DialogProc, self);
    m_modal = false;
    return result;
}

bool CDialog::Create(HWND parent) {
    m_modal = false;
    if (parent) m_parent = parent;
    const auto self = reinterpret_cast<LPARAM>(this);
    return (m_template ? ::CreateDialogIndirectParamW(ModuleInstance(), m_template, m_parent,
                                                      &CDialog::DialogProc, self)
                       : ::CreateDialogParamW(ModuleInstance(), MAKEINTRESOURCEW(m_templateId),
                                              m_parent, &CDialog::DialogProc, self)) != nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
    // The modal call only tells the loop in DoModal to finish; a modeless window is destroyed at
    // once and result is dropped.
    if (m_modal)
        ::EndDialog(m_hWnd, result);
    else
        ::DestroyWindow(m_hWnd);
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return true;
}

bool CDialog::UpdateControls(bool saveAndValidate, std::initializer_list<int> ids) {
    CDataExchange dx(*this, saveAndValidate, std::span<const int>(ids.begin(), ids.size()));
    DoDataExchange(dx);
    return true;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(false);
    return TRUE;
}

void CDialog::OnOK() {
    // Read first, while the controls still exist: ending a modeless dialog destroys them.
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// The dialog manager's own processing runs after the dialog procedure returns FALSE.
LRESULT CDialog::Default() {
    Current().passedOn = true;
    return 0;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->m_hWnd = window;
    }
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    if (!dialog) return FALSE;  // messages before WM_INITDIALOG
    // Handled before the message map, so a map entry for WM_NCDESTROY would not run.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        dialog->m_hWnd = nullptr;
        return FALSE;
    }
    // An exception must not unwind through the Windows code that called this procedure.
    try {
        return dialog->HandleMessage(message, wParam, lParam);
    } catch (...) {
        ReportExceptionInHandler(window);
        return message == WM_INITDIALOG ? TRUE : FALSE;
    }
}

INT_PTR CDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    LRESULT result = 0;
    if (!Dispatch(message, wParam, lParam, result)) {
        // FALSE leaves the message to the dialog manager. A colour message the map did not handle
        // is offered to its control, with its offset in the range, such as 6 for
        // WM_CTLCOLORSTATIC; a zero answer means no brush was chosen.
        if (!IsCtlColor(message)) return FALSE;
        // The control that asks for its colours gets the first say over them.
        result = ::SendMessageW(reinterpret_cast<HWND>(lParam), WM_REFLECT_CTLCOLOR, wParam,
                                message - WM_CTLCOLORMSGBOX);
        if (result == 0) return FALSE;
    }
    if (ReturnsValueDirectly(message)) return static_cast<INT_PTR>(result);
    ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
    // TRUE says only that the message was handled, so a handler's 0 still counts as an answer.
    return TRUE;
}
