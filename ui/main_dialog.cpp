#include "main_dialog.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "about_dialog.h"
#include "generation.h"
#include "app_texts.h"
#include "single_instance.h"
#include "run/big_results_question.h"
#include "line_breaks.h"
#include "lists/list_menu.h"
#include "main_layout.h"
#include "resource.h"
#include "run/result_files.h"
#include "text.h"
#include "run/showing_time.h"
#include "run/size_check.h"
#include "win/file_dialog.h"
#include "win/gdi.h"
#include "win/hooks.h"
#include "win/module.h"
#include "win/raw_message.h"
#include "os/memory.h"
#include "os/unicode.h"

namespace {

constexpr int kTextBoxes[] = {IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_RESULTS1, IDC_RESULTS2};

// How long after it is first shown a window restored to maximised stays so, whoever restores it.
constexpr UINT kHoldMaximisedMilliseconds = 1000;

// Results 2 is counted again this long after its last change, not at every key: a box of
// millions of lines takes a moment to read.
constexpr UINT kRecountMilliseconds = 200;

// More Results 2 lines than this take many seconds to show (see bench/README.md), so the
// user is offered a file first.
constexpr std::uint64_t kAskAboveLines = 200'000;

// Lines holding anything but white space: what the total counts, as the engine counts the
// lines it writes and the check counts the lines it checks.
std::uint64_t CountFilledLines(std::wstring_view text) {
    std::uint64_t lines = 0;
    bool filled = false;
    for (const wchar_t c : text) {
        if (c == L'\n') {
            lines += filled;
            filled = false;
        } else if (c != L' ' && (c < L'\t' || c > L'\r')) {
            filled = true;
        }
    }
    return lines + filled;
}

// Controls that take no input while a generation runs; Exit stays, as the way to cancel.
constexpr int kBusyButtons[] = {IDC_GENERATE, IDC_COMBINATION_LINK, IDC_CLEAR, IDC_BROAD, IDC_PHRASE,
                                IDC_EXACT};

}  // namespace

CMainDialog::CMainDialog(HWND parent)
    : CMessageMapped(IDD_MAIN_DIALOG, parent),
      m_hIcon(::LoadIconW(ModuleInstance(), MAKEINTRESOURCEW(IDI_APP_ICON))) {}

// A window made with Create ends here, while this object can still save its session; by
// the base class's destructor only the base would be left to receive WM_DESTROY.
CMainDialog::~CMainDialog() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

std::span<const MessageEntry<CMainDialog>> CMainDialog::MessageMap() {
    static constexpr MessageEntry<CMainDialog> kMap[] = {
        OnMessage<WM_SYSCOMMAND, &CMainDialog::OnSysCommand>(),
        OnMessage<WM_PAINT, &CMainDialog::OnPaint>(),
        OnMessage<WM_QUERYDRAGICON, &CMainDialog::OnQueryDragIcon>(),
        OnCommand<IDC_GENERATE, &CMainDialog::OnGenerate>(),
        OnCommand<IDC_CLEAR, &CMainDialog::OnClearResults>(),
        OnCommand<IDM_WINDOW_HELP, &CMainDialog::OnWindowHelp>(),
        OnCommand<IDM_OPEN_README, &CMainDialog::OnOpenReadme>(),
        OnCommand<IDM_ABOUT, &CMainDialog::ShowAbout>(),
        OnCommand<IDM_COMBINATIONS, &CMainDialog::OnCombinations>(),
        OnMessage<WM_NOTIFY, &CMainDialog::OnNotify>(),
        OnCommandRange<IDM_RESULTS1_COMMANDS, IDM_BOX_COMMANDS_END - 1,
                       &CMainDialog::OnBoxCommand>(),
        OnMessage<WM_DROPFILES, &CMainDialog::OnDropFiles>(),

        OnMessage<WM_DESTROY, &CMainDialog::OnDestroy>(),
        OnMessage<WM_QUERYENDSESSION, &CMainDialog::OnQueryEndSession>(),
        OnMessage<WM_ENDSESSION, &CMainDialog::OnEndSession>(),
        OnMessage<WM_SIZE, &CMainDialog::OnSize>(),
        OnMessage<WM_GETMINMAXINFO, &CMainDialog::OnGetMinMaxInfo>(),
        OnMessage<WM_DPICHANGED, &CMainDialog::OnDpiChanged>(),
        OnMessage<WM_WINDOWPOSCHANGED, &CMainDialog::OnWindowPosChanged>(),
        OnCommand<IDC_SHOW_SESSION_WARNING, &CMainDialog::OnShowSessionWarning>(),
        OnRawMessage<kProgressMessage, &CMainDialog::OnGenerationProgress>(),
        OnRawMessage<kDoneMessage, &CMainDialog::OnGenerationDone>(),
        OnRawMessage<kResultOriginMessage, &CMainDialog::OnResultOrigin>(),
        OnRawMessage<kHeldListMessage, &CMainDialog::OnHeldList>(),
        OnRawMessage<kHeldListSavedMessage, &CMainDialog::OnHeldListSaved>(),
        OnTimer<kFillTimer, &CMainDialog::OnFillTimer>(),
        OnTimer<kDisposeTimer, &CMainDialog::OnDisposeTimer>(),
        OnTimer<kHoldMaximisedTimer, &CMainDialog::OnHoldMaximisedTimer>(),
        OnControlNotify<IDC_RESULTS2, EN_CHANGE, &CMainDialog::OnResults2Changed>(),
        OnTimer<kRecountTimer, &CMainDialog::OnRecountTimer>(),
        OnControlNotify<IDC_LIST1, EN_CHANGE, &CMainDialog::OnList1Changed>(),
        OnControlNotify<IDC_LIST2, EN_CHANGE, &CMainDialog::OnList2Changed>(),
        OnControlNotify<IDC_LIST3, EN_CHANGE, &CMainDialog::OnList3Changed>(),
        OnTimer<kCountTimer, &CMainDialog::OnCountTimer>(),
    };
    return kMap;
}

