// Option parsing on arbitrary arguments: the input is the argument list, NUL bytes between
// arguments. Nothing may crash or reach the process's streams, and every outcome must be a
// status the tool documents or a request the rest of the tool can run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"lexiweave"};
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    if (input.empty()) args.pop_back();

    std::string out;
    std::string err;
    int outWrites = 0;
    const OptionStreams streams{[&](std::string_view text) {
                                    ++outWrites;
                                    out.append(text);
                                    return true;
                                },
                                [&](std::string_view text) { err.append(text); }};
    const ParsedOptions parsed = ParseOptions(args, streams);

    if (!parsed.request) {
        // Help and version print once and say nothing on standard error; everything else is
        // a usage error with one message.
        Require(parsed.exitCode == kSuccess || parsed.exitCode == kBadRequest);
        if (parsed.exitCode == kSuccess) {
            Require(outWrites == 1 && !out.empty() && err.empty());
        } else {
            Require(out.empty() && err.starts_with(std::string(kProgramName) + ": "));
            Require(err.ends_with("\n"));
        }
        return 0;
    }
    const Request& request = *parsed.request;
    Require(parsed.exitCode == kSuccess && out.empty() && err.empty());
    Require(!request.lists.empty() && request.lists.size() <= kMaxKeywordLists);
    // Patterns the engine would refuse never reach it, and more than three lists need them.
    Require(CheckPatterns(request.patterns, request.lists.size()).empty());
    Require(!request.patterns.empty() || request.lists.size() <= 3);
    Require(!(request.pairs && !request.patterns.empty()));
    Require(request.broad || request.phrase || request.exact);
    int fromStdin = 0;
    for (const auto& list : request.lists) fromStdin += list == "-";
    Require(fromStdin <= 1);
    Require(!(request.output == "-" && request.pairs == "-"));
    // A value that looks like an option or is empty never becomes a file name.
    for (const std::string* name : {&request.output, request.pairs ? &*request.pairs : nullptr}) {
        if (!name) continue;
        Require(!name->empty());
        Require(*name == "-" || name->front() != '-');
    }
    return 0;
}
