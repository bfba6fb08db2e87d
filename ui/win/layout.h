#pragma once
// Moves a dialog's controls when the dialog is resized. Each control's four edges follow a
// share of the extra width or height: 0 stays put, 1 moves as far as the dialog's right or
// bottom edge, 0.5 half as far. A control that keeps its size at the right edge is
// {1, 0, 1, 0}; one that takes all the extra space is {0, 0, 1, 1}; three side by side
// share it as {0, 0, 1/3, 0}, {1/3, 0, 2/3, 0}, {2/3, 0, 1, 0}.
//
// Controls are named by id, or, for the many without one (group boxes, labels), by their
// place among the controls without an id, in template order.

#include <windows.h>

#include <span>
#include <vector>

struct LayoutAnchor {
    int id;          // the control's id, or kUnnamed
    int unnamed;     // with kUnnamed: 0 for the first control without an id, 1 the next...
    float left, top, right, bottom;

    static constexpr int kUnnamed = -1;
};

constexpr LayoutAnchor AnchorId(int id, float left, float top, float right, float bottom) {
    return {id, 0, left, top, right, bottom};
}
constexpr LayoutAnchor AnchorUnnamed(int nth, float left, float top, float right, float bottom) {
    return {LayoutAnchor::kUnnamed, nth, left, top, right, bottom};
}

class CLayout {
public:
    // Records where each anchored control sits now, in a client area of the size it has now:
    // the size the anchors count the extra from.
    void Init(HWND dialog, std::span<const LayoutAnchor> anchors);
    // The same for controls placed for a client area of the size given, which the dialog's may
    // no longer be: the system cuts a dialog larger than the screen down to it.
    void Init(HWND dialog, std::span<const LayoutAnchor> anchors, SIZE placedFor);
    // Places the controls for a client area of width x height; smaller than the recorded one
    // takes the space away by the same shares (the dialog's least size keeps that sensible).
    void Apply(int width, int height) const;
    // After a change of scale (a move to a monitor with another DPI): the recorded rectangles
    // and client size grow or shrink by numerator / denominator.
    void Rescale(int numerator, int denominator);

    // The least size the dialog may be dragged to: by default its size when Init ran.
    void SetLeastSize(SIZE window) noexcept { m_least = window; }
    void KeepLeastSize(MINMAXINFO* info) const noexcept {
        if (m_least.cx > 0) info->ptMinTrackSize = {m_least.cx, m_least.cy};
    }

    // A control put in the place of another (made anew) takes over its anchors.
    void Replace(HWND old, HWND replacement) noexcept;

    bool IsReady() const noexcept { return m_dialog != nullptr; }

private:
    struct Placed {
        HWND control;
        RECT base;
        LayoutAnchor anchor;
    };
    HWND m_dialog = nullptr;
    SIZE m_base{};
    SIZE m_least{};
    std::vector<Placed> m_placed;
};