void CMainDialog::DoDataExchange(CDataExchange& dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BANNER, m_banner);
    DDX_Text(dx, IDC_LIST1, m_strList1);
    DDX_Text(dx, IDC_LIST2, m_strList2);
    DDX_Text(dx, IDC_LIST3, m_strList3);
    DDX_Text(dx, IDC_RESULTS1, m_strResults1);
    DDX_Text(dx, IDC_RESULTS2, m_strResults2);
    DDX_Text(dx, IDC_TOTAL, m_strTotal);
    DDX_Check(dx, IDC_BROAD, m_bBroad);
    DDX_Check(dx, IDC_EXACT, m_bExact);
    DDX_Check(dx, IDC_PHRASE, m_bPhrase);
}

BOOL CMainDialog::OnInitDialog() {
    m_settingResults = true;
    CDialog::OnInitDialog();
    m_settingResults = false;
    AddAboutToSystemMenu();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    LiftTextLimits();

    InitMenuBar();
    InitLayout();
    RestoreSession();
    ShowCombination();
    m_textBoxes.Attach(m_hWnd);
    ShowAllListCounts();
    MarkAsRunningWindow(m_hWnd);
    return TRUE;
}

void CMainDialog::AddAboutToSystemMenu() {
    const HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    if (!menu) return;
    const std::wstring text = Widen(LoadResourceString(IDS_ABOUT_MENU));
    if (text.empty()) return;
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, IDM_ABOUT, text.c_str());
}

// An edit box takes only about 32,000 typed or pasted characters unless told otherwise, and
// cuts a longer paste without a word; keyword lists are often longer.
void CMainDialog::LiftTextLimits() {
    for (const int id : kTextBoxes) ::SendDlgItemMessageW(m_hWnd, id, EM_SETLIMITTEXT, 0, 0);
}

// Enter on a control that does not take it sends the OK command; ending the program there
// would throw away every list typed so far. Exit, Escape and the close box still end it.
void CMainDialog::OnOK() {}

void CMainDialog::OnSysCommand(UINT id, LPARAM) {
    if ((id & 0xFFF0) != IDM_ABOUT) {
        Default();
        return;
    }
    ShowAbout();
}

// One About box at a time, owned by this window: it stays in front of it, and this window
// waits while it is open.
void CMainDialog::ShowAbout() {
    if (m_pAbout) {
        ::SetForegroundWindow(m_pAbout->GetSafeHwnd());
        return;
    }
    CAboutDialog about(m_hWnd);
    m_pAbout = &about;
    struct Forget {
        CAboutDialog*& open;
        ~Forget() { open = nullptr; }
    } forget{m_pAbout};
    about.DoModal();
}

