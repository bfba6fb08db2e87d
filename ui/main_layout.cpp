#include "main_layout.h"

#include "main_dialog.h"
#include "resource.h"
#include "win/module.h"

namespace {

constexpr float kThird = 1.0f / 3, kTwoThirds = 2.0f / 3;

// The controls without an id, in template order.
enum Unnamed {
    kList1Group,
    kList2Group,
    kList3Group,
    kResults1Group,
    kResults2Group,
    kTotalCaption,
    kFormsGroup,
};

constexpr LayoutAnchor kAnchors[] = {
    // The banner keeps its size, centred over the lists and results.
    AnchorId(IDC_BANNER, 0.5f, 0, 0.5f, 0),
    AnchorUnnamed(kList1Group, 0, 0, kThird, 0),
    AnchorId(IDC_LIST1, 0, 0, kThird, 0),
    AnchorId(IDC_LIST1_COUNT, 0, 0, kThird, 0),
    AnchorUnnamed(kList2Group, kThird, 0, kTwoThirds, 0),
    AnchorId(IDC_LIST2, kThird, 0, kTwoThirds, 0),
    AnchorId(IDC_LIST2_COUNT, kThird, 0, kTwoThirds, 0),
    AnchorUnnamed(kList3Group, kTwoThirds, 0, 1, 0),
    AnchorId(IDC_LIST3, kTwoThirds, 0, 1, 0),
    AnchorId(IDC_LIST3_COUNT, kTwoThirds, 0, 1, 0),
    AnchorUnnamed(kResults1Group, 0, 0, 0.5f, 1),
    AnchorId(IDC_RESULTS1, 0, 0, 0.5f, 1),
    AnchorUnnamed(kResults2Group, 0.5f, 0, 1, 1),
    AnchorId(IDC_RESULTS2, 0.5f, 0, 1, 1),
    AnchorId(IDC_PATTERNS_NOTE, 0.5f, 0, 1, 0),
    AnchorUnnamed(kTotalCaption, 1, 0, 1, 0),
    AnchorId(IDC_TOTAL, 1, 0, 1, 0),
    AnchorUnnamed(kFormsGroup, 1, 0, 1, 0),
    AnchorId(IDC_BROAD, 1, 0, 1, 0),
    AnchorId(IDC_PHRASE, 1, 0, 1, 0),
    AnchorId(IDC_EXACT, 1, 0, 1, 0),
    AnchorId(IDC_GENERATE, 1, 0, 1, 0),
    AnchorId(IDC_COMBINATION_LINK, 1, 0, 1, 0),
    AnchorId(IDC_CLEAR, 1, 0, 1, 0),
    AnchorId(IDCANCEL, 1, 0, 1, 0),
    AnchorId(IDC_SIZE_GRIP, 1, 1, 1, 1),
};

using DpiForWindowFn = UINT(WINAPI*)(HWND);
using DialogDpiBehaviorFn = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS,
                                          DIALOG_DPI_CHANGE_BEHAVIORS);

// Looked up at run time: older systems have neither.
template <typename Fn>
Fn User32Function(const char* name) {
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

UINT DpiOf(HWND window) {
    static const auto dpiForWindow = User32Function<DpiForWindowFn>("GetDpiForWindow");
    if (dpiForWindow) {
        if (const UINT dpi = dpiForWindow(window)) return dpi;
    }
    const HDC dc = ::GetDC(window);
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(window, dc);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

std::span<const LayoutAnchor> MainDialogAnchors() { return kAnchors; }

// After the first data transfer and before the session is restored: the anchors count the
// extra space from the template's own size, which is also the smallest the window may be.
void CMainDialog::InitLayout() {
    m_dpi = DpiOf(m_hWnd);
    ShowBannerAtScale(m_dpi);

    // This window places its own controls on a change of scale; the dialog manager would
    // scale them from where they stand, on top of that.
    static const auto dpiBehavior =
        User32Function<DialogDpiBehaviorFn>("SetDialogDpiChangeBehavior");
    if (dpiBehavior)
        dpiBehavior(m_hWnd, DDC_DISABLE_CONTROL_RELAYOUT, DDC_DISABLE_CONTROL_RELAYOUT);

    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int grip = ::GetSystemMetrics(SM_CXVSCROLL);
    m_hSizeGrip = ::CreateWindowExW(
        0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
        client.right - grip, client.bottom - grip, grip, grip, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SIZE_GRIP)), ModuleInstance(), nullptr);

    PlacePatternsNote();
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    m_minTrackSize = {window.right - window.left, window.bottom - window.top};
    m_layout.Init(m_hWnd, MainDialogAnchors());
}

void CMainDialog::OnSize(UINT type, int width, int height) {
    if (type != SIZE_MINIMIZED) {
        m_layout.Apply(width, height);
        for (std::size_t list = 0; list < m_listCounts.size(); ++list) FitListCounts(list);
        FitCombinationLink();
    }
    // A grip in a maximised window's corner would promise a resize it cannot give.
    if (m_hSizeGrip) ::ShowWindow(m_hSizeGrip, type == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
    Default();
}

void CMainDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (m_minTrackSize.cx > 0) info->ptMinTrackSize = {m_minTrackSize.cx, m_minTrackSize.cy};
    Default();
}

void CMainDialog::OnDpiChanged(UINT dpi, const RECT* suggested) {
    const UINT previous = m_dpi;
    m_dpi = dpi;
    m_layout.Rescale(static_cast<int>(dpi), static_cast<int>(previous));
    m_minTrackSize = {::MulDiv(m_minTrackSize.cx, static_cast<int>(dpi), static_cast<int>(previous)),
                      ::MulDiv(m_minTrackSize.cy, static_cast<int>(dpi), static_cast<int>(previous))};
    ShowBannerAtScale(dpi);
    if (suggested)
        ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    m_layout.Apply(client.right, client.bottom);
}

// The template's banner is drawn for 96 DPI; at any other scale it is drawn again, at that
// scale, from a master three times as large, so it fills its frame and stays sharp.
void CMainDialog::ShowBannerAtScale(UINT dpi) {
    const HWND banner = GetDlgItem(IDC_BANNER);
    if (!banner || (dpi == 96 && !m_bannerAtScale.GetSafeHandle())) return;
    const auto load = [](int id) {
        return static_cast<HBITMAP>(::LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(id),
                                                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    };
    HBITMAP scaled = nullptr;
    if (dpi == 96) {
        scaled = load(IDB_BANNER);
    } else if (const HBITMAP master = load(IDB_BANNER_MASTER)) {
        BITMAP size{};
        ::GetObjectW(master, sizeof(size), &size);
        const int scale = 96 * BANNER_MASTER_SCALE;
        scaled = StretchBitmap(master, ::MulDiv(size.bmWidth, static_cast<int>(dpi), scale),
                               ::MulDiv(size.bmHeight, static_cast<int>(dpi), scale));
        ::DeleteObject(master);
    }
    if (!scaled) return;
    ::SendMessageW(banner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled));
    // The control shows it from now on, until the window ends or the scale changes again.
    m_bannerAtScale.Attach(scaled);
}
