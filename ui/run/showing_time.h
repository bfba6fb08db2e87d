#pragma once
// How long the result boxes take to show a generation here, told before it starts so the
// user can choose a file instead. Measured on this computer, as it is loaded now, never
// assumed: until the boxes have shown a long text in this run of the program, a sample is
// put into a hidden box made like Results 2 and timed; after that, the pace of the last
// long showing counts.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>

// characters: both result texts together. resultsBox: the box whose kind of box is timed.
std::chrono::seconds EstimateShowing(HWND resultsBox, std::uint64_t characters);

// What a showing took, as the run measured it, for the next estimate.
void RecordShowing(std::uint64_t characters, std::chrono::steady_clock::duration took);

// "about 20 minutes", "about 40 seconds", "about 2 hours"; under ten seconds "a few seconds".
std::string DescribeDuration(std::chrono::seconds duration);
