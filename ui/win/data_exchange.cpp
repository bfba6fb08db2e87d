#include "data_exchange.h"

#include "dialog.h"
#include "static_control.h"

HWND CDataExchange::Control(int id) const { return m_dialog.GetDlgItem(id); }

void DDX_Text(CDataExchange& dx, int id, std::string& value) {
    if (dx.m_bSaveAndValidate)
        value = CWnd::GetWindowText(dx.Control(id));
    else
        CWnd::SetWindowText(dx.Control(id), value);
}

void DDX_Check(CDataExchange& dx, int id, bool& value) {
    const HWND box = dx.Control(id);
    if (dx.m_bSaveAndValidate)
        value = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    else
        ::SendMessageW(box, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
}

void DDX_Control(CDataExchange& dx, int id, CStatic& control) {
    if (!control.IsAttached()) control.SubclassWindow(dx.Control(id));
}
