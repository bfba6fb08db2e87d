#pragma once
// Whether a generation fits before it starts: the engine's own peak (its copies of the lists,
// the results, its tables), then the results twice more in UTF-16 on their way to the screen
// (a copy, then the edit boxes' own buffers); and an edit box holds at most about two billion
// characters.

#include <cstdint>
#include <string>

#include "keyword_combiner.h"
#include "text.h"

// Where the results of a generation go: into the result boxes, or straight to files, which
// needs neither the UTF-16 copies nor room in the boxes.
enum class ResultsGo { ToBoxes, ToFiles };

// The message that refuses the request, or the empty text when it fits.
std::string RefusalFor(const GenerationEstimate& estimate, std::uint64_t availableMemory,
                       ResultsGo where = ResultsGo::ToBoxes);
