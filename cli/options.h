#pragma once
// The command line of the tool, read in-process: the arguments become a Request, or the exit
// status of a run that ends at once (help, version, bad usage). Nothing here touches the
// file system or the process's streams; what it prints goes to the streams it is given, so
// it can be run on any arguments in a test or under a fuzzer.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign_output.h"
#include "keyword_patterns.h"
#include "line_style.h"
#include "list_tables.h"
#include "list_text.h"
#include "match_forms.h"

enum ExitCode : int {
    kSuccess = 0,
    kOutputFailed = 1,  // a result could not be written, or memory ran out
    kBadRequest = 2,    // bad usage, unreadable input, or over --max-lines
};

// About 3 GB of results at 30 bytes a line: within reach of an ordinary machine's memory,
// which a request over it is likely to exhaust.
inline constexpr std::uint64_t kDefaultMaxLines = 100'000'000;

// One run of the tool, as the command line asks for it.
struct Request {
    // LIST1, LIST2...: "-" for standard input. At least one and at most kMaxKeywordLists;
    // more than three only with patterns.
    std::vector<std::string> lists;
    // The orders the lists are combined in; none: both orders of LIST1 to LIST3.
    std::vector<KeywordPattern> patterns;
    LineStyle style;  // the joiner and what every line is made uniform in, in either mode
    bool broad = false;  // at least one of the three is set after parsing
    bool phrase = false;
    bool exact = false;
    MatchForms Forms() const { return MatchForms::FromFlags(broad, phrase, exact); }
    std::string output = "-";  // Results 2, or the patterns' lines; "-" for standard output
    std::optional<std::string> pairs;  // Results 1, when asked for (never with patterns)
    CampaignOptions campaign;  // format, negatives, the check and the names of editor tables
    bool count = false;
    bool lineFeeds = true;  // LF line ends, or CR LF
    std::uint64_t maxLines = kDefaultMaxLines;  // 0 for no limit
    ListEncoding encoding = ListEncoding::kDetect;
    TableOptions tables;  // which column of a LIST that is a table, and its rows kept
};

// Where parsing writes: out takes help and version text and tells whether all of it was
// written; err takes whole messages, each ending in a line feed.
struct OptionStreams {
    std::function<bool(std::string_view)> out;
    std::function<void(std::string_view)> err;
};

// Either a request to run, or the exit status of a run that ends here.
struct ParsedOptions {
    std::optional<Request> request;
    int exitCode = kSuccess;
};

// The program's name, as messages and the help show it.
extern const char* const kProgramName;

// args holds the program's own name first, as argv does.
//   ParseOptions({"lexiweave", "-o", "--count", "l.txt"}, streams).exitCode == kBadRequest
ParsedOptions ParseOptions(const std::vector<std::string>& args, const OptionStreams& streams);
