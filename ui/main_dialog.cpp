#include "main_dialog.h"

#include <string>

#include "about_dialog.h"
#include "line_breaks.h"
#include "main_layout.h"
#include "resource.h"
#include "size_check.h"
#include "win/gdi.h"
#include "win/hooks.h"
#include "win/module.h"
#include "win/unicode.h"
#include "win/wait_cursor.h"

namespace {

constexpr int kTextBoxes[] = {IDC_LIST1, IDC_LIST2, IDC_LIST3, IDC_RESULTS1, IDC_RESULTS2};

// A command the window posts to itself, to speak once it is on screen.
constexpr UINT IDC_SHOW_SESSION_WARNING = 1014;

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

        OnMessage<WM_DESTROY, &CMainDialog::OnDestroy>(),
        OnMessage<WM_QUERYENDSESSION, &CMainDialog::OnQueryEndSession>(),
        OnMessage<WM_ENDSESSION, &CMainDialog::OnEndSession>(),
        OnMessage<WM_SIZE, &CMainDialog::OnSize>(),
        OnMessage<WM_GETMINMAXINFO, &CMainDialog::OnGetMinMaxInfo>(),
        OnMessage<WM_DPICHANGED, &CMainDialog::OnDpiChanged>(),
        OnMessage<WM_WINDOWPOSCHANGED, &CMainDialog::OnWindowPosChanged>(),
        OnCommand<IDC_SHOW_SESSION_WARNING, &CMainDialog::OnShowSessionWarning>(),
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
    CDialog::OnInitDialog();
    AddAboutToSystemMenu();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    LiftTextLimits();

    InitLayout();
    RestoreSession();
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

// One About box at a time, owned by this window: it stays in front of it, and this window
// waits while it is open.
void CMainDialog::OnSysCommand(UINT id, LPARAM) {
    if ((id & 0xFFF0) != IDM_ABOUT) {
        Default();
        return;
    }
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
    if (m_bMaximiseWhenShown && (position->flags & SWP_SHOWWINDOW)) {
        m_bMaximiseWhenShown = false;
        ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
    if (!m_strSessionWarning.empty() && (position->flags & SWP_SHOWWINDOW))
        ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_SHOW_SESSION_WARNING, BN_CLICKED), 0);
    Default();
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
    UpdateData(true);
    // Pasted text may break lines with a bare LF or CR; the box shows those as separate
    // lines, so they must be separate keywords too.
    const std::string list1 = NormaliseLineBreaks(m_strList1);
    const std::string list2 = NormaliseLineBreaks(m_strList2);
    const std::string list3 = NormaliseLineBreaks(m_strList3);
    if (RefuseIfTooLarge(list1, list2, list3)) return;

    CWaitCursor wait;
    OnClearResults();
    const std::uint64_t count = m_combiner.Generate(list1, list2, list3, &m_strResults1,
                                                    &m_strResults2, m_bBroad, m_bPhrase,
                                                    m_bExact);
    m_strTotal = std::to_string(count);
    UpdateData(false);
}

// Asked before any work, so a request that cannot fit costs nothing and loses nothing.
bool CMainDialog::RefuseIfTooLarge(std::string_view list1, std::string_view list2,
                                   std::string_view list3) {
    const GenerationEstimate estimate =
        m_combiner.Estimate(list1, list2, list3, m_bBroad, m_bPhrase, m_bExact);
    const std::string refusal = RefusalFor(estimate, AvailableMemory());
    if (refusal.empty()) return false;
    ShowMessageBox(m_hWnd, refusal, "Lexiweave", MB_OK | MB_ICONWARNING);
    return true;
}

void CMainDialog::OnClearResults() {
    UpdateData(true);
    m_strResults1.clear();
    m_strResults2.clear();
    UpdateData(false);
}
