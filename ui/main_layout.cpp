#include "main_layout.h"

#include <algorithm>
#include <cmath>

#include "main_dialog.h"
#include "resource.h"
#include "win/gdi.h"
#include "win/module.h"
#include "win/wnd.h"

namespace {

// Distances in dialog units, turned into pixels at the window's scale. Every edge goes
// through the same rounding, so parts that touch in dialog units touch in pixels.
struct Units {
    double x, y;
    int X(double dialogUnits) const { return static_cast<int>(std::lround(dialogUnits * x)); }
    int Y(double dialogUnits) const { return static_cast<int>(std::lround(dialogUnits * y)); }
};

RECT Box(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

RECT Inset(const RECT& outer, int left, int top, int right, int bottom) {
    return {outer.left + left, outer.top + top, outer.right - right, outer.bottom - bottom};
}

int Width(const RECT& r) { return r.right - r.left; }

// The template's measures that both arrangements keep, in dialog units.
constexpr double kMargin = 7;
constexpr double kPanelWidth = 161;     // the column of the total, match types and buttons
constexpr double kListsHeight = 112;    // a list's group box in the wide arrangement
constexpr double kListEditHeight = 99;  // and its box
constexpr double kLeastEdit = 36;       // a box shows two or three lines above its scroll bar
constexpr double kLeastWideList = 100;  // a list's group box, wide: its title and counts
constexpr double kLeastNarrowList = 75;  // and narrow, where the counts go short
constexpr double kLeastBanner = 14;     // the banner's height where there is no room
constexpr double kBandHeight = 47;      // the narrow arrangement's band of buttons
constexpr double kTotalWidth = 41;      // ten digits

constexpr MainPart kListGroups[] = {MainPart::List1Group, MainPart::List2Group, MainPart::List3Group};
constexpr MainPart kLists[] = {MainPart::List1, MainPart::List2, MainPart::List3};
constexpr MainPart kCounts[] = {MainPart::List1Count, MainPart::List2Count, MainPart::List3Count};

// The banner as wide as it may be, at most its full size, its picture in proportion inside
// its border.
SIZE BannerFor(const MainLayoutMetrics& m, int width) {
    const int border = 2, fullWidth = m.banner.cx - border, fullHeight = m.banner.cy - border;
    const int w = std::clamp<int>(width - border, 1, fullWidth);
    return {w + border,
            static_cast<int>(std::lround(static_cast<double>(w) * fullHeight / fullWidth)) + border};
}

// The same for a height.
SIZE BannerOfHeight(const MainLayoutMetrics& m, int height) {
    const int border = 2;
    return BannerFor(m, static_cast<int>(std::lround(static_cast<double>(height - border) *
                                                     (m.banner.cx - border) / (m.banner.cy - border))) +
                            border);
}

// The three lists side by side in their row, each with its box and its counts after its title.
void PlaceLists(MainPlaces& p, const MainLayoutMetrics& m, const Units& u, int left, int right,
                int top, int height) {
    const int gap = u.X(1.5);
    const int group = (right - left - 2 * gap) / 3;
    for (int i = 0; i < 3; ++i) {
        // The last takes what the division left over.
        const int width = i == 2 ? right - left - 2 * (group + gap) : group;
        const RECT frame = Box(left + i * (group + gap), top, width, height);
        p[kListGroups[i]] = frame;
        p[kLists[i]] = Inset(frame, u.X(4), u.Y(10), u.X(6), u.Y(3));
        const int countLeft = std::min<int>(frame.left + m.listTitle[i], frame.right - u.X(4));
        p[kCounts[i]] = {countLeft, frame.top, frame.right - u.X(4), frame.top + u.Y(8)};
    }
}

// The two results: side by side, Results 2 taking what its title needs where the width is
// short, or one above the other.
void PlaceResults(MainPlaces& p, const MainLayoutMetrics& m, const Units& u, int left, int right,
                  int top, int bottom, int titleTop, int editBottom) {
    const int gap = u.X(3);
    if (p.stacked) {
        const int each = (bottom - top - u.Y(3)) / 2;
        p[MainPart::Results1Group] = {left, top, right, top + each};
        p[MainPart::Results2Group] = {left, bottom - each, right, bottom};
    } else {
        const int across = right - left - gap;
        const int first = std::min((across - u.X(10)) / 2, across - m.results2Title);
        p[MainPart::Results1Group] = {left, top, left + first, bottom};
        p[MainPart::Results2Group] = {left + first + gap, top, right, bottom};
    }
    p[MainPart::Results1] =
        Inset(p[MainPart::Results1Group], u.X(6), titleTop, u.X(p.stacked ? 6 : 7), editBottom);
    p[MainPart::Results2] =
        Inset(p[MainPart::Results2Group], u.X(6), titleTop, u.X(6), editBottom);
    const RECT& frame = p[MainPart::Results2Group];
    const int noteLeft = std::min<int>(frame.left + m.results2Title, p[MainPart::Results2].right);
    p[MainPart::PatternsNote] = {noteLeft, frame.top, p[MainPart::Results2].right, frame.top + u.Y(8)};
}

// The match types inside their group box, spaced across as the template spaces them.
void PlaceForms(MainPlaces& p, const Units& u, int left, int top, double height) {
    p[MainPart::FormsGroup] = Box(left, top, u.X(kPanelWidth), u.Y(height));
    const int boxes = top + u.Y(height - 16);
    p[MainPart::Broad] = Box(left + u.X(5), boxes, u.X(35), u.Y(10));
    p[MainPart::Phrase] = Box(left + u.X(52), boxes, u.X(38), u.Y(10));
    p[MainPart::Exact] = Box(left + u.X(102), boxes, u.X(34), u.Y(10));
}

// The total's caption and the total after it, on one line.
void PlaceTotal(MainPlaces& p, const MainLayoutMetrics& m, const Units& u, int left, int top) {
    p[MainPart::TotalCaption] = Box(left, top, std::max(u.X(116), m.totalCaption), u.Y(8));
    p[MainPart::Total] =
        Box(p[MainPart::TotalCaption].right + u.X(1), top, u.X(kTotalWidth), u.Y(8));
}

// The template's column at the right of the lists, from the top of the lists' row.
void PlacePanel(MainPlaces& p, const MainLayoutMetrics& m, const Units& u, int left, int top) {
    PlaceTotal(p, m, u, left + u.X(3), top + u.Y(5));
    PlaceForms(p, u, left, top + u.Y(20), 31);
    p[MainPart::Generate] = Box(left + u.X(1), top + u.Y(55), u.X(160), u.Y(25));
    p[MainPart::CombinationLink] = Box(left + u.X(1), top + u.Y(82), u.X(160), u.Y(9));
    p[MainPart::Clear] = Box(left + u.X(1), top + u.Y(92), u.X(92), u.Y(20));
    p[MainPart::Exit] = Box(left + u.X(98), top + u.Y(92), u.X(63), u.Y(20));
}

// The narrow arrangement's band: at the left Generate with the link below it, over the total;
// at the right the match types, over Clear Results and Exit. Generate grows to a little wider
// than the template's. The buttons are a little lower than the template's, to leave the boxes
// more lines on a small screen.
void PlaceBand(MainPlaces& p, const MainLayoutMetrics& m, const Units& u, int left, int right, int top) {
    const int formsLeft = right - u.X(kPanelWidth);
    const int generate = std::min(formsLeft - u.X(5) - left, u.X(200));
    p[MainPart::Generate] = Box(left, top, generate, u.Y(17));
    p[MainPart::CombinationLink] = Box(left, top + u.Y(19), generate, u.Y(9));
    PlaceForms(p, u, formsLeft, top, 28);
    const int second = top + u.Y(31);
    PlaceTotal(p, m, u, left + u.X(3), second + u.Y(4));
    p[MainPart::Exit] = Box(right - u.X(63), second, u.X(63), u.Y(16));
    p[MainPart::Clear] = Box(p[MainPart::Exit].left - u.X(5) - u.X(92), second, u.X(92), u.Y(16));
}

bool ResultsFitSideBySide(const MainLayoutMetrics& m, const Units& u, int across) {
    return across - u.X(3) >= m.results1Title + m.results2Title;
}

// The narrow arrangement's least width: its widest row.
int LeastNarrowWidth(const MainLayoutMetrics& m, const Units& u) {
    const int margins = 2 * u.X(kMargin);
    const int band = u.X(3) + std::max(u.X(116), m.totalCaption) + u.X(1) + u.X(kTotalWidth) +
                     u.X(5) + u.X(92) + u.X(5) + u.X(63);
    const int generate = std::max(m.generateText + u.X(10), m.linkText) + u.X(5) + u.X(kPanelWidth);
    const int lists = 3 * u.X(kLeastNarrowList) + 2 * u.X(1.5);
    const int results = std::max(m.results1Title, m.results2Title);
    return margins + std::max({band, generate, lists, results});
}

// What the narrow arrangement's rows take at the least, the banner and the boxes aside.
int NarrowRowsHeight(const Units& u, bool stacked) {
    const int lists = u.Y(13);
    const int results = stacked ? 2 * u.Y(13) + u.Y(3) : u.Y(13);
    return u.Y(kMargin) + u.Y(2) + lists + u.Y(4) + u.Y(kBandHeight) + u.Y(4) + results + u.Y(kMargin);
}

int LeastNarrowHeight(const MainLayoutMetrics& m, const Units& u, int width) {
    const bool stacked = !ResultsFitSideBySide(m, u, width - 2 * u.X(kMargin));
    return NarrowRowsHeight(u, stacked) + u.Y(kLeastBanner) + (stacked ? 3 : 2) * u.Y(kLeastEdit);
}

MainPlaces ArrangeWide(const MainLayoutMetrics& m, const Units& u, int width, int height) {
    MainPlaces p;
    p.wide = true;
    const int left = u.X(kMargin), right = width - u.X(12);
    const SIZE banner = BannerFor(m, width - 2 * u.X(6));
    p[MainPart::Banner] = Box((width - banner.cx) / 2, u.Y(kMargin), banner.cx, banner.cy);
    const int top = p[MainPart::Banner].bottom;
    const int panel = right - u.X(kPanelWidth);
    PlaceLists(p, m, u, left, panel - u.X(4), top, u.Y(kListsHeight));
    PlacePanel(p, m, u, panel, top);
    PlaceResults(p, m, u, left, right, top + u.Y(kListsHeight) + u.Y(5), height - u.Y(kMargin),
                 u.Y(12), u.Y(6));
    return p;
}

// Whether the wide arrangement keeps every part whole at this size.
bool WideFits(const MainLayoutMetrics& m, const Units& u, int width, int height) {
    const MainPlaces p = ArrangeWide(m, u, width, height);
    return Width(p[MainPart::List1Group]) >= u.X(kLeastWideList) &&
           Width(p[MainPart::Results1Group]) >= m.results1Title &&
           p[MainPart::Results2].bottom - p[MainPart::Results2].top >= u.Y(kLeastEdit);
}

MainPlaces ArrangeNarrow(const MainLayoutMetrics& m, const Units& u, int width, int height) {
    MainPlaces p;
    const int left = u.X(kMargin), right = width - u.X(kMargin);
    p.stacked = !ResultsFitSideBySide(m, u, right - left);
    // Height beyond the least goes a quarter to the banner until it is whole, a quarter to the
    // lists until they are as tall as in the template, and the rest to the results.
    const int extra = std::max(0, height - LeastNarrowHeight(m, u, width));
    const SIZE whole = BannerFor(m, right - left);
    const int bannerHeight = std::min<int>(whole.cy, u.Y(kLeastBanner) + extra / 4);
    const int bannerGrew = bannerHeight - u.Y(kLeastBanner);
    const int listsEdit = std::min<int>(u.Y(kListEditHeight), u.Y(kLeastEdit) + (extra - bannerGrew) / 3);
    const SIZE banner = BannerOfHeight(m, bannerHeight);
    p[MainPart::Banner] = Box((width - banner.cx) / 2, u.Y(kMargin), banner.cx, banner.cy);
    const int listsTop = p[MainPart::Banner].bottom + u.Y(2);
    const int listsHeight = u.Y(13) + listsEdit;
    PlaceLists(p, m, u, left, right, listsTop, listsHeight);
    const int bandTop = listsTop + listsHeight + u.Y(4);
    PlaceBand(p, m, u, left, right, bandTop);
    PlaceResults(p, m, u, left, right, bandTop + u.Y(kBandHeight) + u.Y(4), height - u.Y(kMargin),
                 u.Y(10), u.Y(3));
    return p;
}

}  // namespace

MainPlaces ArrangeMainWindow(const MainLayoutMetrics& metrics, int width, int height) {
    const Units u{metrics.dluX, metrics.dluY};
    MainPlaces places = WideFits(metrics, u, width, height) ? ArrangeWide(metrics, u, width, height)
                                                            : ArrangeNarrow(metrics, u, width, height);
    const int grip = metrics.grip;
    places[MainPart::SizeGrip] = Box(width - grip, height - grip, grip, grip);
    return places;
}

SIZE LeastMainClient(const MainLayoutMetrics& metrics) {
    const Units u{metrics.dluX, metrics.dluY};
    const int width = LeastNarrowWidth(metrics, u);
    return {width, LeastNarrowHeight(metrics, u, width)};
}

namespace {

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

// Each part by its id, or by its place among the controls without one.
constexpr struct {
    MainPart part;
    int id;
    int unnamed;
} kPartControls[] = {
    {MainPart::Banner, IDC_BANNER, -1},
    {MainPart::List1Group, -1, kList1Group},
    {MainPart::List1, IDC_LIST1, -1},
    {MainPart::List1Count, IDC_LIST1_COUNT, -1},
    {MainPart::List2Group, -1, kList2Group},
    {MainPart::List2, IDC_LIST2, -1},
    {MainPart::List2Count, IDC_LIST2_COUNT, -1},
    {MainPart::List3Group, -1, kList3Group},
    {MainPart::List3, IDC_LIST3, -1},
    {MainPart::List3Count, IDC_LIST3_COUNT, -1},
    {MainPart::Results1Group, -1, kResults1Group},
    {MainPart::Results1, IDC_RESULTS1, -1},
    {MainPart::Results2Group, -1, kResults2Group},
    {MainPart::Results2, IDC_RESULTS2, -1},
    {MainPart::PatternsNote, IDC_PATTERNS_NOTE, -1},
    {MainPart::TotalCaption, -1, kTotalCaption},
    {MainPart::Total, IDC_TOTAL, -1},
    {MainPart::FormsGroup, -1, kFormsGroup},
    {MainPart::Broad, IDC_BROAD, -1},
    {MainPart::Phrase, IDC_PHRASE, -1},
    {MainPart::Exact, IDC_EXACT, -1},
    {MainPart::Generate, IDC_GENERATE, -1},
    {MainPart::CombinationLink, IDC_COMBINATION_LINK, -1},
    {MainPart::Clear, IDC_CLEAR, -1},
    {MainPart::Exit, IDCANCEL, -1},
    {MainPart::SizeGrip, IDC_SIZE_GRIP, -1},
};
static_assert(std::size(kPartControls) == kMainParts);
static_assert([] {
    for (std::size_t i = 0; i < kMainParts; ++i)
        if (kPartControls[i].part != static_cast<MainPart>(i)) return false;
    return true;
}(), "the table follows MainPart's order");

HWND UnnamedControl(HWND dialog, int nth) {
    int seen = 0;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (id != -1 && id != 0xFFFF) continue;
        if (seen++ == nth) return child;
    }
    return nullptr;
}

// A result box is replaced by its twin at the end of a run, under the same id: the boxes are
// found anew each time.
HWND PartControl(HWND dialog, MainPart part) {
    const auto& entry = kPartControls[static_cast<std::size_t>(part)];
    return entry.id != -1 ? ::GetDlgItem(dialog, entry.id) : UnnamedControl(dialog, entry.unnamed);
}

using DialogDpiBehaviorFn = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS,
                                          DIALOG_DPI_CHANGE_BEHAVIORS);

