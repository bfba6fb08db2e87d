#include "message_box.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clipboard.h"
#include "dialog_template.h"
#include "gdi.h"
#include "resizable_dialog.h"
#include "os/unicode.h"
#include "subclassed_wnd.h"

namespace {

// The buttons of each kind of message box, and what Escape and the close box answer in it:
// Cancel where there is one, OK in a box with OK alone, nothing otherwise (the close box is
// off then), as the system's message box does.
struct ButtonSet {
    UINT type;
    std::array<int, 3> ids;
    int count;
    int onEscape;
};
constexpr ButtonSet kButtonSets[] = {
    {MB_OK, {IDOK}, 1, IDOK},
    {MB_OKCANCEL, {IDOK, IDCANCEL}, 2, IDCANCEL},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 3, 0},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, 3, IDCANCEL},
    {MB_YESNO, {IDYES, IDNO}, 2, 0},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, 2, IDCANCEL},
};

const ButtonSet* ButtonsOf(UINT type) {
    for (const ButtonSet& set : kButtonSets)
        if (set.type == (type & MB_TYPEMASK)) return &set;
    return nullptr;
}

const wchar_t* ButtonText(int id) {
    switch (id) {
        case IDOK: return L"OK";
        case IDCANCEL: return L"Cancel";
        case IDYES: return L"&Yes";
        case IDNO: return L"&No";
        case IDABORT: return L"&Abort";
        case IDRETRY: return L"&Retry";
        default: return L"&Ignore";
    }
}

const wchar_t* IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: return IDI_ERROR;
        case MB_ICONQUESTION: return IDI_QUESTION;
        case MB_ICONEXCLAMATION: return IDI_WARNING;
        case MB_ICONASTERISK: return IDI_INFORMATION;
        default: return nullptr;
    }
}

constexpr WORD kIconId = 20, kTextId = 21;
constexpr short kButtonWidth = 50, kButtonHeight = 14, kMargin = 7, kGap = 4;

// The font the system's message boxes write in, at the scale of the window.
LOGFONTW MessageFont(HWND window) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    using ForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto forDpi = reinterpret_cast<ForDpiFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, WindowDpi(window)))
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return metrics.lfMessageFont;
}

RECT WorkAreaNear(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// The size text takes in font, its lines wrapped at width (0: not wrapped).
SIZE TextExtent(const LOGFONTW& font, const std::wstring& text, int width) {
    CFont made;
    made.CreateFontIndirect(font);
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, made.GetSafeHandle());
    RECT extent{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
                DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (width > 0 ? DT_WORDBREAK : 0));
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    return {extent.right, extent.bottom};
}

std::wstring WithCrLf(std::string_view text) {
    std::wstring wide;
    for (const wchar_t c : Widen(text)) {
        if (c == L'\n' && (wide.empty() || wide.back() != L'\r')) wide += L'\r';
        wide += c;
    }
    return wide;
}

// Ctrl+C on a button copies the whole message, as the system's message box does.
class CCopyKey : public CMessageMapped<CCopyKey, CSubclassedWnd> {
public:
    explicit CCopyKey(const std::wstring& text) : m_text(text) {}
    static std::span<const MessageEntry<CCopyKey>> MessageMap() {
        static constexpr MessageEntry<CCopyKey> kMap[] = {
            OnMessage<WM_KEYDOWN, &CCopyKey::OnKeyDown>(),
        };
        return kMap;
    }

private:
    void OnKeyDown(UINT key, UINT, UINT) {
        if (key == 'C' && (::GetKeyState(VK_CONTROL) & 0x8000)) {
            SetClipboardText(m_hWnd, m_text);
            return;
        }
        Default();
    }
    const std::wstring& m_text;
};

class CLongMessageDialog : public CMessageMapped<CLongMessageDialog, CResizableDialog> {
public:
    CLongMessageDialog(const DLGTEMPLATE* dialogTemplate, HWND owner, std::wstring text,
                       std::wstring caption, UINT type, const ButtonSet& buttons)
        : CMessageMapped(dialogTemplate, owner),
          m_text(std::move(text)),
          m_caption(std::move(caption)),
          m_type(type),
          m_buttons(buttons) {}

    static std::span<const MessageEntry<CLongMessageDialog>> MessageMap() {
        static constexpr MessageEntry<CLongMessageDialog> kMap[] = {
            // IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO: the answer is the button's id.
            OnCommandRange<IDABORT, IDNO, &CLongMessageDialog::OnAnswer>(),
        };
        return kMap;
    }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { EndDialog(IDOK); }
    void OnCancel() override {
        if (m_buttons.onEscape) EndDialog(m_buttons.onEscape);
    }

private:
    void OnAnswer(UINT id) { EndDialog(static_cast<INT_PTR>(id)); }
    void Size();
    int DefaultButton() const;

