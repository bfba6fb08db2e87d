#pragma once
// How the main window's controls follow its size: the lists share the extra width, the
// results take the extra width and height, the buttons and choices stay at the right.

#include <span>

#include "win/layout.h"

std::span<const LayoutAnchor> MainDialogAnchors();