// The window is hidden when it ends; an About box still open would keep the program alive
// behind it, so it ends too. When first shown, it takes the maximised state it was saved in,
// and says what became of a session file that could not be read.
void CMainDialog::OnWindowPosChanged(const WINDOWPOS* position) {
    if (m_pAbout && (position->flags & SWP_HIDEWINDOW)) m_pAbout->EndDialog(IDCANCEL);
    KeepMaximisedAtStart(position->flags);
    // Lists too long to show are asked about then too.
    const bool heldToAsk =
        !m_heldListsAsked && (m_heldLists[0] || m_heldLists[1] || m_heldLists[2]);
    if ((!m_strSessionWarning.empty() || heldToAsk) && (position->flags & SWP_SHOWWINDOW))
        ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SHOW_SESSION_WARNING, BN_CLICKED), 0);
    Default();
}

// The dialog manager shows a modal window in its normal state once its queue first runs
// empty, which comes after it was first shown and maximised here: the window is maximised
// again once, if that happens soon after the start.
void CMainDialog::KeepMaximisedAtStart(UINT positionFlags) {
    const auto maximise = [this] { ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0); };
    switch (m_startMaximised) {
        case StartMaximised::WhenShown:
            if (!(positionFlags & SWP_SHOWWINDOW)) return;
            m_startMaximised = StartMaximised::Asked;
            ::SetTimer(m_hWnd, kHoldMaximisedTimer, kHoldMaximisedMilliseconds, nullptr);
            maximise();
            return;
        case StartMaximised::Asked:
            if (::IsZoomed(m_hWnd)) m_startMaximised = StartMaximised::Held;
            return;
        case StartMaximised::Held:
            if (::IsZoomed(m_hWnd) || ::IsIconic(m_hWnd)) return;
            m_startMaximised = StartMaximised::No;
            maximise();
            return;
        case StartMaximised::No:
            return;
    }
}

void CMainDialog::OnPaint() {
    if (!::IsIconic(m_hWnd)) {
        Default();
        return;
    }
    CPaintDC dc(m_hWnd);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int iconWidth = ::GetSystemMetrics(SM_CXICON);
    const int iconHeight = ::GetSystemMetrics(SM_CYICON);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int x = (client.right - client.left - iconWidth + 1) / 2;
    const int y = (client.bottom - client.top - iconHeight + 1) / 2;
    ::DrawIcon(dc.GetSafeHdc(), x, y, m_hIcon);
}

HICON CMainDialog::OnQueryDragIcon() { return m_hIcon; }

void CMainDialog::OnGenerate() {
    // Ctrl+Enter reaches here while a run is on; the button itself is disabled then.
    if (IsRunning()) return;
    if (const std::string refusal = HeldListsRefusal(); !refusal.empty()) {
        Refuse(refusal);
        return;
    }
    UpdateData(true);
    // Pasted text may break lines with a bare LF or CR; the box shows those as separate
    // lines, so they must be separate keywords too.
    RunRequest request{
        {.lists = {NormaliseLineBreaks(m_strList1), NormaliseLineBreaks(m_strList2),
                   NormaliseLineBreaks(m_strList3)},
         .forms = MatchForms::FromFlags(m_bBroad, m_bPhrase, m_bExact),
         .combination = m_combination},
        {}};
    if (!ChooseWhereResultsGo(request)) return;
    StartRun(std::move(request));
}

