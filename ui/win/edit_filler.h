#pragma once
// Puts a long text into an edit box a piece at a time, so the window can answer its messages
// between pieces. An edit box lays out every line it receives, and under Wine a single
// WM_SETTEXT of a million lines keeps the thread busy for most of a minute; appended piece
// by piece, each piece takes about the time budget given to Step.
//
//   CEditFiller filler;
//   filler.Start(box, std::move(text));
//   while (!filler.Step(std::chrono::milliseconds(250))) { /* handle messages */ }
//
// The first steps empty the box (a long text is cut from its end a piece at a time) and give
// it room for the whole text; the box does not redraw from then until the last piece is in
// (or Stop), then shows the text from its first line, as after WM_SETTEXT.

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// A hidden edit box made like `like`: its class, styles, place, size and font, with the given
// id, among the same parent's children just after it. nullptr when it cannot be made.
HWND CreateHiddenEditLike(HWND like, int id);

// Shows replacement, made by CreateHiddenEditLike(old), where old is: the same place, size
// and id, the same turn in the tab order; old is hidden and loses its id. Instant at any
// length: neither box lays out anything anew.
void PutInPlaceOf(HWND replacement, HWND old);

// Gives an empty multi-line edit box a buffer with room for this many characters, so text
// appended to it up to that length is never moved to a larger one.
void GiveEditRoomFor(HWND edit, std::size_t characters);

class CEditFiller {
public:
    using Duration = std::chrono::steady_clock::duration;

    CEditFiller() = default;
    CEditFiller(const CEditFiller&) = delete;
    CEditFiller& operator=(const CEditFiller&) = delete;
    ~CEditFiller() { Stop(); }

    void Start(HWND edit, std::wstring text);
    // Empties the box, then appends the text, a piece a call; true once the whole text is in.
    bool Step(Duration budget);
    // Leaves the box with what it has so far and lets it redraw.
    void Stop() noexcept;
    // Lets go of the box as it is, not redrawn: for one that is to be destroyed, which would
    // otherwise be scrolled back to its first line for nothing.
    void Abandon() noexcept;

    bool IsFilling() const noexcept { return m_edit != nullptr; }
    // Whether the box has been emptied for the new text (by the first steps).
    bool HasEmptiedBox() const noexcept { return m_emptied; }
    std::size_t Shown() const noexcept { return m_shown; }
    std::size_t Total() const noexcept { return m_total; }
    // How many pieces went in so far.
    std::size_t Pieces() const noexcept { return m_pieces; }

private:
    // Sizes pieces to take about the time budget, from how long the earlier ones took.
    class CPieceSizer {
    public:
        void Reset(std::size_t first) noexcept;
        void Took(std::size_t length, Duration took, Duration budget) noexcept;
        std::size_t Size() const noexcept { return m_size; }

    private:
        std::size_t m_size = 0;
        double m_secondsPerCharacter = 0;
    };

    void EmptySome(Duration budget);
    void AppendPiece(Duration budget);
    std::size_t PieceEnd() const noexcept;

    HWND m_edit = nullptr;
    std::wstring m_text;
    bool m_touched = false;  // redrawing turned off
    bool m_emptied = false;
    std::size_t m_total = 0;
    std::size_t m_shown = 0;
    std::size_t m_pieces = 0;
    CPieceSizer m_cuts;
    CPieceSizer m_appends;
};

// Lets go of edit boxes no longer shown: each is emptied from its end a piece at a time, as
// the filler empties one, and destroyed once empty. Destroyed at once, a box of a million
// lines would keep the thread for a second; a piece a step, the window answers between.
//
//   disposer.Add(oldBox);
//   while (!disposer.Step(std::chrono::milliseconds(250))) { /* handle messages */ }
class CEditDisposer {
public:
    using Duration = CEditFiller::Duration;

    CEditDisposer() = default;
    CEditDisposer(const CEditDisposer&) = delete;
    CEditDisposer& operator=(const CEditDisposer&) = delete;

    void Add(HWND edit);
    // Cuts a piece of the first box waiting, or destroys it once empty; true when no box is
    // left.
    bool Step(Duration budget);
    bool IsIdle() const noexcept { return m_waiting.empty(); }

private:
    std::vector<HWND> m_waiting;
    CEditFiller m_emptying;
};
