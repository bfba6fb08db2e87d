// --drop-invalid made while the results are generated, on arbitrary lists and choices: where
// the lists allow it (DropsWhileGenerating), everything the run writes must be what the drop
// of the finished results writes: the results, the tables, the report, the messages, the
// counts and the refusal. The input is four control bytes (platform and negatives; forms;
// style and Results 1; patterns, format and report), then the lists, split at each NUL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "prepared_run.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A few shapes of patterns, a repeated one among them; the first is both orders.
std::vector<KeywordPattern> PatternsOf(unsigned choice) {
    switch (choice % 4) {
    case 1: return {{{1, 2}}, {{2, 1, 3}}};
    case 2: return {{{3, 1}}, {{1}}, {{3, 1}}};
    case 3: return {{{2, 3, 1}}};
    default: return {};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 4, size - 4);
    std::vector<Text> lists(3);
    std::size_t list = 0;
    for (const char c : text) {
        if (c == '\0') {
            if (++list == lists.size()) break;
            continue;
        }
        lists[list] += c;
    }
    // Kept small enough to stay fast: every list of at most 40 lines.
    for (const Text& each : lists)
        if (CountLineBreaks(each) > 40) return 0;

    CampaignOptions options;
    options.check = kPlatforms[data[0] % std::size(kPlatforms)];
    options.table.negatives = (data[0] & 0x10) != 0;
    options.dropInvalid = true;
    const MatchForms forms = MatchForms::FromBits((data[1] % 7) + 1);
    const LineStyle style{.joiner = (data[2] & 1) ? Joiner::None : Joiner::Space,
                          .lowercase = (data[2] & 2) != 0,
                          .squeezeSpaces = (data[2] & 4) != 0,
                          .noRepeatedWords = (data[2] & 8) != 0};
    const bool withReport = (data[3] & 0x10) != 0;
    if (data[3] & 0x20) {
        options.table.format = ExportFormat::GoogleAdsEditor;
        options.table.adGroupList = (data[3] & 0x40) ? 1 : 0;
    }
    const GenerationRequest request{.lists = lists,
                                    .forms = forms,
                                    .combination = {PatternsOf(data[3]), style},
                                    .results1 = (data[2] & 0x10) != 0,
                                    .adGroupList = options.table.adGroupList};
    if (!DropsWhileGenerating(request)) return 0;
    const DroppedBothWays written = DropBothWays(options, request, withReport);
    Check(written.whileMade == written.afterwards,
          "the drop made while generating writes other than the drop of the finished results");
    return 0;
}
