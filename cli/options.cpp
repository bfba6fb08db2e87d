#include "options.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "version.h"

#ifndef LEXIWEAVE_CLI_NAME
#ifdef _WIN32
#define LEXIWEAVE_CLI_NAME "lexiweave-cli"
#else
#define LEXIWEAVE_CLI_NAME "lexiweave"
#endif
#endif

const char* const kProgramName = LEXIWEAVE_CLI_NAME;

namespace {

const char* const kFooter = R"(Each LIST is a text file with one keyword per line, or - for standard input.
A missing LIST2 or LIST3 counts as an empty list. Every keyword of LIST1 is
paired with every keyword of LIST2, in both orders (Results 1); every pair is
combined with every keyword of LIST3, in both orders (Results 2). Empty and
repeated lines are removed. Files may be UTF-8, with or without a byte-order
mark, or UTF-16, with or without one; any line ends are read. A file in
another encoding is refused unless --encoding names it. Output is UTF-8.

Editor tables (google-ads-editor, microsoft-ads, csv) are UTF-8 with a
byte-order mark, a header row and CR LF row ends, whatever --eol says; a field
holding a comma, a quote or a line break is put in quotes.

Examples:
  )" LEXIWEAVE_CLI_NAME R"( -b -p colours.txt shoes.txt cheap.txt -o keywords.txt
  )" LEXIWEAVE_CLI_NAME R"( --encoding windows-1252 ansi-list.txt shoes.txt
  )" LEXIWEAVE_CLI_NAME R"( --format google-ads-editor --check google -p -e \
      --campaign Shoes --ad-group-from 1 colours.txt shoes.txt -o ads.csv
  )" LEXIWEAVE_CLI_NAME R"( --negative -p -e --format microsoft-ads free.txt -o neg.csv

Exit status: 0 done; 1 a result could not be written or memory ran out; 2 bad
usage, an unreadable or undecodable LIST, or a request over --max-lines; 130,
143 or 129 interrupted by Ctrl-C, kill or hang-up. Unless the status is 0, no
file was replaced.)";

// CLI11 puts two blank lines after each group of options and none after the description.
std::string Tidy(std::string help) {
    help.insert(help.find('\n') + 1, "\n");
    for (std::size_t pos; (pos = help.find("\n\n\n")) != std::string::npos;) help.erase(pos, 1);
    return help;
}

// `-o --count` would otherwise write a file named --count, and `-o ''` fail only at the end.
CLI::Validator PlainValue(bool fileName = false) {
    return CLI::Validator(
        [fileName](std::string& value) -> std::string {
            if (value.empty()) return "an empty value";
            if (value.front() == '-' && value != "-")
                return "'" + value + "' looks like an option" +
                       (fileName ? " (write ./" + value + " for a file of that name)" : "");
            return {};
        },
        "");
}

// A value parse reads (into something that tests true), or a refusal naming the choices.
template <typename Parse>
CLI::Validator OneOf(Parse parse, std::string choices) {
    return CLI::Validator(
        [parse, choices](std::string& value) {
            return parse(value) ? std::string() : "not one of " + choices + ": " + value;
        },
        "");
}

