#include "run/showing_time.h"

#include <algorithm>
#include <cmath>

#include "win/edit_filler.h"

namespace {

using Seconds = std::chrono::duration<double>;

// A showing shorter than this says little about a long one: the fixed part of each piece
// weighs more in it.
constexpr std::uint64_t kTellingCharacters = 1'000'000;
constexpr int kSampleLines = 4000;
constexpr auto kSampleBudget = std::chrono::milliseconds(250);

double g_secondsPerCharacter = 0;  // of the last long showing; 0 before one

// Lines shaped like results: three keywords of seven to nine letters.
std::wstring SampleText() {
    std::wstring text;
    for (int i = 0; i < kSampleLines; ++i) {
        text += L"akw" + std::to_wstring(100000 + i) + L" bkwdefgh ckw" + std::to_wstring(i) + L"\r\n";
    }
    return text;
}

// Filled as a generation's results are, piece by piece into a hidden box; the rate is taken
// from the whole of it, so each piece's fixed part is in it.
double SampleSecondsPerCharacter(HWND resultsBox) {
    const HWND sample = CreateHiddenEditLike(resultsBox, 0);
    if (!sample) return 0;
    std::wstring text = SampleText();
    const auto characters = static_cast<double>(text.size());
    CEditFiller filler;
    const auto start = std::chrono::steady_clock::now();
    filler.Start(sample, std::move(text));
    while (!filler.Step(kSampleBudget)) {
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
    ::DestroyWindow(sample);
    return seconds / characters;
}

}  // namespace

std::chrono::seconds EstimateShowing(HWND resultsBox, std::uint64_t characters) {
    const double perCharacter =
        g_secondsPerCharacter > 0 ? g_secondsPerCharacter : SampleSecondsPerCharacter(resultsBox);
    return std::chrono::seconds(
        static_cast<std::int64_t>(std::ceil(perCharacter * static_cast<double>(characters))));
}

void RecordShowing(std::uint64_t characters, std::chrono::steady_clock::duration took) {
    if (characters < kTellingCharacters) return;
    g_secondsPerCharacter = Seconds(took).count() / static_cast<double>(characters);
}

std::string DescribeDuration(std::chrono::seconds duration) {
    const auto seconds = duration.count();
    if (seconds < 10) return "a few seconds";
    if (seconds < 60) return "about " + std::to_string((seconds + 5) / 10 * 10) + " seconds";
    const auto minutes = (seconds + 30) / 60;
    if (minutes == 1) return "about a minute";
    if (minutes < 10) return "about " + std::to_string(minutes) + " minutes";
    if (minutes < 90) return "about " + std::to_string((minutes + 2) / 5 * 5) + " minutes";
    const auto hours = (minutes + 30) / 60;
    return "about " + std::to_string(hours) + " hours";
}
