#include "layout.h"

#include <algorithm>
#include <cmath>

namespace {

HWND FindControl(HWND dialog, const LayoutAnchor& anchor) {
    if (anchor.id != LayoutAnchor::kUnnamed) return ::GetDlgItem(dialog, anchor.id);
    int seen = 0;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // An id of -1 kept in 16 bits comes back as 0xFFFF, so both values count as unnamed.
        if (::GetDlgCtrlID(child) != LayoutAnchor::kUnnamed && ::GetDlgCtrlID(child) != 0xFFFF)
            continue;
        // With unnamed 2, the first two matches are passed over and the third is returned. The
        // count follows the sibling order, so it holds only while that order is still the
        // template's.
        if (seen++ == anchor.unnamed) return child;
    }
    return nullptr;
}

// Edges with the same share move by the same whole number of pixels, so neighbours that
// touch keep touching.
LONG Shift(float share, int extra) { return std::lround(share * static_cast<float>(extra)); }

LONG Scale(LONG value, int numerator, int denominator) {
    // MulDiv rounds to the nearest whole number and does not overflow in between: 101 * 144 / 96
    // is 151.5 and gives 152.
    return static_cast<LONG>(::MulDiv(value, numerator, denominator));
}

}  // namespace

void CLayout::Init(HWND dialog, std::span<const LayoutAnchor> anchors) {
    RECT client{};
    ::GetClientRect(dialog, &client);
    Init(dialog, anchors, {client.right, client.bottom});
}

void CLayout::Init(HWND dialog, std::span<const LayoutAnchor> anchors, SIZE placedFor) {
    m_dialog = dialog;
    m_placed.clear();
    RECT client{}, window{};
    ::GetClientRect(dialog, &client);
    ::GetWindowRect(dialog, &window);
    m_base = placedFor;
    m_least = {window.right - window.left + placedFor.cx - client.right,
               window.bottom - window.top + placedFor.cy - client.bottom};
    for (const LayoutAnchor& anchor : anchors) {
        const HWND control = FindControl(dialog, anchor);
        if (!control) continue;
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        m_placed.push_back({control, rect, anchor});
    }
}

void CLayout::Apply(int width, int height) const {
    if (!m_dialog || m_placed.empty()) return;
    const int extraX = width - static_cast<int>(m_base.cx);
    const int extraY = height - static_cast<int>(m_base.cy);
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(m_placed.size()));
    for (const Placed& p : m_placed) {
        const LONG left = p.base.left + Shift(p.anchor.left, extraX);
        const LONG top = p.base.top + Shift(p.anchor.top, extraY);
        const LONG right = p.base.right + Shift(p.anchor.right, extraX);
        const LONG bottom = p.base.bottom + Shift(p.anchor.bottom, extraY);
        constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        if (batch)
            batch = ::DeferWindowPos(batch, p.control, nullptr, left, top, right - left,
                                     bottom - top, kFlags);
        else
            ::SetWindowPos(p.control, nullptr, left, top, right - left, bottom - top, kFlags);
    }
    if (batch) ::EndDeferWindowPos(batch);
    // Group boxes paint only their frame; what they framed before the move stays behind
    // unless the whole client area is painted again.
    ::InvalidateRect(m_dialog, nullptr, TRUE);
}

void CLayout::Rescale(int numerator, int denominator) {
    if (denominator == 0) return;
    // The client size has to scale along with the rectangles, or Apply would take the change of
    // scale for extra space.
    m_base = {Scale(m_base.cx, numerator, denominator), Scale(m_base.cy, numerator, denominator)};
    for (Placed& p : m_placed) {
        p.base = {Scale(p.base.left, numerator, denominator), Scale(p.base.top, numerator, denominator),
                  Scale(p.base.right, numerator, denominator),
                  Scale(p.base.bottom, numerator, denominator)};
    }
}

void CLayout::Replace(HWND old, HWND replacement) noexcept {
    for (Placed& placed : m_placed)
        if (placed.control == old) placed.control = replacement;
}
