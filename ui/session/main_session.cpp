// The main window's session: restored at start, saved whenever the window ends, however it
// ends, and when the user's Windows session ends (the process is then stopped without the
// window being destroyed).
#include <iterator>
#include <string>

#include "app_texts.h"
#include "lists/list_file.h"
#include "lists/list_menu.h"
#include "main_dialog.h"
#include "results/campaign_menu.h"
#include "os/files.h"
#include "os/unicode.h"
#include "resource.h"
#include "boxes/edit_box.h"
#include "single_instance.h"
#include "win/file_dialog.h"
#include "win/hooks.h"

namespace {

constexpr int kListBoxes[] = {IDC_LIST1, IDC_LIST2, IDC_LIST3};

std::string ListName(std::size_t list) { return "List " + std::to_string(list + 1); }

}  // namespace

SessionState CMainDialog::CaptureSession() const {
    SessionState state;
    // Straight from the boxes: the members may be older than what is typed. A list held out
    // of its box goes back as it came.
    std::string* const lists[] = {&state.list1, &state.list2, &state.list3};
    for (std::size_t list = 0; list < std::size(kListBoxes); ++list)
        *lists[list] = m_heldLists[list] ? *m_heldLists[list]
                                         : GetWindowText(GetDlgItem(kListBoxes[list]));
    state.broad = ::IsDlgButtonChecked(m_hWnd, IDC_BROAD) == BST_CHECKED;
    state.phrase = ::IsDlgButtonChecked(m_hWnd, IDC_PHRASE) == BST_CHECKED;
    state.exact = ::IsDlgButtonChecked(m_hWnd, IDC_EXACT) == BST_CHECKED;
    state.combination = m_combination;
    state.exportAnswers = RememberedExportAnswers();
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

// Asked until the lists are kept somewhere, or the user says where they go: a full disk or a
// file made read-only must not take this session's lists with the window.
bool CMainDialog::SaveSessionBeforeClosing() {
    if (!m_session.IsEnabled() || m_sessionSettled) return true;
    const SessionState state = CaptureSession();
    constexpr ChoiceButton kButtons[] = {
        {IDRETRY, L"&Try Again"},
        {IDC_SAVE_LISTS_TO_FILE, L"&Save the Lists to a File\u2026"},
        {IDC_CLOSE_WITHOUT_SAVING, L"&Close Without Saving"},
    };
    for (;;) {
        std::string why;
        if (m_session.Save(state, &why)) break;
        const int answer = WarnAndChoose(
            m_hWnd, "The lists could not be saved for the next start.",
            "Saving them in " + Narrow(m_session.FilePath()) + " failed: " + why +
                ".\n\nTry again once the cause is mended (space freed on the disk, the file "
                "made writable), or save the lists to a file of your choice: put in place of "
                "session.txt, it is read again at the next start. Escape keeps the window "
                "open with the lists.",
            kButtons, IDRETRY);
        if (answer == IDCANCEL) return false;
        if (answer == IDC_CLOSE_WITHOUT_SAVING) break;
        if (answer != IDC_SAVE_LISTS_TO_FILE) continue;
        const std::string path = AskSaveFileName(
            m_hWnd, {"Save the Lists", "Text files (*.txt)|*.txt|All files (*.*)|*.*|", "txt",
                     "Lexiweave lists.txt"});
        if (path.empty()) continue;
        std::string reason;
        if (ReplaceFileContent(path, {CSessionStore::TextOf(state)}, reason)) break;
        Warn(m_hWnd, "The lists could not be saved as " + path + ": " + reason + ".");
    }
    m_sessionSettled = true;
    return true;
}

void CMainDialog::SaveSessionForWindowsEnd() const {
    if (!m_session.IsEnabled() || !m_hWnd) return;
    const SessionState state = CaptureSession();
    if (!m_session.Save(state)) m_session.SaveInTemporaryFolder(state);
}

// A list longer than the window takes from a file stays out of its box, which would lay it
// out for minutes; it is kept as it came, and said once the window is up.
void CMainDialog::HoldListsTooLongToShow(SessionState& state) {
    std::string* const lists[] = {&state.list1, &state.list2, &state.list3};
    for (std::size_t list = 0; list < std::size(kListBoxes); ++list) {
        if (lists[list]->size() <= kMaxListFileBytes) continue;
        m_heldLists[list] = std::move(*lists[list]);
        lists[list]->clear();
    }
}

void CMainDialog::AskAboutHeldLists() {
    if (m_heldListsAsked) return;
    m_heldListsAsked = true;
    for (std::size_t list = 0; list < std::size(kListBoxes); ++list) {
        if (!m_heldLists[list]) continue;
        const std::string name = ListName(list);
        const bool save = WarnAndAsk(
            m_hWnd, name + " as Lexiweave last saved it is " +
                        ListSizeText(m_heldLists[list]->size()) + ", longer than a list the "
                        "window shows (" + ListSizeText(kMaxListFileBytes) + "): showing it "
                        "would keep the window from answering for minutes. It is kept as it is "
                        "in the session file, and its box stays empty and takes no typing "
                        "until the list is saved to a file (Save List As\u2026 in its menu); "
                        "the command-line tool, lexiweave-cli.exe, combines lists of any "
                        "length.\n\nSave " + name + " to a file now?");
        if (!save) continue;
        EditBox box{m_hWnd, GetDlgItem(kListBoxes[list])};
        SaveListAs(box);
    }
}

LRESULT CMainDialog::OnHeldList(WPARAM box, LPARAM) {
    for (std::size_t list = 0; list < std::size(kListBoxes); ++list)
        if (reinterpret_cast<HWND>(box) == GetDlgItem(kListBoxes[list]) && m_heldLists[list])
            return reinterpret_cast<LRESULT>(&*m_heldLists[list]);
    return 0;
}

LRESULT CMainDialog::OnHeldListSaved(WPARAM box, LPARAM) {
    for (std::size_t list = 0; list < std::size(kListBoxes); ++list)
        if (reinterpret_cast<HWND>(box) == GetDlgItem(kListBoxes[list])) LetHeldListGo(list);
    return 0;
}

// Saved to the user's own file, the list is safe there: its box takes lists again.
void CMainDialog::LetHeldListGo(std::size_t list) {
    if (!m_heldLists[list]) return;
    m_heldLists[list].reset();
    ::SendMessageW(GetDlgItem(kListBoxes[list]), EM_SETREADONLY, FALSE, 0);
    ShowListCounts(list);
}

std::string CMainDialog::HeldListsRefusal() const {
    for (std::size_t list = 0; list < std::size(kListBoxes); ++list) {
        if (!m_heldLists[list]) continue;
        const std::string name = ListName(list);
        return name + " holds the list of " + ListSizeText(m_heldLists[list]->size()) +
               " saved when Lexiweave last closed, too long to show here, so Generate would "
               "leave it out. Save it to a file first (Save List As\u2026 in its menu), and "
               "combine it with the command-line tool, lexiweave-cli.exe; " + name +
               " then takes lists again.";
    }
    return {};
}

// Runs once the window has its frame and layout, so a restored size lays the controls out.
void CMainDialog::RestoreSession() {
    if (!m_session.IsEnabled()) return;
    CSessionStore::Loaded loaded = m_session.Load();
    HoldListsTooLongToShow(loaded.state);
    const SessionState& state = loaded.state;
    m_strList1 = state.list1;
    m_strList2 = state.list2;
    m_strList3 = state.list3;
    m_bBroad = state.broad;
    m_bPhrase = state.phrase;
    m_bExact = state.exact;
    m_combination = state.combination;
    RememberedExportAnswers() = state.exportAnswers;
    UpdateData(false);
    for (std::size_t list = 0; list < std::size(kListBoxes); ++list)
        if (m_heldLists[list])
            ::SendMessageW(GetDlgItem(kListBoxes[list]), EM_SETREADONLY, TRUE, 0);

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
    else if (loaded.readOnly)
        warning = "The file the lists are kept in is read-only, so Lexiweave reads it and "
                  "leaves it as it is:\n" + Narrow(m_session.FilePath());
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
    AskAboutHeldLists();
}

// A window that ends without passing OnCancel (destroyed by its owner) still saves.
void CMainDialog::OnDestroy() {
    if (!m_sessionSettled) SaveSession();
    UnmarkRunningWindow(m_hWnd);
    Default();
}

// Saved already here: after the session ends the process may be stopped at any moment, and
// nothing may be asked.
BOOL CMainDialog::OnQueryEndSession() {
    SaveSessionForWindowsEnd();
    return TRUE;
}

void CMainDialog::OnEndSession(bool ending) {
    if (ending) SaveSessionForWindowsEnd();
}
