#include "edit_filler.h"

#include <algorithm>

namespace {

// The first piece is small enough for the slowest box seen; later pieces follow the speed
// measured on the ones before, at most doubling, so a pause of the machine cannot make one
// piece run long.
constexpr std::size_t kFirstPiece = 16 * 1024;
constexpr std::size_t kSmallestPiece = 2 * 1024;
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
    ::SendMessageW(m_edit, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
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
        const double ratio = took.count() > 0 ? static_cast<double>(budget.count()) /
                                                    static_cast<double>(took.count())
                                              : 2.0;
        const auto next = static_cast<std::size_t>(static_cast<double>(length) * std::min(ratio, 2.0));
        m_piece = std::clamp(next, kSmallestPiece, kLargestPiece);
    }
    if (m_shown < m_text.size()) return false;
    Stop();
    return true;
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