// Results too long to show quickly may go to a file instead; false when the user backs out
// or the request cannot fit. Asked before any work, so a request that cannot fit costs
// nothing and loses nothing. Results that fit in memory but not in the boxes can still go
// to a file.
bool CMainDialog::ChooseWhereResultsGo(RunRequest& request) {
    const GenerationEstimate estimate = CGenerator().Estimate(request.generation);
    const std::uint64_t available = AvailableMemory();
    const std::string boxRefusal = RefusalFor(estimate, available, ResultsGo::ToBoxes);
    if (!RefusalFor(estimate, available, ResultsGo::ToFiles).empty())
        return Refuse(boxRefusal);
    // In both orders Results 2 is the larger; with patterns Results 1 may be.
    const std::uint64_t lines = std::max(estimate.results1Lines, estimate.results2Lines);
    if (lines <= kAskAboveLines && boxRefusal.empty()) return true;
    const BigResults big{estimate.results2Lines,
                         EstimateShowing(GetDlgItem(IDC_RESULTS2), estimate.bytes),
                         estimate.results1Lines};
    switch (AskAboutBigResults(m_hWnd, big)) {
        case BigResultsAnswer::ShowHere:
            return boxRefusal.empty() || Refuse(boxRefusal);
        case BigResultsAnswer::Cancel:
            return false;
        case BigResultsAnswer::SaveToFile:
            break;
    }
    const SaveFileQuestion question{"Save Results 2 As",
                                    "Text files (*.txt)|*.txt|All files (*.*)|*.*|", "txt",
                                    "keywords.txt"};
    request.saveTo = AskSaveFileName(m_hWnd, question);
    return !request.saveTo.empty();
}

void CMainDialog::StartRun(RunRequest request) {
    ::KillTimer(m_hWnd, kRecountTimer);
    const GenerationRequest& generation = request.generation;
    m_runOrigin = {generation.lists[0], generation.lists[1], generation.lists[2],
                   generation.combination};
    m_runSaveTo = request.saveTo;
    m_run.Start({m_hWnd, GetDlgItem(IDC_RESULTS1), GetDlgItem(IDC_RESULTS2)}, std::move(request));
    SetBusy(true);
}

// Escape, Exit and the close box all arrive here. During a run the first press cancels it
// and the window stays; only when nothing runs does the dialog end.
void CMainDialog::OnCancel() {
    if (IsRunning()) {
        m_run.Cancel();
        return;
    }
    if (!SaveSessionBeforeClosing()) return;
    CDialog::OnCancel();
}

LRESULT CMainDialog::OnGenerationProgress(WPARAM perMille, LPARAM) {
    m_run.OnProgress(static_cast<unsigned>(perMille));
    return 0;
}

LRESULT CMainDialog::OnGenerationDone(WPARAM, LPARAM) {
    m_run.OnWorkerDone();
    return 0;
}

// Results pasted or typed into empty boxes were made, if at all, from the lists as they
// stand; an export that finds a line they do not make says so.
LRESULT CMainDialog::OnResultOrigin(WPARAM, LPARAM) {
    if (m_shownOrigin) return reinterpret_cast<LRESULT>(&*m_shownOrigin);
    m_listsNow = {NormaliseLineBreaks(GetWindowText(GetDlgItem(IDC_LIST1))),
                  NormaliseLineBreaks(GetWindowText(GetDlgItem(IDC_LIST2))),
                  NormaliseLineBreaks(GetWindowText(GetDlgItem(IDC_LIST3))), m_combination};
    return reinterpret_cast<LRESULT>(&m_listsNow);
}

void CMainDialog::OnFillTimer() { m_run.OnFillTimer(); }

void CMainDialog::OnDisposeTimer() { m_run.OnDisposeTimer(); }

void CMainDialog::OnHoldMaximisedTimer() {
    ::KillTimer(m_hWnd, kHoldMaximisedTimer);
    m_startMaximised = StartMaximised::No;
}

// The total label shows the percent done while a run lasts; when it ends, m_strTotal again,
// the new count or the earlier one.
void CMainDialog::ShowRunProgress(unsigned percent) {
    SetDlgItemTextW(m_hWnd, IDC_TOTAL, (std::to_wstring(percent) + L"%").c_str());
}

void CMainDialog::ShowCancelling() { SetDlgItemTextW(m_hWnd, IDC_TOTAL, L"Cancelling\u2026"); }

// The new box is the result box from now on: it answers to its keys and menu, and has the
// focus if the old one had it; the layout finds it by its id.
void CMainDialog::ResultBoxReplaced(HWND old, HWND replacement) {
    m_textBoxes.Replace(old, replacement);
    if (m_focusBeforeRun == old) m_focusBeforeRun = replacement;
    if (::GetFocus() == old) ::SetFocus(replacement);
}

namespace {

// The boxes are empty after a save, so the message says where the results went.
std::string SavedFilesMessage(const std::string& path, std::uint64_t lines) {
    const std::string pairs = PairsFileFor(path);
    return "Saved: Results 2 (" + Counted(lines, "line", "lines") + ") as " + path +
           ", and Results 1 as " + std::string(FileNameOf(pairs)) +
           " in the same folder.";
}

}  // namespace