// Decimal digits only: a leading zero is not octal, and a number too large for the count is
// refused, not taken as no limit.
std::optional<std::uint64_t> WholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || text.find_first_not_of("0123456789") != text.npos) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args, const OptionStreams& streams) {
    const auto complain = [&](const std::string& message) {
        streams.err(std::string(kProgramName) + ": " + message + "\n");
        return ParsedOptions{std::nullopt, kBadRequest};
    };
    Request request;
    CLI::App app{"Combines keyword lists into match-type keyword lines for search advertising.",
                 kProgramName};
    app.allow_windows_style_options(false);
    app.get_formatter()->column_width(24);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string(kProgramName) + " " + LEXIWEAVE_VERSION,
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
        ->check(PlainValue(true))
        ->group("Output");
    app.add_option("--pairs", request.pairs, "Also write Results 1 (LIST1 with LIST2) to FILE")
        ->type_name("FILE")
        ->check(PlainValue(true))
        ->group("Output");
    app.add_flag("--count", request.count,
                 "Print the line count of Results 2 on standard error")
        ->group("Output");
#ifdef _WIN32
    std::string eol = "crlf";
#else
    std::string eol = "lf";
#endif
    app.add_option("--eol", eol, "Line ends of the results (default: " + eol + ")")
        ->type_name("lf|crlf")
        ->check(PlainValue())
        ->check(CLI::IsMember({"lf", "crlf"}).description(""))
        ->group("Output");
    std::string maxLines;
    app.add_option("--max-lines", maxLines,
                   "Refuse a request that would make more than N lines,\n"
                   "all forms together, or need more memory than is free\n"
                   "(default: " + std::to_string(kDefaultMaxLines) +
                       "; 0: no limit on either)")
        ->type_name("N")
        ->check(PlainValue())
        ->check(CLI::Validator(
            [](std::string& value) {
                return WholeNumber(value) ? std::string()
                                          : "not a whole number from 0 to " +
                                                std::to_string(UINT64_MAX) + ": " + value;
            },
            ""))
        ->group("Output");
    std::string encoding;
    app.add_option("--encoding", encoding,
                   "Read every LIST as utf-8, utf-16le, utf-16be or\n"
                   "windows-1252 (default: told from the bytes)")
        ->type_name("NAME")
        ->check(PlainValue())
        ->check(OneOf(ListEncodingFromName, "utf-8, utf-16le, utf-16be, windows-1252"))
        ->group("Input");

    CampaignOptions& campaign = request.campaign;
    std::string platform, format, campaignName, adGroup, adGroupFrom;
    std::optional<std::string> report;
    app.add_option("--check", platform,
                   "Check every keyword against the platform's rules\n"
                   "(google, microsoft or amazon) and report on\n"
                   "standard error; the exit status stays the same.\n"
                   "Example: --check google")
        ->type_name("PLATFORM")
        ->check(PlainValue())
        ->check(OneOf(ParsePlatform, "google, microsoft, amazon"))
        ->group("Campaign");
    app.add_flag("--drop-invalid", campaign.dropInvalid,
                 "With --check: leave out every keyword that fails,\n"
                 "in all its forms; --count then counts what is left.\n"
                 "Example: --check amazon --drop-invalid")
        ->group("Campaign");
    app.add_option("--report", report,
                   "With --check: write every failing keyword and its\n"
                   "reasons to FILE (CSV). Example: --report failing.csv")
        ->type_name("FILE")
        ->check(PlainValue(true))
        ->group("Campaign");
    app.add_flag("--negative", campaign.negative,
                 "Write negative keywords: -red shoes, -\"red shoes\",\n"
                 "-[red shoes]. Example: --negative -p -e")
        ->group("Campaign");
    app.add_option("--format", format,
                   "text (the default: lines as above), google-ads-editor,\n"
                   "microsoft-ads (bulk file) or csv (keyword, match\n"
                   "type); --pairs takes the same. Example: --format csv")
        ->type_name("FORMAT")
        ->check(PlainValue())
        ->check(OneOf(ParseExportFormat, "text, google-ads-editor, microsoft-ads, csv"))
        ->group("Campaign");
    app.add_option("--campaign", campaignName,
                   "Campaign of every row of an editor table (default:\n"
                   "Campaign 1). Example: --campaign \"Shoes, summer\"")
        ->type_name("NAME")
        ->check(PlainValue())
        ->group("Campaign");
    app.add_option("--ad-group", adGroup,
                   "Ad group of every row (default: Ad group 1), or of\n"
                   "rows --ad-group-from finds no keyword for.\n"
                   "Example: --ad-group \"Red shoes\"")
        ->type_name("NAME")
        ->check(PlainValue())
        ->group("Campaign");
    app.add_option("--ad-group-from", adGroupFrom,
                   "Name each row's ad group after its keyword from\n"
                   "LIST1, LIST2 or LIST3; a line made more than once\n"
                   "keeps the group of its first making.\n"
                   "Example: --ad-group-from 1 (one group per colour)")
        ->type_name("N")
        ->check(CLI::IsMember({"1", "2", "3"}).description(""))
        ->group("Campaign");

    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        if (streams.out(Tidy(app.help()))) return {std::nullopt, kSuccess};
        streams.err(std::string(kProgramName) + ": cannot write the help to standard output\n");
        return {std::nullopt, kOutputFailed};
    } catch (const CLI::CallForVersion& e) {
        if (streams.out(std::string(e.what()) + "\n")) return {std::nullopt, kSuccess};
        streams.err(std::string(kProgramName) +
                    ": cannot write the version to standard output\n");
        return {std::nullopt, kOutputFailed};
    } catch (const CLI::ParseError& e) {
        return complain(std::string(e.what()) + "\nRun '" + kProgramName +
                        " --help' to see the options.");
    }

    for (int i = 0; i < 3; ++i)
        if (listOptions[i]->count() > 0) request.lists[i] = lists[i];
    int fromStdin = 0;
    for (const auto& list : request.lists) fromStdin += list == "-";
    if (fromStdin > 1) return complain("only one LIST can be - (standard input)");
    if (request.pairs == "-" && request.output == "-")
        return complain("--pairs - needs -o FILE: only one result can go to standard output");
    if (!platform.empty()) campaign.check = ParsePlatform(platform);
    if (!format.empty()) campaign.format = *ParseExportFormat(format);
    if (campaign.dropInvalid && !campaign.check)
        return complain("--drop-invalid needs --check PLATFORM");
    if (report && !campaign.check) return complain("--report needs --check PLATFORM");
    campaign.report = report;
    if (report == "-" && (request.output == "-" || request.pairs == "-"))
        return complain("--report - needs -o FILE (and --pairs FILE): only one output can go to "
                        "standard output");
    for (const auto& [option, value] : {std::pair<const char*, const std::string&>{
                                            "--campaign", campaignName},
                                        {"--ad-group", adGroup},
                                        {"--ad-group-from", adGroupFrom}}) {
        if (!value.empty() && !NamesRows(campaign.format))
            return complain(std::string(option) +
                            " needs --format google-ads-editor or microsoft-ads: the other "
                            "formats have no campaign or ad group");
    }
    if (!campaignName.empty()) campaign.campaign = campaignName;
    if (!adGroup.empty()) campaign.adGroup = adGroup;
    if (!adGroupFrom.empty()) {
        campaign.adGroupFrom = adGroupFrom[0] - '0';
        if (!request.lists[campaign.adGroupFrom - 1])
            return complain("--ad-group-from " + adGroupFrom + " needs LIST" + adGroupFrom +
                            " to name the ad groups after");
    }
    if (!request.broad && !request.phrase && !request.exact) request.broad = true;
    request.lineFeeds = eol == "lf";
    if (!maxLines.empty()) request.maxLines = *WholeNumber(maxLines);
    if (!encoding.empty()) request.encoding = *ListEncodingFromName(encoding);
    return {std::move(request), kSuccess};
}
