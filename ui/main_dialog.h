#pragma once
// The program's window: three keyword lists, the match-type check boxes, the two results and
// their count.

#include <string>
#include <string_view>

#include "run/generation_worker.h"
#include "keyword_combiner.h"
#include "link_controls.h"
#include "session/session.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "win/layout.h"

class CAboutDialog;
#include "win/edit_filler.h"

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
    // True from Generate until the results are shown (or the run is cancelled and the
    // earlier results are back); meanwhile the boxes and buttons take no input.
    bool IsRunning() const noexcept { return m_run != RunState::Idle; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnGenerate();
    void OnClearResults();
    void OnCancel() override;
    LRESULT OnGenerationProgress(WPARAM perMille, LPARAM);
    LRESULT OnGenerationDone(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM id, LPARAM);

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
    bool Refuse(const std::string& refusal);

    // The generation's run: engine on the worker, then the results into the boxes piece by
    // piece; a cancel during the filling puts the earlier results back the same way.
    enum class RunState { Idle, Generating, Showing, Restoring };
    bool ChooseWhereResultsGo(GenerationRequest& request);
    void StartRun(GenerationRequest request);
    void CancelRun();
    void StartFilling(std::wstring results1, std::wstring results2);
    CEditFiller& NextFiller();
    void KeepMaximisedAtStart(UINT positionFlags);
    void FinishRun();
    void SetBusy(bool busy);
    void ShowProgress(unsigned percent);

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
    // Maximised as it was saved: once first shown, then kept so through the start.
    enum class StartMaximised { No, WhenShown, Asked, Held };
    StartMaximised m_startMaximised = StartMaximised::No;
    std::string m_strSessionWarning;  // shown once the window is
    CGenerationWorker m_worker;
    CEditFiller m_fill1;
    CEditFiller m_fill2;
    GenerationResult m_shown;  // the results being put into the boxes
    RunState m_run = RunState::Idle;
    bool m_cancelRequested = false;
    bool m_savingToFile = false;
    unsigned m_percentShown = ~0u;
    HWND m_focusBeforeRun = nullptr;
};
