#pragma once
// The pages of a dialog that holds more than fits on one: a tab control above groups of the
// dialog's own controls, the group of the page chosen shown and the others hidden (so the
// Tab key and access keys reach only what is shown). Ctrl+Tab and Ctrl+Page Down go to the
// next page, Ctrl+Shift+Tab and Ctrl+Page Up to the one before, and Alt with the letter a
// page's title underlines goes to that page, as in the system's own property sheets.
//
//   CDialogPages pages(m_hWnd, IDC_EXPORT_PAGES, {{"Ad &groups", kGroupControls},
//                                                 {"Ca&mpaign", kCampaignControls}});
//   pages.ShowPageOf(IDC_BUDGET);   // the page holding that control, say to show a problem

#include <windows.h>

#include <span>
#include <string>
#include <vector>

class CDialogPages {
public:
    struct Page {
        std::string title;          // with '&' before its access key
        std::span<const int> ids;   // the controls on it, the dialog's own
    };

    // Fills the tab control `tabId` of dialog and shows the first page. The pages' keys are
    // handled while this object lives; one set of pages at a time.
    CDialogPages(HWND dialog, int tabId, std::vector<Page> pages);
    ~CDialogPages();
    CDialogPages(const CDialogPages&) = delete;
    CDialogPages& operator=(const CDialogPages&) = delete;

    int Current() const noexcept { return m_current; }
    void Show(int page);
    // Shows the page that holds control id, if any page does; true when one does.
    bool ShowPageOf(int id);
    // The tab control's notice that the user chose another page.
    void OnSelectionChanged();

private:
    static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam);
    bool OnKey(const MSG& msg);

    HWND m_dialog;
    HWND m_tabs;
    std::vector<Page> m_pages;
    int m_current = 0;
    HHOOK m_hook = nullptr;
};