    std::wstring m_text;
    std::wstring m_caption;
    UINT m_type;
    const ButtonSet& m_buttons;
    CFont m_font;
    std::array<std::unique_ptr<CCopyKey>, 3> m_copyKeys;
};

int CLongMessageDialog::DefaultButton() const {
    const int index = static_cast<int>((m_type & MB_DEFMASK) >> 8);
    return m_buttons.ids[static_cast<std::size_t>(index < m_buttons.count ? index : 0)];
}

// Dialog units in pixels, across and down.
SIZE Pixels(HWND dialog, int across, int down) {
    RECT r{0, 0, across, down};
    ::MapDialogRect(dialog, &r);
    return {r.right, r.bottom};
}

// The box is as wide as its longest line or a third of the work area, at most as wide as the
// work area or lines of about a hundred characters, and as tall as its text or the work area,
// whichever is less. It opens over its owner, on the owner's monitor; the text and the buttons
// follow whatever size it is given after that.
void CLongMessageDialog::Size() {
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    const RECT area = WorkAreaNear(owner ? owner : m_hWnd);
    const LOGFONTW font = MessageFont(m_hWnd);
    const SIZE margin = Pixels(m_hWnd, kMargin, kMargin), gap = Pixels(m_hWnd, kGap, 0);
    const SIZE button = Pixels(m_hWnd, kButtonWidth, kButtonHeight);
    const int buttons = m_buttons.count * button.cx + (m_buttons.count - 1) * gap.cx;
    const int icon = IconOf(m_type) ? ::GetSystemMetrics(SM_CXICON) + margin.cx : 0;
    RECT window{}, client{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    const SIZE frame{(window.right - window.left) - client.right,
                     (window.bottom - window.top) - client.bottom};
    // The text box's border, inner margins and scroll bar.
    const int boxExtra = ::GetSystemMetrics(SM_CXVSCROLL) + 4 * ::GetSystemMetrics(SM_CXEDGE) + 8;
    const int around = frame.cx + 2 * margin.cx + icon + boxExtra;
    // Lines longer than about a hundred characters are hard to follow; they wrap.
    const int widest = std::min<int>(area.right - area.left,
                                     ::MulDiv(720, static_cast<int>(WindowDpi(m_hWnd)), 96) + around);
    const int textWidth =
        std::max(1, std::clamp<int>(TextExtent(font, m_text, 0).cx,
                                    static_cast<int>(area.right - area.left) / 3 - around,
                                    widest - around));
    const int below = 2 * margin.cy + button.cy;
    const int tallest = static_cast<int>(area.bottom - area.top) - frame.cy - margin.cy - below;
    const SIZE box{textWidth + boxExtra,
                   std::min<int>(TextExtent(font, m_text, textWidth).cy + 8, tallest)};
    const SIZE inside{2 * margin.cx + icon + box.cx, margin.cy + box.cy + below};
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, inside.cx + frame.cx, inside.cy + frame.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    ::MoveWindow(GetDlgItem(kIconId), margin.cx, margin.cy, icon - margin.cx, icon - margin.cx, FALSE);
    ::MoveWindow(GetDlgItem(kTextId), margin.cx + icon, margin.cy, box.cx, box.cy, FALSE);
    int x = inside.cx - margin.cx - buttons;
    for (int i = 0; i < m_buttons.count; ++i, x += button.cx + gap.cx)
        ::MoveWindow(GetDlgItem(m_buttons.ids[static_cast<std::size_t>(i)]), x,
                     inside.cy - margin.cy - button.cy, button.cx, button.cy, FALSE);
    std::vector<LayoutAnchor> anchors{AnchorId(kIconId, 0, 0, 0, 0), AnchorId(kTextId, 0, 0, 1, 1)};
    for (int i = 0; i < m_buttons.count; ++i)
        anchors.push_back(AnchorId(m_buttons.ids[static_cast<std::size_t>(i)], 1, 1, 1, 1));
    m_layout.Init(m_hWnd, anchors);
    // The buttons and three lines of the text, however long it is.
    m_layout.SetLeastSize({std::max(buttons + 2 * margin.cx + icon, 3 * button.cx) + frame.cx,
                           below + margin.cy + 3 * TextExtent(font, L"X", 0).cy + boxExtra + frame.cy});
}

BOOL CLongMessageDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(Narrow(m_caption));
    if (m_font.CreateFontIndirect(MessageFont(m_hWnd)))
        ::SendDlgItemMessageW(m_hWnd, kTextId, WM_SETFONT,
                              reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), FALSE);
    ::SetDlgItemTextW(m_hWnd, kTextId, m_text.c_str());
    if (const wchar_t* icon = IconOf(m_type))
        ::SendDlgItemMessageW(m_hWnd, kIconId, STM_SETICON,
                              reinterpret_cast<WPARAM>(::LoadIconW(nullptr, icon)), 0);
    else
        ::ShowWindow(GetDlgItem(kIconId), SW_HIDE);
    if (!m_buttons.onEscape)
        ::EnableMenuItem(::GetSystemMenu(m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    for (int i = 0; i < m_buttons.count; ++i) {
        auto& copyKey = m_copyKeys[static_cast<std::size_t>(i)];
        copyKey = std::make_unique<CCopyKey>(m_text);
        copyKey->SubclassWindow(GetDlgItem(m_buttons.ids[static_cast<std::size_t>(i)]));
    }
    Size();
    CenterWindow();
    const int chosen = DefaultButton();
    SendMessage(DM_SETDEFID, static_cast<WPARAM>(chosen));
    ::SetFocus(GetDlgItem(chosen));
    ::MessageBeep(m_type & MB_ICONMASK);
    return FALSE;
}

}  // namespace