// Looked up at run time: older systems have none.
template <typename Fn>
Fn User32Function(const char* name) {
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name)));
}

// How wide text is drawn in the control's font, an underlined letter's '&' not counted.
int TextWidthOf(HWND control, const std::wstring& text, UINT format = DT_NOPREFIX) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT extent{};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
                DT_CALCRECT | DT_SINGLELINE | format);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return extent.right;
}

int AverageCharWidth(HWND control) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return metrics.tmAveCharWidth;
}

// What a group box's title takes from the box's left edge: the frame leaves about a character
// before the title; after it, a little of the frame's line shows before whatever follows.
int TitleWidth(HWND group) {
    return TextWidthOf(group, CWnd::WideWindowText(group), 0) + 3 * AverageCharWidth(group);
}

}  // namespace

// After the first data transfer and before the session is restored: the window opens inside
// its monitor's work area, at the template's size where that fits.
void CMainDialog::InitLayout() {
    m_dpi = WindowDpi(m_hWnd);
    RECT unit{0, 0, 1000, 1000};
    ::MapDialogRect(m_hWnd, &unit);
    m_dialogUnits = {unit.right / 1000.0, unit.bottom / 1000.0};
    m_dialogUnitsDpi = m_dpi;
    m_bannerMaster.Attach(static_cast<HBITMAP>(::LoadImageW(
        ModuleInstance(), MAKEINTRESOURCEW(IDB_BANNER_MASTER), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));

    // This window places its own controls on a change of scale; the dialog manager would
    // scale them from where they stand, on top of that.
    static const auto dpiBehavior =
        User32Function<DialogDpiBehaviorFn>("SetDialogDpiChangeBehavior");
    if (dpiBehavior)
        dpiBehavior(m_hWnd, DDC_DISABLE_CONTROL_RELAYOUT, DDC_DISABLE_CONTROL_RELAYOUT);

    m_hSizeGrip = ::CreateWindowExW(
        0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
        0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SIZE_GRIP)),
        ModuleInstance(), nullptr);

    MeasureLayout();
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    FitIntoWorkArea(m_hWnd, window);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ApplyLayout(client.right, client.bottom);
}

