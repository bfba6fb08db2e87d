// lexiweave: the keyword engine from a shell, for lists too big to type and for scripts.
// It reads up to three keyword files and writes the same results as the window, byte for
// byte apart from the chosen line ends; with patterns, up to nine files in the orders named.

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "campaign_output.h"
#include "keyword_combiner.h"
#include "list_text.h"
#include "options.h"
#include "os/files.h"
#include "os/memory.h"
#include "pattern_combiner.h"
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

// What a run writes: the two results (with patterns, their lines are Results 2) and the
// check's report.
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
int ReadList(const Request& request, std::size_t index, Text& list) {
    const std::string& path = request.lists[index];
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

// One text for each LIST given; both orders take three, the missing ones empty.
int ReadLists(const Request& request, std::vector<Text>& lists) {
    lists.resize(request.patterns.empty() ? 3 : request.lists.size());
    for (std::size_t i = 0; i < request.lists.size(); ++i)
        if (const int status = ReadList(request, i, lists[i]); status != kSuccess) return status;
    return kSuccess;
}

// What a run will make at most, and the memory it needs at its peak, known before any work.
struct WorkEstimate {
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0;
    std::uint64_t peakMemory = 0;
};

// The engine a run combines with: both orders of LIST1 to LIST3, or the patterns.
struct Combiners {
    CKeywordCombiner fixed;
    CPatternCombiner patterns;
};

WorkEstimate EstimateWork(const Request& request, const std::vector<Text>& lists,
                          Combiners& combiners) {
    if (request.patterns.empty()) {
        // Results 1 is written only with --pairs, so it is only built then.
        combiners.fixed.SetOptions({.style = request.style, .results1 = request.pairs.has_value()});
        const GenerationEstimate estimate =
            combiners.fixed.Estimate(lists[0], lists[1], lists[2], request.Forms());
        return {estimate.lines, estimate.bytes, estimate.peakMemory};
    }
    std::vector<ListMeasure> measures;
    for (const Text& list : lists) measures.push_back(MeasureList(list, request.style));
    const PatternEstimate estimate =
        EstimatePatterns(measures, request.patterns, request.Forms(), request.style);
    return {estimate.lines, estimate.bytes, estimate.peakMemory};
}

// A request too large for --max-lines or for the memory that is free is refused before it
// starts, rather than failing after minutes.
int RefuseOversized(const Request& request, const WorkEstimate& estimate) {
    if (request.maxLines != 0 && estimate.lines > request.maxLines) {
        Complain("this request would make " + std::to_string(estimate.lines) +
                 " lines before duplicates are removed (up to " + SizeText(estimate.bytes) +
                 "), more than --max-lines allows (" + std::to_string(request.maxLines) +
                 "); shorten the lists or raise --max-lines (0 for no limit)");
        return kBadRequest;
    }
    // The bound the window checks (the engine's peak for these list shapes), plus what the
    // campaign options build beside the results.
    const std::uint64_t peakMemory = SatAdd(
        estimate.peakMemory, ExtraMemory(request.campaign, estimate.lines, estimate.bytes));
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
    std::uint64_t count = 0;                    // lines or rows of Results 2, for --count
    std::vector<std::uint64_t> countByPattern;  // of them, what each pattern added
    std::string messages;                       // the check's and the tables' summaries
};

// What the engine made besides the result texts: for ad groups, the keyword each line was
// made with and the list it comes from; with patterns, where each pattern's lines stand.
struct Generated {
    ResultSources sources;
    const CKeywordList* groups = nullptr;
    std::optional<ResultParts> parts;
};

// Runs the engine, taking the lists over, and leaves the results in outputs.
void Generate(const Request& request, std::vector<Text>& lists, Combiners& combiners,
              CProgressLine& progress, Outputs& outputs, Generated& generated) {
    const auto showProgress = [&](std::uint64_t done, std::uint64_t total) {
        progress.Generated(done, total);
    };
    const MatchForms forms = request.Forms();
    const int groupList = request.campaign.adGroupFrom;
    if (request.patterns.empty()) {
        CKeywordCombiner& combiner = combiners.fixed;
        combiner.SetProgressHandler(showProgress);
        combiner.Generate(std::move(lists[0]), std::move(lists[1]), std::move(lists[2]),
                          &outputs.results1, &outputs.results2, forms, groupList,
                          groupList != 0 ? &generated.sources : nullptr);
        if (groupList != 0) generated.groups = &combiner.List(groupList);
        return;
    }
    CPatternCombiner& combiner = combiners.patterns;
    combiner.SetProgressHandler(showProgress);
    PatternResults results = combiner.Generate(
        {std::move(lists), request.patterns, forms, request.style, groupList});
    outputs.results2 = std::move(results.lines);
    generated.sources.results2 = std::move(results.tags);
    if (groupList != 0) generated.groups = &combiner.List(groupList);
    const auto passes = static_cast<unsigned>(ModesOf(forms).size());
    generated.parts = ResultParts{std::move(results.perPattern), passes, forms.Count()};
}

// Generates the results and turns them into what is written: negatives, the check, tables
// and line ends.
int MakeOutputs(const Request& request, std::vector<Text>& lists, const WorkEstimate& estimate,
                Combiners& combiners, CProgressLine& progress, Outputs& outputs, Report& said) {
    const CampaignOptions& campaign = request.campaign;
    try {
        Generated generated;
        Generate(request, lists, combiners, progress, outputs, generated);
        const CKeywordList* const groups = generated.groups;
        // The report lists Results 2's failing lines first, as -o is the main output.
        std::string* const reportTo = campaign.report ? &outputs.report : nullptr;
        progress.Step("preparing the results");
        const PreparedOutput prepared2 = PrepareOutput(
            campaign,
            {"Results 2", &outputs.results2, groups ? &generated.sources.results2 : nullptr,
             groups, generated.parts ? &*generated.parts : nullptr},
            reportTo);
        said.count = prepared2.written;
        said.countByPattern = prepared2.writtenByPart;
        if (request.pairs) {
            said.messages += PrepareOutput(campaign,
                                           {"Results 1", &outputs.results1,
                                            groups ? &generated.sources.results1 : nullptr,
                                            groups},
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

// --count: the total first, so a script can read it alone, then each pattern's share.
std::string CountText(const Request& request, const Report& said) {
    std::string text = std::to_string(said.count) + "\n";
    for (std::size_t p = 0; p < said.countByPattern.size(); ++p)
        text += "pattern " + FormatPattern(request.patterns[p]) + ": " +
                std::to_string(said.countByPattern[p]) + "\n";
    return text;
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
    std::vector<Text> lists;
    if (const int status = ReadLists(request, lists); status != kSuccess) return status;

    Combiners combiners;
    const WorkEstimate estimate = EstimateWork(request, lists, combiners);
    if (const int status = RefuseOversized(request, estimate); status != kSuccess) return status;

    Report said;
    if (const int status =
            MakeOutputs(request, lists, estimate, combiners, progress, outputs, said);
        status != kSuccess)
        return status;
    if (const int status = WriteOutputs(destinations, said.messages, progress); status != kSuccess)
        return status;
    if (request.count) WriteToStderr(CountText(request, said));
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
