/*
 * Redraws one status line in place on standard error. Generated and Step ask Due whether a draw is
 * allowed now, and Draw remembers the text's length so that the next draw or Clear can blank it.
 */
#include "progress_line.h"

#include "platform.h"

CProgressLine::CProgressLine(bool enabled, Clock::duration delay)
    : m_enabled(enabled), m_start(Clock::now()), m_delay(delay) {}

bool CProgressLine::Due(bool force) {
    if (!m_enabled) return false;
    const Clock::time_point now = Clock::now();
    if (now - m_start < m_delay) return false;
    if (!force && now - m_lastDraw < std::chrono::milliseconds(100)) return false;
    m_lastDraw = now;
    return true;
}

void CProgressLine::Generated(std::uint64_t done, std::uint64_t total) {
    // The last count is forced past the 100 ms limit, though not past the starting delay.
    if (!Due(done == total)) return;
    // Multiplying first keeps precision (1480000 * 100 / 4000000 = 37); a total above UINT64_MAX /
    // 100 is divided first, since the product could overflow.
    const std::uint64_t percent = total == 0                    ? 100
                                  : total > UINT64_MAX / 100 ? done / (total / 100)
                                                             : done * 100 / total;
    Draw("generating " + std::to_string(percent) + "% (" +
         std::to_string(done) + " of " + std::to_string(total) + " lines)");
}

void CProgressLine::Step(const std::string& what) {
    if (Due(true)) Draw(what);
}

void CProgressLine::Draw(const std::string& text) {
    // A CR returns to the start of the line on every terminal and console; spaces wipe what
    // a longer earlier text left, so no escape sequences are needed.
    std::string line = "\r" + text;
    if (text.size() < m_shownWidth) line.append(m_shownWidth - text.size(), ' ');
    m_shownWidth = text.size();
    WriteToStderr(line);
}

void CProgressLine::Clear() {
    if (m_shownWidth == 0) return;
    // A width of 5 gives CR, five spaces, CR, which leaves the cursor at the line's start.
    std::string wipe(m_shownWidth + 2, ' ');
    wipe.front() = wipe.back() = '\r';
    WriteToStderr(wipe);
    m_shownWidth = 0;
}