// What the layout needs to know, measured in the window's fonts at its present scale.
void CMainDialog::MeasureLayout() {
    MainLayoutMetrics& m = m_layoutMetrics;
    const double scale = static_cast<double>(m_dpi) / m_dialogUnitsDpi;
    m.dluX = m_dialogUnits.x * scale;
    m.dluY = m_dialogUnits.y * scale;
    BITMAP master{};
    if (::GetObjectW(m_bannerMaster.GetSafeHandle(), sizeof(master), &master)) {
        const int shown = 96 * BANNER_MASTER_SCALE;
        m.banner = {::MulDiv(master.bmWidth, static_cast<int>(m_dpi), shown) + 2,
                    ::MulDiv(master.bmHeight, static_cast<int>(m_dpi), shown) + 2};
    }
    m.grip = ::GetSystemMetrics(SM_CXVSCROLL);
    for (int list = 0; list < 3; ++list)
        m.listTitle[list] = TitleWidth(PartControl(m_hWnd, kListGroups[list]));
    m.results1Title = TitleWidth(PartControl(m_hWnd, MainPart::Results1Group));
    m.results2Title = TitleWidth(PartControl(m_hWnd, MainPart::Results2Group));
    const HWND caption = PartControl(m_hWnd, MainPart::TotalCaption);
    m.totalCaption = TextWidthOf(caption, CWnd::WideWindowText(caption)) + AverageCharWidth(caption);
    const HWND link = GetDlgItem(IDC_COMBINATION_LINK);
    m.linkText = TextWidthOf(link, CombinationLinkText(link, CombinationChoice{})) + AverageCharWidth(link);
    const HWND generate = GetDlgItem(IDC_GENERATE);
    m.generateText = TextWidthOf(generate, CWnd::WideWindowText(generate), 0);

    const SIZE least = LeastMainClient(m);
    RECT window{}, client{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    m_minTrackSize = {least.cx + (window.right - window.left) - client.right,
                      least.cy + (window.bottom - window.top) - client.bottom};
}

void CMainDialog::ApplyLayout(int width, int height) {
    if (!m_hSizeGrip) return;
    const MainPlaces places = ArrangeMainWindow(m_layoutMetrics, width, height);
    const RECT& banner = places[MainPart::Banner];
    ShowBannerAt({banner.right - banner.left, banner.bottom - banner.top});
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(kMainParts));
    for (std::size_t part = 0; part < kMainParts; ++part) {
        const HWND control = PartControl(m_hWnd, static_cast<MainPart>(part));
        if (!control) continue;
        const RECT& r = places.rect[part];
        constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        if (batch)
            batch = ::DeferWindowPos(batch, control, nullptr, r.left, r.top, r.right - r.left,
                                     r.bottom - r.top, kFlags);
        else
            ::SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, kFlags);
    }
    if (batch) ::EndDeferWindowPos(batch);
    // Group boxes paint only their frame; what they framed before the move stays behind
    // unless the whole client area is painted again.
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    for (std::size_t list = 0; list < m_listCounts.size(); ++list) FitListCounts(list);
    FitCombinationLink();
}

