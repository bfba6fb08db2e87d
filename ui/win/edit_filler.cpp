#include "edit_filler.h"

#include <algorithm>
#include <utility>

namespace {

// A piece costs the box a fixed part and a part for each character. Pieces are sized from
// both, measured as they go in: the fastest rate seen stands for the cost a character, and
// whatever a piece took beyond that is the fixed part. Pieces never get so small that the
// fixed part is paid for a handful of lines, and grow at most twofold, so one slow moment of
// the machine cannot make the next piece run long.
constexpr std::size_t kFirstPiece = 16 * 1024;
constexpr std::size_t kSmallestPiece = 32 * 1024;
constexpr std::size_t kLargestPiece = 8 * 1024 * 1024;
// Text is taken out faster than it goes in, but the first cut of a box let go of is not yet
// sized from its own pace, and a box of millions of lines takes longer over it.
constexpr std::size_t kFirstCut = 64 * 1024;

// Selecting text on lines an edit box shows costs it a walk through its list of lines for each
// of them (at a million lines, about a second for a screenful). What is cut lies at the end,
// where the box was left by the last cut, or by the user; at the top, it shows none of it.
void ShowFirstLine(HWND edit) { ::SendMessageW(edit, WM_VSCROLL, SB_TOP, 0); }

}  // namespace

