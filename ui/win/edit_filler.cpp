#include "edit_filler.h"

#include <algorithm>

namespace {

// A piece costs the box a fixed part, which grows with the lines it already holds (under
// Wine about 0.1 s at a million lines), and a part for each character. Pieces are sized from
// both, measured as they go in: the fastest rate seen stands for the cost a character, and
// whatever a piece took beyond that is the fixed part. Pieces never get so small that the
// fixed part is paid for a handful of lines, and grow at most twofold, so one slow moment of
// the machine cannot make the next piece run long.
constexpr std::size_t kFirstPiece = 16 * 1024;
constexpr std::size_t kSmallestPiece = 32 * 1024;
constexpr std::size_t kLargestPiece = 8 * 1024 * 1024;

}  // namespace

void CEditFiller::Start(HWND edit, std::wstring text) {
    Stop();
    m_edit = edit;
    m_text = std::move(text);
    m_total = m_text.size();
    m_shown = 0;
    m_pieces = 0;
    m_piece = kFirstPiece;
    m_secondsPerCharacter = 0;
    // Emptied on screen first: while it does not redraw, the box would go on showing the
    // text it had.
    ::SendMessageW(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    ::UpdateWindow(m_edit);
    ::SendMessageW(m_edit, WM_SETREDRAW, FALSE, 0);
}

// Pieces end after a line break, so no line and no surrogate pair is ever split.
std::size_t CEditFiller::PieceEnd() const noexcept {
    const std::size_t end = std::min(m_text.size(), m_shown + m_piece);
    if (end == m_text.size()) return end;
    const std::size_t lineEnd = m_text.rfind(L'\n', end - 1);
    if (lineEnd != std::wstring::npos && lineEnd >= m_shown) return lineEnd + 1;
    const std::size_t nextLineEnd = m_text.find(L'\n', end);
    return nextLineEnd == std::wstring::npos ? m_text.size() : nextLineEnd + 1;
}

bool CEditFiller::Step(Duration budget) {
    if (!m_edit) return true;
    if (m_shown < m_text.size()) {
        const std::size_t end = PieceEnd();
        // The text is cut in place for EM_REPLACESEL, which wants a terminated string.
        const wchar_t cut = m_text[end];
        m_text[end] = L'\0';
        const auto start = std::chrono::steady_clock::now();
        ::SendMessageW(m_edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        ::SendMessageW(m_edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(m_text.data() + m_shown));
        const auto took = std::chrono::steady_clock::now() - start;
        m_text[end] = cut;

        const std::size_t length = end - m_shown;
        m_shown = end;
        ++m_pieces;
        m_piece = NextPiece(length, took, budget);
    }
    if (m_shown < m_text.size()) return false;
    Stop();
    return true;
}

std::size_t CEditFiller::NextPiece(std::size_t length, Duration took, Duration budget) {
    const double seconds = std::chrono::duration<double>(took).count();
    const double perCharacter = seconds / static_cast<double>(length);
    if (m_secondsPerCharacter == 0 || perCharacter < m_secondsPerCharacter)
        m_secondsPerCharacter = perCharacter;
    if (m_secondsPerCharacter <= 0) return std::min(2 * length, kLargestPiece);
    const double fixed = std::max(0.0, seconds - m_secondsPerCharacter * static_cast<double>(length));
    const double room = std::chrono::duration<double>(budget).count() - fixed;
    const double fits = room > 0 ? room / m_secondsPerCharacter : 0;
    const auto next = static_cast<std::size_t>(std::min(fits, static_cast<double>(kLargestPiece)));
    return std::clamp(next, kSmallestPiece, std::max(kSmallestPiece, 2 * length));
}

void CEditFiller::Stop() noexcept {
    if (!m_edit) return;
    const HWND edit = m_edit;
    m_edit = nullptr;
    m_text = {};
    ::SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    ::SendMessageW(edit, EM_SETSEL, 0, 0);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    ::InvalidateRect(edit, nullptr, TRUE);
}
