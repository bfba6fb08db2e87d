#include "about_dialog.h"

#include "resource.h"

// No owner window, so the About box never disables the main window behind it.
CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUT_DIALOG, nullptr) {}

void CAboutDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_WEB_LINK, m_link);
}
