#include "run/generation_worker.h"

#include <utility>

#include "run/result_files.h"
#include "os/unicode.h"

namespace {

// Thrown from the engine's progress report to leave a cancelled generation; it unwinds
// through the engine like any other exception and never leaves the worker.
struct GenerationCancelled {};

}  // namespace

CGenerationWorker::~CGenerationWorker() {
    Cancel();
    if (m_thread.joinable()) m_thread.join();
}

void CGenerationWorker::Start(HWND notify, RunRequest request) {
    m_cancel = false;
    m_progressPending = false;
    m_lastPerMille = 0;
    m_result = generation::Cancelled{};
    m_thread = std::thread(&CGenerationWorker::Run, this, notify, std::move(request));
}

GenerationResult CGenerationWorker::TakeResult() {
    if (m_thread.joinable()) m_thread.join();
    return std::exchange(m_result, generation::Cancelled{});
}

void CGenerationWorker::ReportProgress(HWND notify, std::uint64_t done, std::uint64_t total) {
    if (m_cancel) throw GenerationCancelled{};
    if (total == 0) return;
    const auto perMille = static_cast<unsigned>(done >= total ? 1000 : done * 1000 / total);
    if (perMille == m_lastPerMille || m_progressPending) return;
    m_lastPerMille = perMille;
    m_progressPending = true;
    ::PostMessageW(notify, m_progressMessage, perMille, 0);
}

GenerationResult CGenerationWorker::Generate(HWND notify, RunRequest request) {
    CGenerator generator;
    generator.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
        ReportProgress(notify, done, total);
    });
    GenerationResults results = generator.Generate(std::move(request.generation));
    if (m_cancel) throw GenerationCancelled{};
    generation::Made made;
    made.results1 = std::move(results.results1);
    made.results2 = std::move(results.results2);
    made.count = results.count;
    if (!request.saveTo.empty()) {
        std::string why = SaveResultFiles(request.saveTo, made.results1, made.results2);
        if (!why.empty()) return generation::SaveFailed{std::move(why)};
        return generation::Saved{made.count};
    }
    // Converted here rather than on the window's thread, which has the boxes to fill.
    made.shown1 = Widen(made.results1);
    if (m_cancel) throw GenerationCancelled{};
    made.shown2 = Widen(made.results2);
    return made;
}

void CGenerationWorker::Run(HWND notify, RunRequest request) noexcept {
    GenerationResult result = generation::Cancelled{};
    try {
        result = Generate(notify, std::move(request));
    } catch (const GenerationCancelled&) {
        result = generation::Cancelled{};
    } catch (...) {
        result = generation::Failed{std::current_exception()};
    }
    m_result = std::move(result);
    ::PostMessageW(notify, m_doneMessage, 0, 0);
}
