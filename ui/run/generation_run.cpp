#include "run/generation_run.h"

#include <chrono>
#include <utility>

#include "os/unicode.h"

namespace {

// The timer's message comes only when no input or painting waits, so the window stays
// answering however fast the pieces follow.
constexpr UINT kFillTimerMilliseconds = 1;

// Each piece is sized to take about this long, inside the half second after which a window
// counts as hanging; see the window section of bench/README.md.
constexpr auto kPieceBudget = std::chrono::milliseconds(250);

// The engine's share of the progress shown; the boxes take the rest, and far longer.
constexpr unsigned kEnginePercent = 10;

}  // namespace

void CGenerationRun::Start(Windows windows, GenerationRequest request) {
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

void CGenerationRun::Cancel(std::string_view shownBefore1, std::string_view shownBefore2) {
    if (m_cancelled || m_stage == Stage::Idle) return;
    m_cancelled = true;
    switch (m_stage) {
        case Stage::Generating:
            // The done message follows as soon as the engine next reports progress.
            m_worker.Cancel();
            return;
        case Stage::Showing:
            m_made = {};
            m_stage = Stage::Restoring;
            StartFilling(Widen(shownBefore1), Widen(shownBefore2));
            return;
        case Stage::Restoring:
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
    if (m_stage != Stage::Generating) return;
    GenerationResult result = m_worker.TakeResult();
    if (m_cancelled) result = generation::Cancelled{};
    if (auto* made = std::get_if<generation::Made>(&result)) {
        m_made = {std::move(made->results1), std::move(made->results2), made->count};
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
    m_fill1.Start(m_windows.results1, std::move(text1));
    m_fill2.Start(m_windows.results2, std::move(text2));
    ::SetTimer(m_windows.window, FillTimer, kFillTimerMilliseconds, nullptr);
}

void CGenerationRun::OnFillTimer() {
    if (m_stage != Stage::Showing && m_stage != Stage::Restoring) {
        ::KillTimer(m_windows.window, FillTimer);
        return;
    }
    NextFiller().Step(kPieceBudget);
    if (m_fill1.IsFilling() || m_fill2.IsFilling()) {
        if (m_stage == Stage::Showing) {
            const double total = static_cast<double>(m_fill1.Total() + m_fill2.Total());
            const double shown = static_cast<double>(m_fill1.Shown() + m_fill2.Shown());
            ShowProgress(kEnginePercent +
                         static_cast<unsigned>((100 - kEnginePercent) * shown / total));
        }
        return;
    }
    if (m_stage == Stage::Restoring) {
        End(generation::Cancelled{});
        return;
    }
    ShowProgress(100);
    End(std::exchange(m_made, {}));
}

// Both boxes are emptied first, so neither goes on showing earlier results beside new ones;
// then they are filled in turn.
CEditFiller& CGenerationRun::NextFiller() {
    const bool firstReady = !m_fill1.IsFilling() || m_fill1.HasEmptiedBox();
    if (firstReady && m_fill2.IsFilling() && !m_fill2.HasEmptiedBox()) return m_fill2;
    return m_fill1.IsFilling() ? m_fill1 : m_fill2;
}

void CGenerationRun::ShowProgress(unsigned percent) {
    if (percent == m_percentShown) return;
    m_percentShown = percent;
    m_host.ShowRunProgress(percent);
}

void CGenerationRun::End(RunOutcome outcome) {
    ::KillTimer(m_windows.window, FillTimer);
    m_fill1.Stop();
    m_fill2.Stop();
    m_made = {};
    m_stage = Stage::Idle;
    m_cancelled = false;
    m_percentShown = ~0u;
    m_host.RunEnded(std::move(outcome));
}