HWND CreateHiddenEditLike(HWND like, int id) {
    const HWND parent = ::GetParent(like);
    RECT place{};
    ::GetWindowRect(like, &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    const auto style = static_cast<DWORD>(::GetWindowLongW(like, GWL_STYLE)) & ~WS_VISIBLE;
    const auto exStyle = static_cast<DWORD>(::GetWindowLongW(like, GWL_EXSTYLE));
    const HWND edit = ::CreateWindowExW(
        exStyle, L"EDIT", nullptr, style, place.left, place.top, place.right - place.left,
        place.bottom - place.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(like, GWLP_HINSTANCE)), nullptr);
    if (!edit) return nullptr;
    ::SendMessageW(edit, WM_SETFONT, ::SendMessageW(like, WM_GETFONT, 0, 0), FALSE);
    ::SendMessageW(edit, EM_SETLIMITTEXT, ::SendMessageW(like, EM_GETLIMITTEXT, 0, 0), 0);
    ::SetWindowPos(edit, like, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return edit;
}

void PutInPlaceOf(HWND replacement, HWND old) {
    const HWND parent = ::GetParent(old);
    RECT place{};
    ::GetWindowRect(old, &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    const LONG_PTR id = ::GetWindowLongPtrW(old, GWLP_ID);
    ::SetWindowLongPtrW(old, GWLP_ID, 0);
    ::SetWindowLongPtrW(replacement, GWLP_ID, id);
    // Its font came with it when it was made, empty: a new font now would lay out every line
    // it holds anew, more than a minute for two million.
    // Just after the old box in the z-order, which is the tab order; it goes on showing
    // until the new one is drawn over it.
    ::SetWindowPos(replacement, old, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::ShowWindow(old, SW_HIDE);
}

// An edit box grows its buffer only to the length it needs at each append, so every piece
// copied the whole text so far into a new buffer: the fuller the box, the longer a piece
// took (under Wine about 0.3 s more a piece at a million lines, making the filling quadratic).
// Handed a buffer with room for the whole text, the box never moves it, and every piece
// costs about the same. The box owns the new buffer from then on; the one it gives back is
// ours to free. Without the memory for it, the box grows as it would have.
void GiveEditRoomFor(HWND edit, std::size_t characters) {
    const HLOCAL room = ::LocalAlloc(LMEM_MOVEABLE, (characters + 1) * sizeof(wchar_t));
    if (!room) return;
    auto* text = static_cast<wchar_t*>(::LocalLock(room));
    if (!text) {
        ::LocalFree(room);
        return;
    }
    text[0] = L'\0';
    ::LocalUnlock(room);
    const auto bufferOf = [edit] {
        return reinterpret_cast<HLOCAL>(::SendMessageW(edit, EM_GETHANDLE, 0, 0));
    };
    const HLOCAL old = bufferOf();
    ::SendMessageW(edit, EM_SETHANDLE, reinterpret_cast<WPARAM>(room), 0);
    // A box that did not take it (one of a single line) still uses its own.
    if (bufferOf() != room) {
        ::LocalFree(room);
        return;
    }
    if (old) ::LocalFree(old);
}

void CEditFiller::Start(HWND edit, std::wstring text) {
    Stop();
    m_edit = edit;
    m_text = std::move(text);
    m_touched = false;
    m_emptied = false;
    m_total = m_text.size();
    m_shown = 0;
    m_pieces = 0;
    m_cuts.Reset(kFirstCut);
    m_appends.Reset(kFirstPiece);
}

// Emptying a box lets go of the layout of every line it holds: a million lines take about
// half a second under Wine, so a long text is cut from its end a piece at a time first. The
// box does not redraw meanwhile, and shows itself empty once it is.
void CEditFiller::EmptySome(Duration budget) {
    if (!std::exchange(m_touched, true)) ::SendMessageW(m_edit, WM_SETREDRAW, FALSE, 0);
    ShowFirstLine(m_edit);
    const auto length = static_cast<std::size_t>(::GetWindowTextLengthW(m_edit));
    if (length > m_cuts.Size()) {
        const std::size_t from = length - m_cuts.Size();
        const auto start = std::chrono::steady_clock::now();
        ::SendMessageW(m_edit, EM_SETSEL, from, static_cast<LPARAM>(length));
        ::SendMessageW(m_edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        m_cuts.Took(length - from, std::chrono::steady_clock::now() - start, budget);
        return;
    }
    ::SendMessageW(m_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    ::SendMessageW(m_edit, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_edit, nullptr, TRUE);
    ::UpdateWindow(m_edit);
    ::SendMessageW(m_edit, WM_SETREDRAW, FALSE, 0);
    // Only an empty box may take a new buffer: it keeps its layout of the lines it had.
    if (!m_text.empty()) GiveEditRoomFor(m_edit, m_text.size());
    m_emptied = true;
}

// Pieces end after a line break, so no line and no surrogate pair is ever split.
std::size_t CEditFiller::PieceEnd() const noexcept {
    const std::size_t end = std::min(m_text.size(), m_shown + m_appends.Size());
    if (end == m_text.size()) return end;
    const std::size_t lineEnd = m_text.rfind(L'\n', end - 1);
    if (lineEnd != std::wstring::npos && lineEnd >= m_shown) return lineEnd + 1;
    const std::size_t nextLineEnd = m_text.find(L'\n', end);
    return nextLineEnd == std::wstring::npos ? m_text.size() : nextLineEnd + 1;
}

bool CEditFiller::Step(Duration budget) {
    if (!m_edit) return true;
    if (!m_emptied)
        EmptySome(budget);
    else if (m_shown < m_text.size())
        AppendPiece(budget);
    if (!m_emptied || m_shown < m_text.size()) return false;
    Stop();
    return true;
}

void CEditFiller::AppendPiece(Duration budget) {
    const std::size_t end = PieceEnd();
    // The text is cut in place for EM_REPLACESEL, which wants a terminated string.
    const wchar_t cut = m_text[end];
    m_text[end] = L'\0';
    const auto start = std::chrono::steady_clock::now();
    // At the end of what is in so far, wherever a click in the box may have put the caret.
    ::SendMessageW(m_edit, EM_SETSEL, m_shown, static_cast<LPARAM>(m_shown));
    ::SendMessageW(m_edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(m_text.data() + m_shown));
    const auto took = std::chrono::steady_clock::now() - start;
    m_text[end] = cut;

    m_appends.Took(end - m_shown, took, budget);
    m_shown = end;
    ++m_pieces;
}

void CEditFiller::CPieceSizer::Reset(std::size_t first) noexcept {
    m_size = first;
    m_secondsPerCharacter = 0;
}

void CEditFiller::CPieceSizer::Took(std::size_t length, Duration took, Duration budget) noexcept {
    const double seconds = std::chrono::duration<double>(took).count();
    const double perCharacter = seconds / static_cast<double>(std::max<std::size_t>(length, 1));
    if (m_secondsPerCharacter == 0 || perCharacter < m_secondsPerCharacter)
        m_secondsPerCharacter = perCharacter;
    if (m_secondsPerCharacter <= 0) {
        m_size = std::min(2 * length, kLargestPiece);
        return;
    }
    const double fixed = std::max(0.0, seconds - m_secondsPerCharacter * static_cast<double>(length));
    const double room = std::chrono::duration<double>(budget).count() - fixed;
    const double fits = room > 0 ? room / m_secondsPerCharacter : 0;
    const auto next = static_cast<std::size_t>(std::min(fits, static_cast<double>(kLargestPiece)));
    m_size = std::clamp(next, kSmallestPiece, std::max(kSmallestPiece, 2 * length));
}

void CEditFiller::Stop() noexcept {
    if (!m_edit) return;
    const HWND edit = m_edit;
    m_edit = nullptr;
    m_text = {};
    m_emptied = false;
    // A box not yet touched still shows its old text as it was.
    if (!std::exchange(m_touched, false)) return;
    ::SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    ::SendMessageW(edit, EM_SETSEL, 0, 0);
    ::SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    ::InvalidateRect(edit, nullptr, TRUE);
}

void CEditFiller::Abandon() noexcept {
    m_edit = nullptr;
    m_text = {};
    m_touched = false;
    m_emptied = false;
}

void CEditDisposer::Add(HWND edit) {
    if (edit) m_waiting.push_back(edit);
}

bool CEditDisposer::Step(Duration budget) {
    if (m_waiting.empty()) return true;
    const HWND edit = m_waiting.front();
    if (!m_emptying.IsFilling()) m_emptying.Start(edit, {});
    if (!::IsWindow(edit) || m_emptying.Step(budget)) {
        m_emptying.Stop();
        if (::IsWindow(edit)) ::DestroyWindow(edit);
        m_waiting.erase(m_waiting.begin());
    }
    return m_waiting.empty();
}