void CMainDialog::RunEnded(RunOutcome outcome) {
    SetBusy(false);
    if (auto* shown = std::get_if<generation::Shown>(&outcome)) TakeResults(std::move(*shown));
    if (auto* saved = std::get_if<generation::Saved>(&outcome)) TakeSavedCount(saved->count);
    UpdateControls(false, {IDC_TOTAL});
    if (auto* saved = std::get_if<generation::Saved>(&outcome))
        Inform(m_hWnd, SavedFilesMessage(m_runSaveTo, saved->count));
    if (auto* notSaved = std::get_if<generation::SaveFailed>(&outcome))
        Warn(m_hWnd, notSaved->message);
    if (auto* failed = std::get_if<generation::Failed>(&outcome))
        std::rethrow_exception(failed->error);
}

// The boxes hold the new results already; the members follow them.
void CMainDialog::TakeResults(generation::Shown shown) {
    m_strResults1 = std::move(shown.results1);
    m_strResults2 = std::move(shown.results2);
    m_strTotal = std::to_string(shown.count);
    m_shownOrigin = std::move(m_runOrigin);
}

// The boxes would otherwise show results that the count no longer describes.
void CMainDialog::TakeSavedCount(std::uint64_t count) {
    m_strResults1.clear();
    m_strResults2.clear();
    m_shownOrigin.reset();
    m_strTotal = std::to_string(count);
    ShowResultMembers();
}

// Read-only boxes and disabled buttons drop what is typed or clicked at once, so nothing is
// left waiting to be replayed when the run ends.
void CMainDialog::SetBusy(bool busy) {
    const HWND focus = ::GetFocus();
    if (busy) {
        m_focusBeforeRun = focus;
        for (const int id : kBusyButtons) {
            // A disabled control cannot keep the focus, and without a focus in the window
            // Escape would not reach it.
            if (focus == GetDlgItem(id)) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(IDCANCEL)), TRUE);
        }
    }
    for (const int id : kTextBoxes) ::SendDlgItemMessageW(m_hWnd, id, EM_SETREADONLY, busy, 0);
    for (const int id : kBusyButtons) ::EnableWindow(GetDlgItem(id), !busy);
    EnableMenuBar(!busy);
    if (!busy && m_focusBeforeRun && focus == GetDlgItem(IDCANCEL) && m_focusBeforeRun != focus)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_focusBeforeRun), TRUE);
    if (!busy) m_focusBeforeRun = nullptr;
}

// Always false, so a caller can return it.
bool CMainDialog::Refuse(const std::string& refusal) {
    Warn(m_hWnd, refusal);
    return false;
}

// Only the results change, so only they are transferred: the lists keep their caret and
// scroll position, and a long list is not read back for nothing. The total stays: it still
// tells what the last generation made.
void CMainDialog::OnClearResults() {
    m_strResults1.clear();
    m_strResults2.clear();
    m_shownOrigin.reset();
    ShowResultMembers();
}

// The count of a generation, or of a file save, belongs to what the window put in the boxes;
// only what happens to Results 2 afterwards is counted again.
void CMainDialog::ShowResultMembers() {
    const bool wasSetting = std::exchange(m_settingResults, true);
    UpdateControls(false, {IDC_RESULTS1, IDC_RESULTS2});
    m_settingResults = wasSetting;
}

// Whatever changes Results 2 once it is shown (removing the keywords that fail the platforms'
// rules, Undo, Cut, Paste, typing) leaves the total describing the box, not the generation.
void CMainDialog::OnResults2Changed() {
    if (m_settingResults || IsRunning()) return;
    ::SetTimer(m_hWnd, kRecountTimer, kRecountMilliseconds, nullptr);
}

void CMainDialog::OnRecountTimer() {
    ::KillTimer(m_hWnd, kRecountTimer);
    // A run under way shows its progress there, and ends with its own count.
    if (IsRunning()) return;
    m_strTotal = std::to_string(CountFilledLines(CWnd::WideWindowText(GetDlgItem(IDC_RESULTS2))));
    UpdateControls(false, {IDC_TOTAL});
}
