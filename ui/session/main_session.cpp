// The main window's session: restored at start, saved whenever the window ends, however it
// ends, and when the user's Windows session ends (the process is then stopped without the
// window being destroyed).
#include <string>

#include "app_texts.h"
#include "main_dialog.h"
#include "os/unicode.h"
#include "resource.h"
#include "single_instance.h"
#include "win/hooks.h"

SessionState CMainDialog::CaptureSession() const {
    SessionState state;
    // Straight from the boxes: the members may be older than what is typed.
    state.list1 = GetWindowText(GetDlgItem(IDC_LIST1));
    state.list2 = GetWindowText(GetDlgItem(IDC_LIST2));
    state.list3 = GetWindowText(GetDlgItem(IDC_LIST3));
    state.broad = ::IsDlgButtonChecked(m_hWnd, IDC_BROAD) == BST_CHECKED;
    state.phrase = ::IsDlgButtonChecked(m_hWnd, IDC_PHRASE) == BST_CHECKED;
    state.exact = ::IsDlgButtonChecked(m_hWnd, IDC_EXACT) == BST_CHECKED;
    state.combination = m_combination;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (::GetWindowPlacement(m_hWnd, &placement)) {
        const RECT& r = placement.rcNormalPosition;
        // Minimised counts as what it will be restored to.
        const bool maximised = ::IsIconic(m_hWnd)
                                   ? (placement.flags & WPF_RESTORETOMAXIMIZED) != 0
                                   : ::IsZoomed(m_hWnd) != FALSE;
        state.window =
            WindowPlacementState{r.left, r.top, r.right - r.left, r.bottom - r.top, maximised};
    }
    return state;
}

void CMainDialog::SaveSession() const {
    if (m_session.IsEnabled() && m_hWnd) m_session.Save(CaptureSession());
}

// Runs once the window has its frame and layout, so a restored size lays the controls out.
void CMainDialog::RestoreSession() {
    if (!m_session.IsEnabled()) return;
    CSessionStore::Loaded loaded = m_session.Load();
    const SessionState& state = loaded.state;
    m_strList1 = state.list1;
    m_strList2 = state.list2;
    m_strList3 = state.list3;
    m_bBroad = state.broad;
    m_bPhrase = state.phrase;
    m_bExact = state.exact;
    m_combination = state.combination;
    UpdateData(false);

    if (state.window) {
        const WindowPlacementState fitted =
            FitOnMonitor(*state.window, m_minTrackSize.cx, m_minTrackSize.cy);
        // Not shown yet: the dialog manager shows it, in its normal state, once this returns
        // (a modal one when its queue first runs empty), and a process's first showing takes
        // the state it was started with. Maximised before that, it would be restored again;
        // so it is maximised once it has been shown.
        ::SetWindowPos(m_hWnd, nullptr, fitted.x, fitted.y, fitted.width, fitted.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        m_startMaximised = fitted.maximised ? StartMaximised::WhenShown : StartMaximised::No;
    }

    // Said once the window is on screen (OnWindowPosChanged), not over an empty desktop.
    m_strSessionWarning = SessionWarning(loaded);
}

std::string CMainDialog::SessionWarning(const CSessionStore::Loaded& loaded) const {
    std::string warning;
    if (!loaded.unopened.empty())
        warning = "The lists saved when Lexiweave last closed could not be opened (" +
                  loaded.unopened + "), so it starts empty. The file is left as it is:\n" +
                  Narrow(m_session.FilePath());
    else if (!loaded.setAside.empty())
        warning =
            "The lists saved when Lexiweave last closed could not be read, so it starts "
            "empty. The file was kept as:\n" +
            Narrow(loaded.setAside);
    if (!loaded.savesTo.empty())
        warning += "\n\nThe lists of this session will be saved beside it, as:\n" +
                   Narrow(loaded.savesTo);
    return warning;
}

void CMainDialog::OnShowSessionWarning() {
    const std::string warning = std::move(m_strSessionWarning);
    m_strSessionWarning.clear();
    if (!warning.empty()) Warn(m_hWnd, warning);
}

void CMainDialog::OnDestroy() {
    SaveSession();
    UnmarkRunningWindow(m_hWnd);
    Default();
}

// Saved already here: after the session ends the process may be stopped at any moment.
BOOL CMainDialog::OnQueryEndSession() {
    SaveSession();
    return TRUE;
}

void CMainDialog::OnEndSession(bool ending) {
    if (ending) SaveSession();
}
