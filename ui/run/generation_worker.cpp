#include "run/generation_worker.h"

#include <utility>

#include "keyword_combiner.h"
#include "pattern_combiner.h"
#include "run/result_files.h"
#include "saturating.h"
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

void CGenerationWorker::Start(HWND notify, GenerationRequest request) {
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

std::uint64_t CGenerationWorker::CombineInBothOrders(HWND notify, const GenerationRequest& request,
                                                     generation::Made& made) {
    CKeywordCombiner combiner;
    combiner.SetOptions({.style = request.combination.style});
    combiner.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
        ReportProgress(notify, done, total);
    });
    return combiner.Generate(request.list1, request.list2, request.list3, &made.results1,
                             &made.results2, request.forms, 0, nullptr);
}

// Results 1 first, then the patterns' lines; the progress shown runs once over both.
std::uint64_t CGenerationWorker::CombineByPatterns(HWND notify, const GenerationRequest& request,
                                                   generation::Made& made) {
    PatternRequest patterns{{request.list1, request.list2, request.list3},
                            request.combination.patterns,
                            request.forms,
                            request.combination.style};
    CPatternCombiner patternCombiner;
    const std::uint64_t patternLines = patternCombiner.Estimate(patterns).lines;

    // Lists 1 and 2 in both orders are the fixed combination's pairs: with no list 3 and no
    // Results 1 wanted, they are written once, into the box Results 2 would take.
    CKeywordCombiner pairs;
    pairs.SetOptions({.style = request.combination.style, .results1 = false});
    std::uint64_t pairsTotal = 0;
    pairs.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
        pairsTotal = total;
        ReportProgress(notify, done, SatAdd(total, patternLines));
    });
    pairs.Generate(request.list1, request.list2, {}, nullptr, &made.results1, request.forms, 0,
                   nullptr);
    if (m_cancel) throw GenerationCancelled{};

    patternCombiner.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
        ReportProgress(notify, SatAdd(pairsTotal, done), SatAdd(pairsTotal, total));
    });
    PatternResults results = patternCombiner.Generate(std::move(patterns));
    made.results2 = std::move(results.lines);
    return results.count;
}

GenerationResult CGenerationWorker::Generate(HWND notify, const GenerationRequest& request) {
    generation::Made made;
    made.count = request.combination.BothOrders() ? CombineInBothOrders(notify, request, made)
                                                  : CombineByPatterns(notify, request, made);
    if (m_cancel) throw GenerationCancelled{};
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

void CGenerationWorker::Run(HWND notify, GenerationRequest request) noexcept {
    GenerationResult result = generation::Cancelled{};
    try {
        result = Generate(notify, request);
    } catch (const GenerationCancelled&) {
        result = generation::Cancelled{};
    } catch (...) {
        result = generation::Failed{std::current_exception()};
    }
    m_result = std::move(result);
    ::PostMessageW(notify, m_doneMessage, 0, 0);
}
