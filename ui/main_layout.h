#pragma once
// Where the main window's controls stand, for any size of its client area from the least on.
//
// Wide, as the template draws them: the three lists side by side with the total, the match
// types and the buttons in a column at their right, the two results side by side below; the
// lists share the width beyond the template's, the results take the width and the height.
// Narrow, for a small screen: the lists side by side over the whole width, then a band of the
// buttons and choices (Generate and the link naming the combination, the match types; the
// total, Clear Results and Exit), then the results, one above the other once their titles no
// longer fit side by side. The banner is drawn smaller where the width or height is short.
// Nothing is cut at any size the window allows: the least is the narrow arrangement's least,
// which fits an 800 x 600 screen at 96 DPI and at 144 DPI.

#include <windows.h>

#include <array>
#include <cstddef>

// The parts of the window the layout places.
enum class MainPart {
    Banner,
    List1Group, List1, List1Count,
    List2Group, List2, List2Count,
    List3Group, List3, List3Count,
    Results1Group, Results1,
    Results2Group, Results2, PatternsNote,
    TotalCaption, Total,
    FormsGroup, Broad, Phrase, Exact,
    Generate, CombinationLink, Clear, Exit,
    SizeGrip,
    Count
};
inline constexpr std::size_t kMainParts = static_cast<std::size_t>(MainPart::Count);

// What the layout needs to know of the window, in pixels at its present scale.
struct MainLayoutMetrics {
    double dluX = 1.5, dluY = 1.5;    // pixels per dialog unit, across and down
    SIZE banner{950, 87};             // the banner at its full size, its border included
    int grip = 17;                    // the size grip's side
    // What each group box's title takes, from the box's left edge to a little past the title.
    int listTitle[3] = {};
    int results1Title = 0, results2Title = 0;
    int totalCaption = 0;             // the total's caption, as text
    int linkText = 0;                 // the link's text when both orders are in use
    int generateText = 0;             // Generate's caption, as text
};

struct MainPlaces {
    std::array<RECT, kMainParts> rect{};
    bool wide = false;    // the template's arrangement
    bool stacked = false;  // the results one above the other

    const RECT& operator[](MainPart part) const { return rect[static_cast<std::size_t>(part)]; }
    RECT& operator[](MainPart part) { return rect[static_cast<std::size_t>(part)]; }
};

// Every part's place for a client area of width x height.
MainPlaces ArrangeMainWindow(const MainLayoutMetrics& metrics, int width, int height);
// The least client area at which nothing is cut.
SIZE LeastMainClient(const MainLayoutMetrics& metrics);
