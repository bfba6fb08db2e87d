#pragma once
// One generation, from Generate until the result boxes hold the new results (or the earlier
// ones again): the engine on the worker thread, then the results put into the boxes a piece
// at a time on a timer, so the window answers throughout. A cancel while the engine works
// stops it; a cancel while the boxes fill puts the earlier results back the same way.
//
// The run has no window of its own: the window that starts it passes on the worker's two
// messages and the fill timer (ProgressMessage, DoneMessage, FillTimer), and hears back
// through Host: the percent to show while it runs, and how the run ended.

#include <windows.h>

#include <chrono>
#include <string>
#include <string_view>
#include <variant>

#include "run/generation_worker.h"
#include "win/edit_filler.h"

namespace generation {

// The boxes now show the new results.
struct Shown {
    std::string results1, results2;
    std::uint64_t count = 0;
};

}  // namespace generation

// How a run ended. After generation::Cancelled the boxes show what they showed before.
using RunOutcome = std::variant<generation::Shown, generation::Saved, generation::SaveFailed,
                                generation::Cancelled, generation::Failed>;

class CGenerationRun {
public:
    static constexpr UINT ProgressMessage = WM_APP + 1;
    static constexpr UINT DoneMessage = WM_APP + 2;
    static constexpr UINT_PTR FillTimer = 1;

    class Host {
    public:
        virtual void ShowRunProgress(unsigned percent) = 0;
        // The run is over (IsRunning() is false again); Failed's error is for the host to
        // raise, since only it knows how to tell the user.
        virtual void RunEnded(RunOutcome outcome) = 0;

    protected:
        ~Host() = default;
    };

    // Where a run happens: the window that receives the worker's messages and the timer,
    // and its two result boxes.
    struct Windows {
        HWND window = nullptr;
        HWND results1 = nullptr;
        HWND results2 = nullptr;
    };

    explicit CGenerationRun(Host& host) noexcept : m_host(host) {}
    CGenerationRun(const CGenerationRun&) = delete;
    CGenerationRun& operator=(const CGenerationRun&) = delete;

    // Starts the engine. Throws, leaving nothing started, when the thread cannot start.
    void Start(Windows windows, GenerationRequest request);
    // shownBefore1/2: what the boxes showed before Generate, put back if they are being
    // filled already. A second cancel, or one when nothing runs, does nothing.
    void Cancel(std::string_view shownBefore1, std::string_view shownBefore2);
    bool IsRunning() const noexcept { return m_stage != Stage::Idle; }

    // The window's messages for the run.
    void OnProgress(unsigned perMille);
    void OnWorkerDone();
    void OnFillTimer();

private:
    enum class Stage { Idle, Generating, Showing, Restoring };

    void StartFilling(std::wstring text1, std::wstring text2);
    CEditFiller& NextFiller();
    void ShowProgress(unsigned percent);
    void End(RunOutcome outcome);

    Host& m_host;
    Windows m_windows;
    CGenerationWorker m_worker{ProgressMessage, DoneMessage};
    Stage m_stage = Stage::Idle;
    bool m_toFile = false;
    bool m_cancelled = false;
    CEditFiller m_fill1;
    CEditFiller m_fill2;
    generation::Shown m_made;  // what goes into the boxes while Showing
    unsigned m_percentShown = ~0u;
    std::chrono::steady_clock::time_point m_fillStart;
};
