#pragma once
// What the export dialog asks, as the user last answered it: kept for the next export and in
// the session file, so a marketer's campaign, groups, bids and negatives come back after a
// restart. Platform-free, as the session file is.

#include <cstdint>
#include <optional>
#include <string>

#include "keyword_export.h"

struct ExportAnswers {
    std::string campaign{kDefaultCampaign};
    std::string adGroup{kDefaultAdGroup};
    bool negatives = false;
    // One ad group per keyword, named after it; adGroup is then not used.
    bool groupPerKeyword = false;
    // 1 to 3: one ad group per keyword of that list, named after it, and adGroup for the
    // lines made without one; 0: not so.
    int adGroupList = 0;
    std::string nameTemplate{};  // for the groups named after keywords; empty: as they are
    // Keywords in one ad group before the next part starts; 0 for no split, none for the
    // format's own limit (MaxKeywordsPerAdGroup).
    std::optional<std::uint64_t> splitAt{};
    bool sculpt = false;          // the other ad groups' keywords as negative exact keywords
    bool adGroupRecords = false;  // Microsoft Advertising: an Ad Group record, paused
    std::string maxCpc{};         // as typed: one bid, or match types and bids; empty: none
    std::string finalUrl{};       // empty: no landing page column
    std::string campaignNegatives{};  // as typed, one a line in match syntax
    bool createCampaign = false;      // Microsoft Advertising: a Campaign record, paused
    std::string dailyBudget{};

    friend bool operator==(const ExportAnswers&, const ExportAnswers&) = default;
};
