#pragma once
// A single status line on standard error that shows how far a long run has come. It appears
// only when standard error is a terminal and the run has taken a second, so quick runs and
// scripts see nothing, and it is wiped before anything else is written there.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

class CProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // The second of grace counts from construction.
    explicit CProgressLine(bool enabled, Clock::duration delay = std::chrono::seconds(1));
    CProgressLine(const CProgressLine&) = delete;
    CProgressLine& operator=(const CProgressLine&) = delete;
    ~CProgressLine() { Clear(); }

    // "37% (1480000 of 4000000 lines)"; drawn at most ten times a second.
    void Generated(std::uint64_t done, std::uint64_t total);
    // Names the step now under way, such as writing a file.
    void Step(const std::string& what);
    // Wipes the line, if one is shown.
    void Clear();

private:
    bool Due(bool force);
    void Draw(const std::string& text);

    bool m_enabled;
    Clock::time_point m_start;
    Clock::duration m_delay;
    Clock::time_point m_lastDraw{};
    std::size_t m_shownWidth = 0;
};
