#include "results/results_menu.h"

#include <string>
#include <vector>

#include "results/campaign_menu.h"

std::span<const BoxCommand> ResultsCommandItems() {
    // The export items are named after the formats, so their texts are made once, here.
    static const std::string google = ExportMenuText(ExportFormat::GoogleAdsEditor);
    static const std::string microsoft = ExportMenuText(ExportFormat::MicrosoftAds);
    static const std::string csv = ExportMenuText(ExportFormat::Csv);
    static const BoxCommand items[] = {
        {"Copy A&ll", &CopyAllOf, &BoxHasText},
        {"&Save As\u2026", &SaveBoxAs, &BoxHasText},
        {},
        // Always enabled: on an empty box they say why there is nothing to do.
        {"C&heck Against Platform Rules\u2026", &CheckAgainstPlatformRules},
        {google, &ExportForGoogleAdsEditor},
        {microsoft, &ExportForMicrosoftAdvertising},
        {csv, &ExportAsCsv},
    };
    return items;
}

std::span<const BoxCommand> ResultsMenuItems() {
    static const std::vector<BoxCommand> items = WithEditCommands(ResultsCommandItems());
    return items;
}

void ShowResultsMenu(EditBox box, POINT at) { ShowBoxMenu(box, at, ResultsMenuItems()); }

void SaveBoxAs(EditBox& box) {
    SaveBoxText(box, {"Save Results As", "Text files (*.txt)|*.txt|All files (*.*)|*.*|", "txt",
                      "keywords.txt"});
}
