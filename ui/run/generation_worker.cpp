#include "run/generation_worker.h"

#include <utility>

#include "keyword_combiner.h"
#include "run/result_files.h"
#include "win/unicode.h"

namespace {

// Thrown from the engine's progress report to leave a cancelled generation; it unwinds
// through the engine like any other exception and never leaves the worker.
struct GenerationCancelled {};

}  // namespace

CGenerationWorker::~CGenerationWorker() {
    Cancel();
    if (m_thread.joinable()) m_thread.join();
}

void CGenerationWorker::Start(HWND notify, GenerationRequest request) {
    m_cancel = false;
    m_progressPending = false;
    m_lastPerMille = 0;
    m_result = {};
    m_thread = std::thread(&CGenerationWorker::Run, this, notify, std::move(request));
}

GenerationResult CGenerationWorker::TakeResult() {
    if (m_thread.joinable()) m_thread.join();
    return std::exchange(m_result, {});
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

void CGenerationWorker::Run(HWND notify, GenerationRequest request) noexcept {
    GenerationResult result;
    try {
        CKeywordCombiner combiner;
        combiner.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
            ReportProgress(notify, done, total);
        });
        result.count = combiner.Generate(request.list1, request.list2, request.list3,
                                         &result.results1, &result.results2, request.forms,
                                         0, nullptr);
        if (m_cancel) throw GenerationCancelled{};
        if (!request.saveTo.empty()) {
            result.saveError = SaveResultFiles(request.saveTo, result.results1, result.results2);
            result.results1 = {};
            result.results2 = {};
        } else {
            // Converted here rather than on the window's thread, which has the boxes to fill.
            result.shown1 = Widen(result.results1);
            if (m_cancel) throw GenerationCancelled{};
            result.shown2 = Widen(result.results2);
        }
    } catch (const GenerationCancelled&) {
        result = {};
        result.cancelled = true;
    } catch (...) {
        result = {};
        result.error = std::current_exception();
    }
    m_result = std::move(result);
    ::PostMessageW(notify, m_doneMessage, 0, 0);
}
