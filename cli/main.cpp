// lexiweave: the keyword engine from a shell, for lists too big to type and for scripts.
// It reads up to three keyword files and writes the same results as the window, byte for
// byte apart from the chosen line ends.

#include <CLI/CLI.hpp>

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "keyword_combiner.h"
#include "list_text.h"
#include "platform.h"
#include "progress_line.h"
#include "version.h"

namespace {

constexpr const char* kName = LEXIWEAVE_CLI_NAME;

// About 3 GB of results at 30 bytes a line: within reach of an ordinary machine's memory,
// which a request over it is likely to exhaust.
constexpr std::uint64_t kDefaultMaxLines = 100'000'000;

enum ExitCode : int {
    kSuccess = 0,
    kOutputFailed = 1,  // a result could not be written, or memory ran out
    kBadRequest = 2,    // bad usage, unreadable input, or over --max-lines
};

struct Request {
    std::array<std::optional<std::string>, 3> lists;
    bool broad = false;
    bool phrase = false;
    bool exact = false;
    std::string output = "-";
    std::optional<std::string> pairs;
    bool count = false;
    std::string eol =
#ifdef _WIN32
        "crlf";
#else
        "lf";
#endif
    std::uint64_t maxLines = kDefaultMaxLines;
};

void Complain(const std::string& message) {
    WriteToStderr(std::string(kName) + ": " + message + "\n");
}

// "420 bytes", "3 MB", "12 GB": the smallest unit that keeps the number below 10 000.
std::string SizeText(std::uint64_t bytes) {
    const char* const units[] = {" bytes", " kB", " MB", " GB", " TB", " PB", " EB"};
    int unit = 0;
    for (; bytes >= 10'000 && unit < 6; ++unit) bytes /= 1000;
    return std::to_string(bytes) + units[unit];
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

const char* const kFooter = R"(Each LIST is a text file with one keyword per line, or - for standard input.
A missing LIST2 or LIST3 counts as an empty list. Every keyword of LIST1 is
paired with every keyword of LIST2, in both orders (Results 1); every pair is
combined with every keyword of LIST3, in both orders (Results 2). Empty and
repeated lines are removed. Files may be UTF-8, with or without a byte-order
mark, or UTF-16 with one; any line ends are read. Output is UTF-8.

Example:
  )" LEXIWEAVE_CLI_NAME R"( -b -p colours.txt shoes.txt cheap.txt -o keywords.txt

Exit status: 0 done, 1 a result could not be written (or memory ran out),
2 bad usage, an unreadable LIST, or a request over --max-lines.)";

// CLI11 puts two blank lines after each group of options and none after the description.
std::string Tidy(std::string help) {
    help.insert(help.find('\n') + 1, "\n");
    for (std::size_t pos; (pos = help.find("\n\n\n")) != std::string::npos;) help.erase(pos, 1);
    return help;
}

// Fills request from the arguments; returns the exit code when the run ends here.
std::optional<int> Parse(const std::vector<std::string>& args, Request& request) {
    CLI::App app{"Combines keyword lists into match-type keyword lines for search advertising.",
                 kName};
    app.allow_windows_style_options(false);
    app.get_formatter()->column_width(24);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string(kName) + " " + LEXIWEAVE_VERSION,
                         "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");

    std::array<std::string, 3> lists;
    const char* const listHelp[3] = {
        "First keyword list (- for standard input)",
        "Second keyword list",
        "Third keyword list, put at either end of every pair",
    };
    std::array<CLI::Option*, 3> listOptions{};
    for (int i = 0; i < 3; ++i)
        listOptions[i] = app.add_option("LIST" + std::to_string(i + 1), lists[i], listHelp[i])
                             ->type_name("");
    listOptions[0]->required();

    app.add_flag("-b,--broad", request.broad, "Write the broad form: red shoes (the default)")
        ->group("Forms");
    app.add_flag("-p,--phrase", request.phrase, "Write the phrase form: \"red shoes\"")
        ->group("Forms");
    app.add_flag("-e,--exact", request.exact, "Write the exact form: [red shoes]")
        ->group("Forms");

    app.add_option("-o,--output", request.output, "Write Results 2 to FILE, not standard output")
        ->type_name("FILE")
        ->group("Output");
    app.add_option("--pairs", request.pairs, "Also write Results 1 (LIST1 with LIST2) to FILE")
        ->type_name("FILE")
        ->group("Output");
    app.add_flag("--count", request.count,
                 "Print the line count of Results 2 on standard error")
        ->group("Output");
    app.add_option("--eol", request.eol, "Line ends of the results (default: " + request.eol + ")")
        ->type_name("lf|crlf")
        ->check(CLI::IsMember({"lf", "crlf"}).description(""))
        ->group("Output");
    app.add_option("--max-lines", request.maxLines,
                   "Refuse a request that would make more than N lines,\n"
                   "all forms together (default: " + std::to_string(kDefaultMaxLines) +
                       "; 0: no limit)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& value) {
                return !value.empty() && value.find_first_not_of("0123456789") == value.npos
                           ? std::string()
                           : "not a whole number of 0 or more: " + value;
            },
            ""))
        ->group("Output");

    std::string ignored;
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        WriteToStdout(Tidy(app.help()), ignored);
        return kSuccess;
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        Complain(std::string(e.what()) + "\nRun '" + kName + " --help' to see the options.");
        return kBadRequest;
    }

    for (int i = 0; i < 3; ++i)
        if (listOptions[i]->count() > 0) request.lists[i] = lists[i];
    int fromStdin = 0;
    for (const auto& list : request.lists) fromStdin += list == "-";
    if (fromStdin > 1) {
        Complain("only one LIST can be - (standard input)");
        return kBadRequest;
    }
    if (request.pairs == "-" && request.output == "-") {
        Complain("--pairs - needs -o FILE: only one result can go to standard output");
        return kBadRequest;
    }
    if (request.pairs && request.output != "-" && NameSameFile(*request.pairs, request.output)) {
        Complain("-o and --pairs name the same file " + Quoted(request.output));
        return kBadRequest;
    }
    if (!request.broad && !request.phrase && !request.exact) request.broad = true;
    return std::nullopt;
}

