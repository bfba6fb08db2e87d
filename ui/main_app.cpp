#include "main_app.h"

#include "app_texts.h"
#include "main_dialog.h"
#include "single_instance.h"

BOOL CMainApp::InitInstance() {
    const CSingleInstance instance;
    if (!instance.IsFirst()) {
        BringRunningWindowForward();
        return FALSE;
    }
    EnableVisualStyles();
    UseApplicationTexts();
    CMainDialog dialog;
    dialog.KeepSessionIn(CSessionStore(CSessionStore::DefaultFolder()));
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    // The dialog was the program; returning FALSE ends it instead of starting a message loop.
    return FALSE;
}
