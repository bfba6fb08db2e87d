#pragma once
// Puts a long text into an edit box a piece at a time, so the window can answer its messages
// between pieces. An edit box lays out every line it receives, and under Wine a single
// WM_SETTEXT of a million lines keeps the thread busy for half a minute; appended piece by
// piece, each piece takes about the time budget given to Step.
//
//   CEditFiller filler;
//   filler.Start(box, std::move(text));               // the box is emptied at once
//   while (!filler.Step(std::chrono::milliseconds(150))) { /* handle messages */ }
//
// The box does not redraw until the last piece is in (or Stop), then shows the text from its
// first line, as after WM_SETTEXT.

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <string>

class CEditFiller {
public:
    using Duration = std::chrono::steady_clock::duration;

    CEditFiller() = default;
    CEditFiller(const CEditFiller&) = delete;
    CEditFiller& operator=(const CEditFiller&) = delete;
    ~CEditFiller() { Stop(); }

    void Start(HWND edit, std::wstring text);
    // Appends the next piece; true once the whole text is in (at once for an empty text).
    bool Step(Duration budget);
    // Leaves the box with what it has so far and lets it redraw.
    void Stop() noexcept;

    bool IsFilling() const noexcept { return m_edit != nullptr; }
    std::size_t Shown() const noexcept { return m_shown; }
    std::size_t Total() const noexcept { return m_total; }
    // The size of the next piece in characters, and how many pieces went in so far.
    std::size_t PieceSize() const noexcept { return m_piece; }
    std::size_t Pieces() const noexcept { return m_pieces; }

private:
    std::size_t PieceEnd() const noexcept;
    std::size_t NextPiece(std::size_t length, Duration took, Duration budget);

    HWND m_edit = nullptr;
    std::wstring m_text;
    std::size_t m_total = 0;
    std::size_t m_shown = 0;
    std::size_t m_piece = 0;
    std::size_t m_pieces = 0;
    double m_secondsPerCharacter = 0;
};
