#pragma once
// Runs one generation at a time on a thread of its own, so the window keeps answering while
// the engine works. The worker tells the window about itself only by posted messages:
//
//   progressMessage  wParam = per mille of the combinations written (0..1000)
//   doneMessage      the result is ready for TakeResult
//
// Cancel asks the engine to stop at its next progress report; the done message still comes,
// with generation::Cancelled.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "generation.h"

// A generation as the window runs it: Results 1 is always made, and Results 2 is what the
// combination choice makes of lists 1 to 3.
struct RunRequest {
    GenerationRequest generation;
    // Set: the results go to this file (Results 2) and its pairs file (Results 1) instead of
    // being returned.
    std::string saveTo;
};

// What a generation came to: exactly one of these.
namespace generation {

// The results, ready for the boxes (UTF-8 for the window's members, UTF-16 for the boxes).
struct Made {
    std::string results1, results2;
    std::wstring shown1, shown2;
    std::uint64_t count = 0;
};
// The results went to the request's files.
struct Saved {
    std::uint64_t count = 0;
};
// The files could not be written; the message names the file and why.
struct SaveFailed {
    std::string message;
};
struct Cancelled {};
// What the engine threw (out of memory...), to be raised again on the window's thread.
struct Failed {
    std::exception_ptr error;
};

}  // namespace generation

using GenerationResult = std::variant<generation::Made, generation::Saved,
                                      generation::SaveFailed, generation::Cancelled,
                                      generation::Failed>;

class CGenerationWorker {
public:
    CGenerationWorker(UINT progressMessage, UINT doneMessage) noexcept
        : m_progressMessage(progressMessage), m_doneMessage(doneMessage) {}
    CGenerationWorker(const CGenerationWorker&) = delete;
    CGenerationWorker& operator=(const CGenerationWorker&) = delete;
    // Cancels a running generation and waits for its thread.
    ~CGenerationWorker();

    // Starts the generation; the messages go to notify. Only while !IsRunning().
    void Start(HWND notify, RunRequest request);
    void Cancel() noexcept { m_cancel = true; }
    bool IsRunning() const noexcept { return m_thread.joinable(); }
    // After the done message: joins the thread and hands over what it made.
    GenerationResult TakeResult();

    // The progress message is posted again only after the window has seen the last one, so
    // a fast engine cannot flood the message queue.
    void ProgressSeen() noexcept { m_progressPending = false; }

private:
    void Run(HWND notify, RunRequest request) noexcept;
    GenerationResult Generate(HWND notify, RunRequest request);
    void ReportProgress(HWND notify, std::uint64_t done, std::uint64_t total);

    const UINT m_progressMessage;
    const UINT m_doneMessage;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_progressPending{false};
    unsigned m_lastPerMille = 0;
    GenerationResult m_result;
    std::thread m_thread;
};