bool IsTooTallForAMessageBox(HWND owner, std::string_view text) {
    const RECT area = WorkAreaNear(owner);
    const UINT dpi = WindowDpi(owner);
    // Narrower than the system wraps a message box's text, so the height is not underrated.
    const int width = std::min<int>((area.right - area.left) / 2, ::MulDiv(240, static_cast<int>(dpi), 96));
    const int lines = TextExtent(MessageFont(owner), WithCrLf(text), width).cy;
    const int chrome = ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFIXEDFRAME) +
                       ::MulDiv(100, static_cast<int>(dpi), 96);
    return lines + chrome > area.bottom - area.top;
}

int ShowFittingMessageBox(HWND owner, std::string_view text, std::string_view caption, UINT type) {
    const ButtonSet* buttons = ButtonsOf(type);
    if (!buttons || !IsTooTallForAMessageBox(owner, text)) {
        const CCenterNextBoxOver centred(owner);
        return ::MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), type);
    }
    CDialogTemplate form(DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                         Widen(caption), 300, 200);
    form.Add(CDialogTemplate::kStatic, SS_ICON, {kMargin, kMargin, 21, 20}, kIconId);
    form.Add(CDialogTemplate::kEdit,
             ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP,
             {40, kMargin, 250, 150}, kTextId);
    for (int i = 0; i < buttons->count; ++i) {
        const int id = buttons->ids[static_cast<std::size_t>(i)];
        form.Add(CDialogTemplate::kButton, BS_PUSHBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0),
                 {static_cast<short>(100 + i * 54), 180, kButtonWidth, kButtonHeight},
                 static_cast<WORD>(id), ButtonText(id));
    }
    CLongMessageDialog box(form.Get(), owner, WithCrLf(text), Widen(caption), type, *buttons);
    return static_cast<int>(box.DoModal());
}

namespace {
thread_local CCenterNextBoxOver* t_centring = nullptr;
}  // namespace

CCenterNextBoxOver::CCenterNextBoxOver(HWND over) noexcept
    : m_over(over), m_outer(std::exchange(t_centring, this)) {
    m_hook = ::SetWindowsHookExW(WH_CBT, &CCenterNextBoxOver::Hook, nullptr, ::GetCurrentThreadId());
}

CCenterNextBoxOver::~CCenterNextBoxOver() {
    if (m_hook) ::UnhookWindowsHookEx(m_hook);
    t_centring = m_outer;
}

// The box is placed as it is first activated: made and sized, not yet drawn.
LRESULT CALLBACK CCenterNextBoxOver::Hook(int code, WPARAM wParam, LPARAM lParam) {
    CCenterNextBoxOver* self = t_centring;
    const HHOOK hook = self ? self->m_hook : nullptr;
    if (self && hook && code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        ::GetClassNameW(box, name, 16);
        if (std::wstring_view(name) == L"#32770") {
            CenterWindowOver(box, self->m_over);
            ::UnhookWindowsHookEx(hook);
            self->m_hook = nullptr;
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}
