#pragma once
// What the tool does to a result between generating and writing it: writing it as negative
// keywords, checking it against an ad platform's keyword rules, dropping the failing
// keywords, and turning it into an editor's import table.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyword_combiner.h"
#include "keyword_export.h"
#include "keyword_list.h"
#include "keyword_rules.h"

// The campaign options of one run, as the command line gives them.
struct CampaignOptions {
    ExportFormat format = ExportFormat::Lines;
    bool negative = false;
    std::optional<Platform> check;
    bool dropInvalid = false;           // only with check
    std::optional<std::string> report;  // the check's CSV report, only with check
    std::string campaign{kDefaultCampaign};
    std::string adGroup{kDefaultAdGroup};
    int adGroupFrom = 0;  // a list's number: ad groups named after its keywords; 0: none
};

// Memory the campaign options need beyond the generation's peak, about, for results of at
// most so many lines and bytes: a table is built beside the result it is made from, negatives
// copy the result, and each line's ad group source takes 4 bytes. An ad group named after a
// list's keyword is taken as 64 bytes.
std::uint64_t ExtraMemory(const CampaignOptions& options, std::uint64_t lines,
                          std::uint64_t bytes);

// Where each pattern's lines stand in a result made of patterns. The text is `passes` runs
// over the patterns, one for each form where the forms are written one after the other, and
// in each run every pattern's lines stand together, in the patterns' order. A run holds the
// same lines of a pattern as every other run, in another form, so each holds lines[p] /
// passes of pattern p; and every keyword comes in all `forms` forms.
struct ResultParts {
    std::vector<std::uint64_t> lines;  // what each pattern wrote, every run together
    unsigned passes = 1;
    unsigned forms = 1;
};

// One result on its way out.
struct ResultOutput {
    std::string_view label;  // "Results 2", as the messages name it
    Text* text;              // the result's lines, replaced by what is to be written
    // With ad groups named after a list: the list's keyword for each line (ResultSources).
    std::vector<std::uint32_t>* tags = nullptr;
    const CKeywordList* adGroups = nullptr;
    // With patterns: where each one's lines stand, to count what each keeps.
    const ResultParts* parts = nullptr;
};

struct PreparedOutput {
    std::uint64_t written = 0;  // lines or rows that will be written
    std::string messages;       // for standard error; each line ends in "\n"
    // With parts: how many of them each pattern's lines gave, together written.
    std::vector<std::uint64_t> writtenByPart;
};

// Turns *result.text into what is written. The check's summary goes to the messages, and the
// failing lines to *report when one is given (the header first, when *report is empty). The
// text format is left with CR LF line ends.
//   options {.format = GoogleAdsEditor, .check = Google}, text "a!\r\nb\r\n" gives a table
//   of two rows and the message "Results 2: Google Ads: 1 of 2 lines fail ...".
PreparedOutput PrepareOutput(const CampaignOptions& options, const ResultOutput& result,
                             std::string* report);
