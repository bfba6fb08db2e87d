#include "win/dialog_pages.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cwctype>

#include "os/unicode.h"

namespace {

// The pages whose keys the message filter hands on: a dialog shows one set at a time.
CDialogPages* g_pages = nullptr;

bool Pressed(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The letter after a title's '&', in capitals as a virtual-key code gives it; 0 for none.
wchar_t AccessKeyOf(const std::string& title) {
    const std::size_t amp = title.find('&');
    if (amp == std::string::npos || amp + 1 >= title.size()) return 0;
    return static_cast<wchar_t>(std::towupper(static_cast<unsigned char>(title[amp + 1])));
}

}  // namespace

CDialogPages::CDialogPages(HWND dialog, int tabId, std::vector<Page> pages)
    : m_dialog(dialog), m_tabs(::GetDlgItem(dialog, tabId)), m_pages(std::move(pages)) {
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        std::wstring title = Widen(m_pages[i].title);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        ::SendMessageW(m_tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    // The pages' controls stand on the tab control's pane: with visual styles the pane is
    // lighter than a dialog's face, and the dialog is drawn as the pane, as property sheets
    // are, so that no control shows a band of another colour.
    ::EnableThemeDialogTexture(m_dialog, ETDT_ENABLETAB);
    Show(0);
    g_pages = this;
    m_hook = ::SetWindowsHookExW(WH_MSGFILTER, &CDialogPages::MessageFilter, nullptr,
                                 ::GetCurrentThreadId());
}

CDialogPages::~CDialogPages() {
    if (m_hook) ::UnhookWindowsHookEx(m_hook);
    if (g_pages == this) g_pages = nullptr;
}

void CDialogPages::Show(int page) {
    if (page < 0 || page >= static_cast<int>(m_pages.size())) return;
    m_current = page;
    ::SendMessageW(m_tabs, TCM_SETCURSEL, page, 0);
    // Hidden first, so that the focus never rests on a control of a hidden page.
    const HWND focus = ::GetFocus();
    bool focusHidden = false;
    for (int p = 0; p < static_cast<int>(m_pages.size()); ++p) {
        if (p == page) continue;
        for (const int id : m_pages[p].ids) {
            const HWND control = ::GetDlgItem(m_dialog, id);
            focusHidden = focusHidden || control == focus;
            ::ShowWindow(control, SW_HIDE);
        }
    }
    for (const int id : m_pages[page].ids) ::ShowWindow(::GetDlgItem(m_dialog, id), SW_SHOW);
    if (focusHidden) ::SetFocus(m_tabs);
}

bool CDialogPages::ShowPageOf(int id) {
    for (int p = 0; p < static_cast<int>(m_pages.size()); ++p) {
        for (const int on : m_pages[p].ids) {
            if (on != id) continue;
            if (p != m_current) Show(p);
            return true;
        }
    }
    return false;
}

void CDialogPages::OnSelectionChanged() {
    Show(static_cast<int>(::SendMessageW(m_tabs, TCM_GETCURSEL, 0, 0)));
}

bool CDialogPages::OnKey(const MSG& msg) {
    if (msg.hwnd != m_dialog && !::IsChild(m_dialog, msg.hwnd)) return false;
    const int count = static_cast<int>(m_pages.size());
    const auto go = [&](int page) {
        Show((page + count) % count);
        ::SetFocus(m_tabs);
        return true;
    };
    if (msg.message == WM_KEYDOWN && Pressed(VK_CONTROL) && !Pressed(VK_MENU)) {
        if (msg.wParam == VK_TAB) return go(m_current + (Pressed(VK_SHIFT) ? -1 : 1));
        if (msg.wParam == VK_NEXT) return go(m_current + 1);
        if (msg.wParam == VK_PRIOR) return go(m_current - 1);
    }
    // Alt with a letter comes as the character it makes, as the dialog manager reads the
    // access keys of the controls.
    if (msg.message == WM_SYSCHAR) {
        const auto letter = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(msg.wParam)));
        for (int p = 0; p < count; ++p)
            if (AccessKeyOf(m_pages[p].title) == letter) return go(p);
    }
    return false;
}

LRESULT CALLBACK CDialogPages::MessageFilter(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX && g_pages && g_pages->OnKey(*reinterpret_cast<MSG*>(lParam)))
        return TRUE;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
