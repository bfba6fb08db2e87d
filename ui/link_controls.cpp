#include "link_controls.h"

#include "resource.h"
#include "web_addresses.h"
#include "win/hooks.h"
#include "win/module.h"

CLinkControl::CLinkControl(std::string url)
    : m_hCursor(::LoadCursorW(ModuleInstance(), MAKEINTRESOURCEW(IDC_LINK_CURSOR))),
      m_strUrl(std::move(url)) {}

CLinkControl::~CLinkControl() = default;

// Without its cursor (it failed to load) the link shows the default one.
BOOL CLinkControl::OnSetCursor(HWND, UINT, UINT) {
    if (!m_hCursor) return static_cast<BOOL>(Default());
    ::SetCursor(m_hCursor);
    return TRUE;
}

// A link whose address was never set opens what it shows.
void CLinkControl::OnLButtonDown(UINT, POINT) {
    if (m_strUrl.empty()) m_strUrl = GetWindowText();
    OpenUrl(m_strUrl);
    Default();
}

CBannerLink::CBannerLink() : CMessageMapped(BannerUrl()) {}

CBannerLink::~CBannerLink() = default;

std::span<const MessageEntry<CBannerLink>> CBannerLink::MessageMap() {
    static constexpr MessageEntry<CBannerLink> kMap[] = {
        OnMessage<WM_SETCURSOR, &CBannerLink::OnSetCursor, CBannerLink>(),
        OnMessage<WM_LBUTTONDOWN, &CBannerLink::OnLButtonDown, CBannerLink>(),
    };
    return kMap;
}

CTextLink::CTextLink() : CMessageMapped(TextLinkUrl()), m_crText(RGB(0, 0, 255)) {}

CTextLink::~CTextLink() = default;

std::span<const MessageEntry<CTextLink>> CTextLink::MessageMap() {
    static constexpr MessageEntry<CTextLink> kMap[] = {
        OnCtlColorReflect<&CTextLink::CtlColor>(),
        OnMessage<WM_NCHITTEST, &CTextLink::OnNcHitTest>(),
        OnMessage<WM_SETCURSOR, &CTextLink::OnSetCursor, CTextLink>(),
        OnMessage<WM_LBUTTONDOWN, &CTextLink::OnLButtonDown, CTextLink>(),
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
