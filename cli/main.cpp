// lexiweave: the keyword engine from a shell, for lists too big to type and for scripts.
// It reads up to three keyword files and writes the same results as the window, byte for
// byte apart from the chosen line ends.

#include <array>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaign_output.h"
#include "keyword_combiner.h"
#include "list_text.h"
#include "options.h"
#include "os/files.h"
#include "os/memory.h"
#include "platform.h"
#include "progress_line.h"
#include "saturating.h"

namespace {

void Complain(const std::string& message) {
    WriteToStderr(std::string(kProgramName) + ": " + message + "\n");
}

// "420 bytes", "3 MB", "12 GB": the smallest unit that keeps the number below 10 000.
std::string SizeText(std::uint64_t bytes) {
    const char* const units[] = {" bytes", " kB", " MB", " GB", " TB", " PB", " EB"};
    int unit = 0;
    for (; bytes >= 10'000 && unit < 6; ++unit) bytes /= 1000;
    return std::to_string(bytes) + units[unit];
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// What a run writes: the two results and the check's report.
struct Outputs {
    Text results1;
    Text results2;
    Text report;
};

// Where a result goes, and what it holds.
struct Destination {
    OutputTarget target;  // path "-" for standard output
    Text* text;
};

// Help and version go to standard output, messages to standard error.
OptionStreams StandardStreams() {
    return {[](std::string_view text) {
                std::string ignored;
                return WriteToStdout(text, ignored);
            },
            [](std::string_view text) { WriteToStderr(text); }};
}

// -o always, --pairs and --report when given; the main result first.
std::vector<Destination> DestinationsOf(const Request& request, Outputs& outputs) {
    std::vector<Destination> destinations{
        {{request.output, request.output, false}, &outputs.results2}};
    if (request.pairs)
        destinations.push_back({{*request.pairs, *request.pairs, false}, &outputs.results1});
    if (request.campaign.report)
        destinations.push_back(
            {{*request.campaign.report, *request.campaign.report, false}, &outputs.report});
    return destinations;
}

// The targets are checked before any work, so a mistyped folder costs nothing.
int CheckDestinations(std::vector<Destination>& destinations) {
    std::string reason;
    for (Destination& to : destinations) {
        if (to.target.path == "-") continue;
        if (!CheckOutputTarget(to.target.path, to.target, reason)) {
            Complain("cannot write " + Quoted(to.target.path) + ": " + reason);
            return kOutputFailed;
        }
    }
    return kSuccess;
}

// Two outputs written to one file would leave only the last of them.
int RefuseSharedFiles(const Request& request) {
    const char* const optionNames[] = {"-o", "--pairs", "--report"};
    std::vector<std::pair<const char*, std::string>> named{{optionNames[0], request.output}};
    if (request.pairs) named.emplace_back(optionNames[1], *request.pairs);
    if (request.campaign.report) named.emplace_back(optionNames[2], *request.campaign.report);
    for (std::size_t i = 0; i < named.size(); ++i) {
        for (std::size_t j = i + 1; j < named.size(); ++j) {
            if (named[i].second == "-" || named[j].second == "-" ||
                !NameSameFile(named[i].second, named[j].second))
                continue;
            Complain(std::string(named[i].first) + " " + Quoted(named[i].second) + " and " +
                     named[j].first + " " + Quoted(named[j].second) + " name the same file");
            return kBadRequest;
        }
    }
    return kSuccess;
}

// Reads and decodes one list; on failure says why and returns the exit status.
int ReadList(const Request& request, int index, Text& list) {
    const std::string& path = *request.lists[index];
    const std::string name = path == "-" ? "standard input" : Quoted(path);
    const std::string what = "LIST" + std::to_string(index + 1) + " " + name;
    std::string bytes;
    std::string reason;
    DecodedList decoded;
    try {
        // Room for the CRs that make LF line ends CR LF, so the bytes become the text in place.
        if (!ReadWholeFile(path, bytes, reason, nullptr, ReadRoom::ToDouble)) {
            Complain("cannot read " + what + ": " + reason);
            return kBadRequest;
        }
        decoded = DecodeListTextInPlace(std::move(bytes), request.encoding);
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        Complain("not enough memory to read " + what);
        return kOutputFailed;
    }
    if (decoded.error) {
        const ListTextError& error = *decoded.error;
        Complain("cannot read " + what + ": " + error.what + " at line " +
                 std::to_string(error.line) + ", byte offset " +
                 std::to_string(error.byteOffset) +
                 "; if the file is in another encoding, name it with --encoding (" +
                 ChoiceNames(kListEncodingChoices) + ")");
        return kBadRequest;
    }
    list = std::move(decoded.text);
    return kSuccess;
}

int ReadLists(const Request& request, std::array<Text, 3>& lists) {
    for (int i = 0; i < 3; ++i) {
        if (!request.lists[i]) continue;
        if (const int status = ReadList(request, i, lists[i]); status != kSuccess) return status;
    }
    return kSuccess;
}

// A request too large for --max-lines or for the memory that is free is refused before it
// starts, rather than failing after minutes.
int RefuseOversized(const Request& request, const GenerationEstimate& estimate) {
    if (request.maxLines != 0 && estimate.lines > request.maxLines) {
        Complain("this request would make " + std::to_string(estimate.lines) +
                 " lines before duplicates are removed (up to " + SizeText(estimate.bytes) +
                 "), more than --max-lines allows (" + std::to_string(request.maxLines) +
                 "); shorten the lists or raise --max-lines (0 for no limit)");
        return kBadRequest;
    }
    // The bound the window checks (the engine's peak for these list shapes), plus what the
    // campaign options build beside the results.
    const std::uint64_t peakMemory =
        SatAdd(estimate.peakMemory, ExtraMemory(request.campaign, estimate));
    if (request.maxLines != 0 && peakMemory > AvailableMemory()) {
        Complain("this request may need up to " + SizeText(peakMemory) +
                 " of memory, more than the " + SizeText(AvailableMemory()) +
                 " free; shorten the lists, or give --max-lines 0 to try anyway");
        return kBadRequest;
    }
    return kSuccess;
}

// What the run says once every output is written.
struct Report {
    std::uint64_t count = 0;  // lines or rows of Results 2, for --count
    std::string messages;     // the check's and the tables' summaries
};

// Generates the results and turns them into what is written: negatives, the check, tables
// and line ends.
int MakeOutputs(const Request& request, std::array<Text, 3>& lists,
                const GenerationEstimate& estimate, CKeywordCombiner& combiner,
                CProgressLine& progress, Outputs& outputs, Report& said) {
    const CampaignOptions& campaign = request.campaign;
    combiner.SetProgressHandler(
        [&](std::uint64_t done, std::uint64_t total) { progress.Generated(done, total); });
    try {
        const MatchForms forms = request.Forms();
        ResultSources sources;
        const int groupList = campaign.adGroupFrom;
        combiner.Generate(std::move(lists[0]), std::move(lists[1]), std::move(lists[2]),
                          &outputs.results1, &outputs.results2, forms, groupList,
                          groupList != 0 ? &sources : nullptr);
        const CKeywordList* groups = groupList != 0 ? &combiner.List(groupList) : nullptr;
        // The report lists Results 2's failing lines first, as -o is the main output.
        std::string* const reportTo = campaign.report ? &outputs.report : nullptr;
        progress.Step("preparing the results");
        const PreparedOutput prepared2 = PrepareOutput(
            campaign,
            {"Results 2", &outputs.results2, groups ? &sources.results2 : nullptr, groups},
            reportTo);
        said.count = prepared2.written;
        if (request.pairs) {
            said.messages += PrepareOutput(campaign,
                                           {"Results 1", &outputs.results1,
                                            groups ? &sources.results1 : nullptr, groups},
                                           reportTo)
                                 .messages;
        }
        said.messages += prepared2.messages;
        // Tables keep CR LF, as RFC 4180 and the editors ask.
        if (request.lineFeeds && campaign.format == ExportFormat::Lines) {
            UseLineFeeds(outputs.results1);
            UseLineFeeds(outputs.results2);
        }
    } catch (const std::bad_alloc&) {
        progress.Clear();
        Complain("not enough memory for the " + std::to_string(estimate.lines) +
                 " lines of this request; shorten the lists");
        return kOutputFailed;
    }
    return kSuccess;
}

// Nothing is replaced unless every output succeeded: files go to temporary files first,
// then devices and standard output are written, and only then are the files renamed.
int WriteOutputs(const std::vector<Destination>& destinations, const std::string& messages,
                 CProgressLine& progress) {
    std::string reason;
    std::vector<CFileReplacement> files(destinations.size());
    const auto fail = [&](const std::string& message) {
        progress.Clear();
        Complain(message);
        return kOutputFailed;
    };
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const OutputTarget& to = destinations[i].target;
        if (to.path == "-" || to.inPlace) continue;
        progress.Step("writing " + Quoted(to.path));
        if (!files[i].Stage(to.resolved, *destinations[i].text, reason))
            return fail("cannot write " + Quoted(to.path) + ": " + reason +
                        "; nothing was replaced");
    }
    for (const Destination& to : destinations) {
        if (!to.target.inPlace) continue;
        progress.Step("writing " + Quoted(to.target.path));
        if (!WriteInPlace(to.target.resolved, *to.text, reason))
            return fail("cannot write " + Quoted(to.target.path) + ": " + reason +
                        "; no file was replaced");
    }
    progress.Clear();
    WriteToStderr(messages);
    for (const Destination& to : destinations) {
        if (to.target.path != "-") continue;
        bool brokenPipe = false;
        if (!WriteToStdout(*to.text, reason, &brokenPipe)) {
            files.clear();  // the temporary files go before the process does
            if (brokenPipe) EndForBrokenPipe();
            return fail("cannot write to standard output: " + reason + "; no file was replaced");
        }
    }
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const OutputTarget& to = destinations[i].target;
        if (to.path == "-" || to.inPlace) continue;
        if (!files[i].Commit(reason)) return fail("cannot replace " + Quoted(to.path) + ": " + reason);
    }
    return kSuccess;
}

// Each step says what went wrong itself and returns the exit status; kSuccess goes on.
int Run(const std::vector<std::string>& args) {
    const ParsedOptions parsed = ParseOptions(args, StandardStreams());
    if (!parsed.request) return parsed.exitCode;
    const Request& request = *parsed.request;

    Outputs outputs;
    std::vector<Destination> destinations = DestinationsOf(request, outputs);
    if (const int status = CheckDestinations(destinations); status != kSuccess) return status;
    if (const int status = RefuseSharedFiles(request); status != kSuccess) return status;

    CProgressLine progress(StderrIsTerminal());
    std::array<Text, 3> lists;
    if (const int status = ReadLists(request, lists); status != kSuccess) return status;

    CKeywordCombiner combiner;
    // Results 1 is written only with --pairs, so it is only built then.
    combiner.SetOptions({.style = {}, .results1 = request.pairs.has_value()});
    const GenerationEstimate estimate =
        combiner.Estimate(lists[0], lists[1], lists[2], request.Forms());
    if (const int status = RefuseOversized(request, estimate); status != kSuccess) return status;

    Report said;
    if (const int status =
            MakeOutputs(request, lists, estimate, combiner, progress, outputs, said);
        status != kSuccess)
        return status;
    if (const int status = WriteOutputs(destinations, said.messages, progress); status != kSuccess)
        return status;
    if (request.count) WriteToStderr(std::to_string(said.count) + "\n");
    return kSuccess;
}

// Used where memory has run out: builds no string.
void ComplainOfMemory() noexcept {
    WriteToStderr(kProgramName);
    WriteToStderr(": not enough memory for this request; shorten the lists\n");
}

}  // namespace

// Every failure ends here as one line and a status, never as an abort: 1 when memory ran out
// (the request may succeed on a bigger machine), 2 for anything else, which comes from input.
int main(int argc, char** argv) {
    try {
        UseBinaryStandardStreams();
        InstallInterruptCleanup();
        return Run(Utf8Arguments(argc, argv));
    } catch (const std::bad_alloc&) {
        ComplainOfMemory();
        return kOutputFailed;
    } catch (const std::length_error&) {
        ComplainOfMemory();
        return kOutputFailed;
    } catch (const std::exception& e) {
        try {
            Complain(e.what());
        } catch (...) {
            ComplainOfMemory();
        }
        return kBadRequest;
    } catch (...) {
        WriteToStderr(kProgramName);
        WriteToStderr(": stopped by an unexpected error\n");
        return kBadRequest;
    }
}