void CMainDialog::OnSize(UINT type, int width, int height) {
    if (type != SIZE_MINIMIZED) ApplyLayout(width, height);
    // A grip in a maximised window's corner would promise a resize it cannot give.
    if (m_hSizeGrip) ::ShowWindow(m_hSizeGrip, type == SIZE_MAXIMIZED ? SW_HIDE : SW_SHOW);
    Default();
}

// The least size that cuts nothing, unless the work area itself is smaller.
void CMainDialog::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (m_minTrackSize.cx > 0) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
        info->ptMinTrackSize = {
            std::min(m_minTrackSize.cx, monitor.rcWork.right - monitor.rcWork.left),
            std::min(m_minTrackSize.cy, monitor.rcWork.bottom - monitor.rcWork.top)};
    }
    Default();
}

void CMainDialog::OnDpiChanged(UINT dpi, const RECT* suggested) {
    m_dpi = dpi;
    MeasureLayout();
    if (suggested) FitIntoWorkArea(m_hWnd, *suggested);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ApplyLayout(client.right, client.bottom);
}

// The template's banner is drawn for 96 DPI at its full size; any other size is drawn again
// from a master three times as large, so it fills its frame and stays sharp.
void CMainDialog::ShowBannerAt(SIZE outer) {
    const HWND banner = GetDlgItem(IDC_BANNER);
    const SIZE inner{outer.cx - 2, outer.cy - 2};
    if (!banner || inner.cx <= 0 || inner.cy <= 0) return;
    if (inner.cx == m_bannerShown.cx && inner.cy == m_bannerShown.cy) return;
    const bool asDrawn = m_dpi == 96 && inner.cx + 2 == m_layoutMetrics.banner.cx &&
                         inner.cy + 2 == m_layoutMetrics.banner.cy;
    if (asDrawn && !m_bannerAtScale.GetSafeHandle()) {
        m_bannerShown = inner;
        return;
    }
    const HBITMAP scaled =
        asDrawn ? static_cast<HBITMAP>(::LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(IDB_BANNER),
                                                    IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))
                : StretchBitmap(m_bannerMaster.GetSafeHandle(), inner.cx, inner.cy);
    if (!scaled) return;
    ::SendMessageW(banner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(scaled));
    // The control shows it from now on, until the window ends or the size changes again.
    m_bannerAtScale.Attach(scaled);
    m_bannerShown = inner;
}
