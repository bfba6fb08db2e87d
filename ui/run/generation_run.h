#pragma once
// One generation, from Generate until the result boxes hold the new results (or, cancelled,
// still the earlier ones): the engine on the worker thread, then the results put a piece at a
// time on a timer into two new hidden boxes made like the result boxes, so the window answers
// throughout; once both are full they take the places of the boxes shown. The boxes shown are
// never touched before that, so a cancel has nothing to put back: the new boxes are dropped
// and the earlier results are there at once, whatever their length.
//
// The run has no window of its own: the window that starts it gives it the ids of two
// messages and two timers of its own (Ids) and passes those on to it, and hears back through
// Host: the percent to show while it runs, that it is cancelling, each
// box put in the place of another, and how the run ended. Boxes no longer shown are let go
// of in pieces on DisposeTimer, after the run has ended.

#include <windows.h>

#include <chrono>
#include <string>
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
    // The host window's messages for the worker and timers for the run, each its own.
    struct Ids {
        UINT progressMessage;  // the worker's progress (OnProgress)
        UINT doneMessage;      // the worker is done (OnWorkerDone)
        UINT_PTR fillTimer;     // OnFillTimer
        UINT_PTR disposeTimer;  // OnDisposeTimer
    };

    class Host {
    public:
        virtual void ShowRunProgress(unsigned percent) = 0;
        // A cancel waits for the engine to stop, or for the results file to be written.
        virtual void ShowCancelling() = 0;
        // replacement, filled, now stands where old stood (PutInPlaceOf); whatever the host
        // attached to old belongs to it from now on. Old is let go of afterwards.
        virtual void ResultBoxReplaced(HWND old, HWND replacement) = 0;
        // The run is over (IsRunning() is false again); Failed's error is for the host to
        // raise, since only it knows how to tell the user.
        virtual void RunEnded(RunOutcome outcome) = 0;

    protected:
        ~Host() = default;
    };

    // Where a run happens: the window that receives the worker's messages and the timers,
    // and its two result boxes.
    struct Windows {
        HWND window = nullptr;
        HWND results1 = nullptr;
        HWND results2 = nullptr;
    };

    CGenerationRun(Host& host, Ids ids) noexcept
        : m_host(host), m_ids(ids), m_worker{ids.progressMessage, ids.doneMessage} {}
    CGenerationRun(const CGenerationRun&) = delete;
    CGenerationRun& operator=(const CGenerationRun&) = delete;

    // Starts the engine. Throws, leaving nothing started, when the thread cannot start.
    void Start(Windows windows, RunRequest request);
    // A second cancel, or one when nothing runs, does nothing.
    void Cancel();
    bool IsRunning() const noexcept { return m_stage != Stage::Idle; }

    // The window's messages for the run.
    void OnProgress(unsigned perMille);
    void OnWorkerDone();
    void OnFillTimer();
    void OnDisposeTimer();

private:
    // Cancelling: the new boxes are dropped, and the run ends once what the window was asked
    // before the cancel has been handled.
    enum class Stage { Idle, Generating, Showing, Cancelling };

    void StartFilling(std::wstring text1, std::wstring text2);
    CEditFiller& NextFiller();
    void ShowFilled();
    void DropNewBoxes();
    void LetGoOf(HWND box);
    void ShowProgress(unsigned percent);
    void End(RunOutcome outcome);

    Host& m_host;
    const Ids m_ids;
    Windows m_windows;
    CGenerationWorker m_worker;
    Stage m_stage = Stage::Idle;
    bool m_toFile = false;
    bool m_cancelled = false;
    HWND m_new1 = nullptr;  // the hidden boxes being filled while Showing
    HWND m_new2 = nullptr;
    CEditFiller m_fill1;
    CEditFiller m_fill2;
    CEditDisposer m_disposer;
    generation::Shown m_made;  // what goes into the boxes while Showing
    unsigned m_percentShown = ~0u;
    std::chrono::steady_clock::time_point m_fillStart;
};
