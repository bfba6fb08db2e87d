#include "link_controls.h"

#include "resource.h"
#include "web_addresses.h"
#include "win/hooks.h"
#include "win/module.h"

namespace {

HCURSOR LoadLinkCursor() noexcept {
    return ::LoadCursorW(ModuleInstance(), MAKEINTRESOURCEW(IDC_LINK_CURSOR));
}

// Shared by both links. False when the cursor failed to load, so the caller falls back on
// the default cursor.
bool ShowLinkCursor(HCURSOR cursor) noexcept {
    if (!cursor) return false;
    ::SetCursor(cursor);
    return true;
}

// A control whose address was never set opens what it shows.
void OpenLink(const CWnd& control, std::string& url) {
    if (url.empty()) url = control.GetWindowText();
    OpenUrl(url);
}

}  // namespace

CBannerLink::CBannerLink() : m_hCursor(LoadLinkCursor()), m_strUrl(BannerUrl()) {}

CBannerLink::~CBannerLink() = default;

std::span<const MessageEntry<CBannerLink>> CBannerLink::MessageMap() {
    static constexpr MessageEntry<CBannerLink> kMap[] = {
        OnMessage<WM_SETCURSOR, &CBannerLink::OnSetCursor>(),
        OnMessage<WM_LBUTTONDOWN, &CBannerLink::OnLButtonDown>(),
    };
    return kMap;
}

BOOL CBannerLink::OnSetCursor(HWND, UINT, UINT) {
    return ShowLinkCursor(m_hCursor) ? TRUE : static_cast<BOOL>(Default());
}

void CBannerLink::OnLButtonDown(UINT, POINT) {
    OpenLink(*this, m_strUrl);
    Default();
}

CTextLink::CTextLink()
    : m_crText(RGB(0, 0, 255)), m_hCursor(LoadLinkCursor()), m_strUrl(TextLinkUrl()) {}

CTextLink::~CTextLink() = default;

std::span<const MessageEntry<CTextLink>> CTextLink::MessageMap() {
    static constexpr MessageEntry<CTextLink> kMap[] = {
        OnCtlColorReflect<&CTextLink::CtlColor>(),
        OnMessage<WM_NCHITTEST, &CTextLink::OnNcHitTest>(),
        OnMessage<WM_SETCURSOR, &CTextLink::OnSetCursor>(),
        OnMessage<WM_LBUTTONDOWN, &CTextLink::OnLButtonDown>(),
    };
    return kMap;
}

void CTextLink::PreSubclassWindow() {
    // A label without a font of its own draws with the system's; underline that one.
    auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW description{};
    ::GetObjectW(font, sizeof(description), &description);
    description.lfUnderline = TRUE;
    if (m_font.CreateFontIndirect(description))
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);
}

HBRUSH CTextLink::CtlColor(HDC dc, UINT) {
    ::SetTextColor(dc, m_crText);
    ::SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// A plain label is transparent to the mouse; claiming the client area makes it clickable.
LRESULT CTextLink::OnNcHitTest(POINT) { return HTCLIENT; }

BOOL CTextLink::OnSetCursor(HWND, UINT, UINT) {
    return ShowLinkCursor(m_hCursor) ? TRUE : static_cast<BOOL>(Default());
}

void CTextLink::OnLButtonDown(UINT, POINT) {
    OpenLink(*this, m_strUrl);
    Default();
}
