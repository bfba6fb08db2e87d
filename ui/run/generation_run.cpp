#include "run/generation_run.h"

#include <iterator>
#include <new>
#include <utility>

#include "os/unicode.h"
#include "run/showing_time.h"

namespace {

// The timers' messages come only when no input or painting waits, so the window stays
// answering however fast the pieces follow.
constexpr UINT kFillTimerMilliseconds = 1;
constexpr UINT kDisposeTimerMilliseconds = 1;

// Each piece is sized to take about this long, inside the half second after which a window
// counts as hanging; see the window section of bench/README.md.
constexpr auto kPieceBudget = std::chrono::milliseconds(250);

// The engine's share of the progress shown; the boxes take the rest, and far longer.
constexpr unsigned kEnginePercent = 10;

}  // namespace

void CGenerationRun::Start(Windows windows, RunRequest request) {
    const bool toFile = !request.saveTo.empty();
    // Started first: a thread that cannot start throws before anything changes. Its
    // messages wait in the queue until the window's handler returns.
    m_worker.Start(windows.window, std::move(request));
    m_windows = windows;
    m_toFile = toFile;
    m_cancelled = false;
    m_stage = Stage::Generating;
    m_percentShown = ~0u;
    ShowProgress(0);
}

void CGenerationRun::Cancel() {
    if (m_cancelled || m_stage == Stage::Idle) return;
    m_cancelled = true;
    switch (m_stage) {
        case Stage::Generating:
            // The done message follows as soon as the engine next reports progress, or the
            // results file is written.
            m_worker.Cancel();
            m_host.ShowCancelling();
            return;
        case Stage::Showing:
            // The earlier results never left the boxes. A second Escape already on its way
            // belongs to this run, and must not end the program: the run ends behind it.
            DropNewBoxes();
            m_stage = Stage::Cancelling;
            m_host.ShowCancelling();
            ::PostMessageW(m_windows.window, m_ids.doneMessage, 0, 0);
            return;
        case Stage::Cancelling:
        case Stage::Idle:
            return;
    }
}

void CGenerationRun::OnProgress(unsigned perMille) {
    m_worker.ProgressSeen();
    if (m_stage != Stage::Generating || m_cancelled) return;
    const unsigned share = m_toFile ? 100 : kEnginePercent;
    ShowProgress(perMille * share / 1000);
}

void CGenerationRun::OnWorkerDone() {
    if (m_stage == Stage::Cancelling) return End(generation::Cancelled{});
    if (m_stage != Stage::Generating) return;
    GenerationResult result = m_worker.TakeResult();
    if (m_cancelled) result = generation::Cancelled{};
    if (auto* made = std::get_if<generation::Made>(&result)) {
        m_made = {std::move(made->results1), std::move(made->results2), made->count};
        m_new1 = CreateHiddenEditLike(m_windows.results1, 0);
        m_new2 = CreateHiddenEditLike(m_windows.results2, 0);
        if (!m_new1 || !m_new2) {
            // Windows gives no more windows when it has no memory left for them.
            DropNewBoxes();
            return End(generation::Failed{std::make_exception_ptr(std::bad_alloc())});
        }
        m_stage = Stage::Showing;
        StartFilling(std::move(made->shown1), std::move(made->shown2));
        return;
    }
    if (auto* saved = std::get_if<generation::Saved>(&result)) return End(*saved);
    if (auto* notSaved = std::get_if<generation::SaveFailed>(&result))
        return End(std::move(*notSaved));
    if (auto* failed = std::get_if<generation::Failed>(&result)) return End(std::move(*failed));
    End(generation::Cancelled{});
}

void CGenerationRun::StartFilling(std::wstring text1, std::wstring text2) {
    m_fillStart = std::chrono::steady_clock::now();
    m_fill1.Start(m_new1, std::move(text1));
    m_fill2.Start(m_new2, std::move(text2));
    ::SetTimer(m_windows.window, m_ids.fillTimer, kFillTimerMilliseconds, nullptr);
}

void CGenerationRun::OnFillTimer() {
    if (m_stage != Stage::Showing) {
        ::KillTimer(m_windows.window, m_ids.fillTimer);
        return;
    }
    NextFiller().Step(kPieceBudget);
    if (m_fill1.IsFilling() || m_fill2.IsFilling()) {
        const double total = static_cast<double>(m_fill1.Total() + m_fill2.Total());
        const double shown = static_cast<double>(m_fill1.Shown() + m_fill2.Shown());
        ShowProgress(kEnginePercent + static_cast<unsigned>((100 - kEnginePercent) * shown / total));
        return;
    }
    ShowProgress(100);
    RecordShowing(m_fill1.Total() + m_fill2.Total(), std::chrono::steady_clock::now() - m_fillStart);
    ShowFilled();
    End(std::exchange(m_made, {}));
}

// The two boxes take their places together, so the window never shows new results beside
// earlier ones.
void CGenerationRun::ShowFilled() {
    const HWND replacements[] = {std::exchange(m_new1, nullptr), std::exchange(m_new2, nullptr)};
    const HWND olds[] = {m_windows.results1, m_windows.results2};
    for (std::size_t i = 0; i < std::size(olds); ++i) {
        PutInPlaceOf(replacements[i], olds[i]);
        m_host.ResultBoxReplaced(olds[i], replacements[i]);
        LetGoOf(olds[i]);
    }
}

CEditFiller& CGenerationRun::NextFiller() { return m_fill1.IsFilling() ? m_fill1 : m_fill2; }

void CGenerationRun::DropNewBoxes() {
    m_fill1.Abandon();
    m_fill2.Abandon();
    LetGoOf(std::exchange(m_new1, nullptr));
    LetGoOf(std::exchange(m_new2, nullptr));
}

void CGenerationRun::LetGoOf(HWND box) {
    if (!box) return;
    m_disposer.Add(box);
    ::SetTimer(m_windows.window, m_ids.disposeTimer, kDisposeTimerMilliseconds, nullptr);
}

void CGenerationRun::OnDisposeTimer() {
    if (m_disposer.Step(kPieceBudget)) ::KillTimer(m_windows.window, m_ids.disposeTimer);
}

void CGenerationRun::ShowProgress(unsigned percent) {
    if (percent == m_percentShown) return;
    m_percentShown = percent;
    m_host.ShowRunProgress(percent);
}

void CGenerationRun::End(RunOutcome outcome) {
    ::KillTimer(m_windows.window, m_ids.fillTimer);
    m_fill1.Stop();
    m_fill2.Stop();
    m_made = {};
    m_stage = Stage::Idle;
    m_cancelled = false;
    m_percentShown = ~0u;
    m_host.RunEnded(std::move(outcome));
}
