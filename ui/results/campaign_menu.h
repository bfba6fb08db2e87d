#pragma once
// The result boxes' menu commands for the ad platforms: checking the box's lines against
// each platform's keyword rules, with an offer to remove the failing ones, and exporting the
// box as an editor's import table or as CSV. Each reads the box's text as it stands, so the
// user's own edits count.

#include <string>

#include "boxes/edit_box.h"
#include "keyword_export.h"
#include "results/export_answers.h"

// Shows, per platform, how many lines fail each rule with a few of them; when any fail, offers
// to remove from the box every keyword that fails on any of the three platforms.
void CheckAgainstPlatformRules(EditBox& box);

// The menu item of a format's export: its title with an access key and an ellipsis,
// "Export for &Google Ads Editor…".
std::string ExportMenuText(ExportFormat format);

// The export dialog's answers as last given, which the next export offers again; the session
// keeps them across restarts.
ExportAnswers& RememberedExportAnswers();

void ExportForGoogleAdsEditor(EditBox& box);
void ExportForMicrosoftAdvertising(EditBox& box);
void ExportAsCsv(EditBox& box);