// Where a result goes, and what it holds.
struct Destination {
    std::string path;  // "-" for standard output
    Text* text;
};

int Run(const std::vector<std::string>& args) {
    Request request;
    if (const std::optional<int> exit = Parse(args, request)) return *exit;
    CProgressLine progress(StderrIsTerminal());

    std::array<Text, 3> lists;
    for (int i = 0; i < 3; ++i) {
        if (!request.lists[i]) continue;
        std::string bytes;
        std::string reason;
        if (!ReadWholeFile(*request.lists[i], bytes, reason)) {
            const std::string name =
                *request.lists[i] == "-" ? "standard input" : Quoted(*request.lists[i]);
            Complain("cannot read LIST" + std::to_string(i + 1) + " " + name + ": " + reason);
            return kBadRequest;
        }
        lists[i] = ListTextFromBytes(bytes);
    }

    CKeywordCombiner combiner;
    const GenerationEstimate estimate = combiner.Estimate(
        lists[0], lists[1], lists[2], request.broad, request.phrase, request.exact);
    if (request.maxLines != 0 && estimate.lines > request.maxLines) {
        Complain("this request would make " + std::to_string(estimate.lines) +
                 " lines before duplicates are removed (up to " + SizeText(estimate.bytes) +
                 "), more than --max-lines allows (" + std::to_string(request.maxLines) +
                 "); shorten the lists or raise --max-lines (0 for no limit)");
        return kBadRequest;
    }

    combiner.SetProgressHandler(
        [&](std::uint64_t done, std::uint64_t total) { progress.Generated(done, total); });
    Text results1;
    Text results2;
    std::uint64_t count = 0;
    try {
        count = combiner.Generate(std::move(lists[0]), std::move(lists[1]), std::move(lists[2]),
                                  &results1, &results2, request.broad, request.phrase,
                                  request.exact);
        if (request.eol == "lf") {
            UseLineFeeds(results1);
            UseLineFeeds(results2);
        }
    } catch (const std::bad_alloc&) {
        progress.Clear();
        Complain("not enough memory for the " + std::to_string(estimate.lines) +
                 " lines of this request; shorten the lists");
        return kOutputFailed;
    }

    std::vector<Destination> destinations{{request.output, &results2}};
    if (request.pairs) destinations.push_back({*request.pairs, &results1});

    // Every file is complete before the first replaces its target, so a failure leaves all
    // targets as they were (unless the rename itself fails).
    std::vector<CFileReplacement> files(destinations.size());
    std::string reason;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const Destination& to = destinations[i];
        if (to.path == "-") continue;
        progress.Step("writing " + Quoted(to.path));
        if (!files[i].Stage(to.path, *to.text, reason)) {
            progress.Clear();
            Complain("cannot write " + Quoted(to.path) + ": " + reason);
            return kOutputFailed;
        }
    }
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const Destination& to = destinations[i];
        if (to.path == "-") continue;
        if (!files[i].Commit(reason)) {
            progress.Clear();
            Complain("cannot replace " + Quoted(to.path) + ": " + reason);
            return kOutputFailed;
        }
    }
    progress.Clear();
    for (const Destination& to : destinations) {
        if (to.path == "-" && !WriteToStdout(*to.text, reason)) {
            Complain("cannot write to standard output: " + reason);
            return kOutputFailed;
        }
    }
    if (request.count) WriteToStderr(std::to_string(count) + "\n");
    return kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
    UseBinaryStandardStreams();
    return Run(Utf8Arguments(argc, argv));
}
