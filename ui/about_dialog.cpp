#include "about_dialog.h"

#include "resource.h"

CAboutDialog::CAboutDialog(HWND owner) : CDialog(IDD_ABOUT_DIALOG, owner) {}

BOOL CAboutDialog::OnInitDialog() {
    const BOOL result = CDialog::OnInitDialog();
    CenterWindow();
    return result;
}

void CAboutDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_WEB_LINK, m_link);
}
