#pragma once
// The program's window: three keyword lists, the match-type check boxes, the two results and
// their count.

#include <string>
#include <string_view>

#include "keyword_combiner.h"
#include "link_controls.h"
#include "session.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/layout.h"

class CAboutDialog;

class CMainDialog : public CMessageMapped<CMainDialog, CDialog> {
public:
    explicit CMainDialog(HWND parent = nullptr);
    ~CMainDialog() override;
    static std::span<const MessageEntry<CMainDialog>> MessageMap();

    // Restores the lists, choices and window from session at start, and saves them there
    // whenever the window ends or the user's session does. Without a call nothing is kept.
    void KeepSessionIn(CSessionStore session) { m_session = std::move(session); }
    // What would be saved now.
    SessionState CaptureSession() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnGenerate();
    void OnClearResults();

    // The window frame: saving at every end, resizing, scale (main_session.cpp and
    // main_layout.cpp).
    void OnDestroy();
    BOOL OnQueryEndSession();
    void OnEndSession(bool ending);
    void OnSize(UINT type, int width, int height);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnDpiChanged(UINT dpi, const RECT* suggested);
    void OnWindowPosChanged(const WINDOWPOS* position);
    void OnShowSessionWarning();

private:
    void AddAboutToSystemMenu();
    void LiftTextLimits();
    void RestoreSession();
    void SaveSession() const;
    void InitLayout();
    void ShowBannerAtScale(UINT dpi);
    bool RefuseIfTooLarge(std::string_view list1, std::string_view list2,
                          std::string_view list3);

    CKeywordCombiner m_combiner;
    CBannerLink m_banner;
    std::string m_strList1;
    std::string m_strList2;
    std::string m_strList3;
    std::string m_strResults1;
    std::string m_strResults2;
    std::string m_strTotal;
    bool m_bBroad = true;
    bool m_bExact = false;
    bool m_bPhrase = false;
    HICON m_hIcon;

    CSessionStore m_session;
    CLayout m_layout;
    SIZE m_minTrackSize{};
    UINT m_dpi = 96;
    HWND m_hSizeGrip = nullptr;
    CBitmap m_bannerAtScale;
    CAboutDialog* m_pAbout = nullptr;  // while the About box is open
    bool m_bMaximiseWhenShown = false;
    std::string m_strSessionWarning;  // shown once the window is
};
