#pragma once
// The program's window: three keyword lists, the match-type check boxes, the two results and
// their count.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "combinations/combination_choice.h"
#include "results/result_sources.h"
#include "line_list_tools.h"
#include "link_controls.h"
#include "main_window_ids.h"
#include "run/generation_run.h"
#include "session/session.h"
#include "text_box_commands.h"
#include "win/dialog.h"
#include "win/gdi.h"
#include "main_layout.h"

class CAboutDialog;

class CMainDialog : public CMessageMapped<CMainDialog, CDialog>, private CGenerationRun::Host {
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
    bool IsRunning() const noexcept { return m_run.IsRunning(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    HICON OnQueryDragIcon();
    void OnGenerate();
    void OnClearResults();
    void OnWindowHelp();
    void OnOpenReadme();
    void OnBoxCommand(UINT id);
    void OnDropFiles(HDROP drop);
    void OnCancel() override;
    LRESULT OnGenerationProgress(WPARAM perMille, LPARAM);
    LRESULT OnGenerationDone(WPARAM, LPARAM);
    LRESULT OnResultOrigin(WPARAM, LPARAM);
    void OnFillTimer();
    void OnDisposeTimer();
    void OnHoldMaximisedTimer();
    void OnResults2Changed();
    void OnRecountTimer();
    // The counts beside the lists' titles (main_counts.cpp).
    void OnList1Changed();
    void OnList2Changed();
    void OnList3Changed();
    void OnCountTimer();
    // The Combinations dialog, its link beside Generate and its note beside Results 2
    // (main_combinations.cpp).
    void OnCombinations();
    LRESULT OnNotify(const NMHDR* header);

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
    // Lists of the last session too long to show (main_session.cpp).
    LRESULT OnHeldList(WPARAM box, LPARAM);
    LRESULT OnHeldListSaved(WPARAM box, LPARAM);

private:
    void AddAboutToSystemMenu();
    void ShowAbout();
    // The menu bar (main_menu.cpp).
    void InitMenuBar();
    void EnableMenuBar(bool enable);
    void LiftTextLimits();
    void RestoreSession();
    std::string SessionWarning(const CSessionStore::Loaded& loaded) const;
    void SaveSession() const;
    // At Exit, Escape or the close box: true when the window may go, the lists saved or the
    // user having chosen where (or to go without them); false keeps it open.
    bool SaveSessionBeforeClosing();
    // When Windows ends, with no one to ask: saved, or else kept in the temporary folder.
    void SaveSessionForWindowsEnd() const;
    void HoldListsTooLongToShow(SessionState& state);
    void AskAboutHeldLists();
    void LetHeldListGo(std::size_t list);
    std::string HeldListsRefusal() const;
    // The layout (main_layout.cpp).
    void InitLayout();
    void MeasureLayout();
    void ApplyLayout(int width, int height);
    void ShowBannerAt(SIZE outer);
    bool Refuse(const std::string& refusal);

    // Generate: where the results go, then the run, and the window's answer to its end.
    bool ChooseWhereResultsGo(RunRequest& request);
    void StartRun(RunRequest request);
    void ShowRunProgress(unsigned percent) override;
    void ShowCancelling() override;
    void ResultBoxReplaced(HWND old, HWND replacement) override;
    void RunEnded(RunOutcome outcome) override;
    void TakeResults(generation::Shown shown);
    void TakeSavedCount(std::uint64_t count);
    void KeepMaximisedAtStart(UINT positionFlags);
    void SetBusy(bool busy);
    void ShowResultMembers();
    void ListChanged(std::size_t list);
    void ShowListCounts(std::size_t list);
    void ShowAllListCounts();
    void FitListCounts(std::size_t list);
    void ShowHeldListSize(std::size_t list);
    void ShowCombination();
    void FitCombinationLink();
    // The link's text for the choice, as wide as the link lets it be.
    static std::wstring CombinationLinkText(HWND link, const CombinationChoice& choice);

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
    CombinationChoice m_combination;  // what Results 2 holds from the next Generate on
    // What the running generation and the one shown were made from; none when the boxes
    // hold results of no Generate of this window (cleared, or saved to files).
    ResultOrigin m_runOrigin;
    std::string m_runSaveTo;  // the file the running generation writes, if any
    std::optional<ResultOrigin> m_shownOrigin;
    ResultOrigin m_listsNow;  // the lists as they stand, answered when nothing was shown
    HICON m_hIcon;

    CSessionStore m_session;
    MainLayoutMetrics m_layoutMetrics;
    struct {
        double x, y;
    } m_dialogUnits{1.5, 1.5};       // pixels per dialog unit when the window was made
    UINT m_dialogUnitsDpi = 96;      // and its scale then
    SIZE m_minTrackSize{};
    UINT m_dpi = 96;
    HWND m_hSizeGrip = nullptr;
    CBitmap m_bannerMaster;          // the banner three times as large, drawn down to any size
    CBitmap m_bannerAtScale;         // the banner as shown, when not the template's own
    SIZE m_bannerShown{};
    CAboutDialog* m_pAbout = nullptr;  // while the About box is open
    // Maximised as it was saved: once first shown, then kept so through the start.
    enum class StartMaximised { No, WhenShown, Asked, Held };
    StartMaximised m_startMaximised = StartMaximised::No;
    std::string m_strSessionWarning;  // shown once the window is
    // The end's save is made, or the user chose to go without it: the window's destruction
    // does not save again.
    bool m_sessionSettled = false;
    // Lists the last session saved that are longer than a list the window opens from a file,
    // which a list box would take minutes to lay out: kept whole, as they were saved, and
    // saved with the session again, while their boxes stay empty and take no typing, until
    // the user saves them to a file.
    std::array<std::optional<std::string>, 3> m_heldLists;
    bool m_heldListsAsked = false;
    CTextBoxCommands m_textBoxes;
    CGenerationRun m_run{*this, {kProgressMessage, kDoneMessage, kFillTimer, kDisposeTimer}};
    HWND m_focusBeforeRun = nullptr;  // given back when a run ends
    bool m_settingResults = false;    // the window itself is filling the result boxes
    std::array<bool, 3> m_countsDue{};  // lists changed since they were last counted
    std::array<KeywordCounts, 3> m_listCounts{};  // as last counted, to fit again on a resize
    // A long list is counted again once typing pauses this long (kCountTimer).
    static constexpr UINT kCountMilliseconds = 300;
};
