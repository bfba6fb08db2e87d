#pragma once
// Pop-up menus built from a table, so a feature adds its item with one row:
//
//   constexpr MenuItem<Box> kItems[] = {
//       {"&Copy", [](Box& b) { ... }, [](const Box& b) { return HasSelection(b); }},
//       {},                                   // a separator
//       {"Copy A&ll", [](Box& b) { ... }},    // always enabled
//   };
//   TrackMenu(owner, point, std::span(kItems), box);

#include <windows.h>

#include <span>
#include <string_view>
#include <vector>

template <typename Context>
struct MenuItem {
    std::string_view text;  // empty: a separator
    void (*run)(Context&) = nullptr;
    bool (*enabled)(const Context&) = nullptr;  // nullptr: always enabled
};

struct PopupEntry {
    std::string_view text;  // empty: a separator
    bool enabled = true;
};

// Shows the entries at a point on the screen; returns the index of the one chosen, or -1.
int TrackPopupEntries(HWND owner, POINT at, std::span<const PopupEntry> entries);

// Shows the items and runs the one chosen; false when the menu was left without a choice.
template <typename Context>
bool TrackMenu(HWND owner, POINT at, std::span<const MenuItem<Context>> items, Context& context) {
    std::vector<PopupEntry> entries;
    entries.reserve(items.size());
    for (const MenuItem<Context>& item : items)
        entries.push_back({item.text, !item.enabled || item.enabled(context)});
    const int chosen = TrackPopupEntries(owner, at, entries);
    if (chosen < 0 || !items[static_cast<std::size_t>(chosen)].run) return false;
    items[static_cast<std::size_t>(chosen)].run(context);
    return true;
}
