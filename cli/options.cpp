#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>

#include "os/files.h"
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

// The help's description column starts at 24 and ends within 80 columns.
constexpr std::size_t kDescriptionWidth = 54;

// The tables take their own row ends, whatever --eol says.
std::string TableFormatNames() {
    return ChoiceNamesWhere(kExportFormatChoices,
                            [](ExportFormat format) { return format != ExportFormat::Lines; });
}

std::string Footer() {
    const std::string program = kProgramName;
    return R"(Each LIST is a text file with one keyword per line, or - for standard input.
A missing LIST2 or LIST3 counts as an empty list. Every keyword of LIST1 is
paired with every keyword of LIST2, in both orders (Results 1); every pair is
combined with every keyword of LIST3, in both orders (Results 2). A keyword
in match syntax ([red], "red") is that keyword: one marker comes off each end
before it is combined. Empty and repeated lines are removed, each line once
whatever forms make it. Files may be UTF-8, with or without a byte-order
mark, or UTF-16, with or without one; any line ends are read. A file in
another encoding is refused unless --encoding names it (a list saved as
"ANSI": --encoding windows-1252), and so is one that is not text (NUL bytes,
control characters). Output is UTF-8.

With --pattern the LISTs, up to nine, are combined in the orders named only,
pattern after pattern, the keyword of a pattern's first LIST changing slowest;
a line made again is left out. For cheap.txt (cheap, waterproof), shoes.txt
(running shoes, hiking boots) and places.txt (london, near me):
  )" + program + R"( cheap.txt shoes.txt places.txt --pattern "2, 2 3, 1 2 3" --count
writes the shoes alone (running shoes, hiking boots), then each in each place
(running shoes london, running shoes near me, ...), then each of those behind
each of cheap.txt (cheap running shoes london, ...): 14 lines, and on standard
error 14, then pattern 2: 2, pattern 2 3: 4 and pattern 1 2 3: 8. Both orders
would make 32 lines of all three, such as london cheap running shoes, and
never the shoes alone.

Editor tables ()" + TableFormatNames() + R"() are UTF-8 with a
byte-order mark, a header row and CR LF row ends, whatever --eol says; a field
holding a comma, a quote or a line break is put in quotes. The csv table and
the --report, made to be opened in a spreadsheet, write a field beginning with
= + - @ (which a spreadsheet runs as a formula) as text, "'=1+1", unless
--no-formula-guard is given. The editors' tables keep every keyword as it is;
when some begin with = or @, standard error says how many.

Examples:
  )" + program + R"( -b -p colours.txt shoes.txt cheap.txt -o keywords.txt
  )" + program + R"( --encoding windows-1252 ansi-list.txt shoes.txt
  )" + program + R"( --format google-ads-editor --check google -p -e \
      --campaign Shoes --ad-group-from 1 colours.txt shoes.txt -o ads.csv
  )" + program + R"( --negative -p -e --format microsoft-ads free.txt -o neg.csv
  )" + program + R"( --pattern "1 2" --join none --lowercase brands.txt goods.txt

Outputs (-o, --pairs, --report) are checked before any work: two names of one
file, standard output's included, are refused. Files are replaced together
once every output is written; -, /dev/stdout, /dev/fd/N and devices are
written as they are open, never replaced.

Exit status: 0 done; 1 a result could not be written, would hold no keyword
(all dropped or left out) or more than a platform takes, or memory ran out;
2 bad usage, an unreadable or undecodable LIST, or a request over --max-lines;
130, 143 or 129 interrupted by Ctrl-C, kill or hang-up. Unless the status is 0,
no file was replaced.)";
}

// CLI11 puts two blank lines after each group of options and none after the description.
std::string Tidy(std::string help) {
    help.insert(help.find('\n') + 1, "\n");
    for (std::size_t pos; (pos = help.find("\n\n\n")) != std::string::npos;) help.erase(pos, 1);
    return help;
}

// Breaks each line of text at spaces to fit the description column, for descriptions that
// hold a list of names and so cannot be broken by hand.
std::string Wrapped(std::string_view text) {
    std::string out;
    std::size_t lineStart = 0;
    while (!text.empty()) {
        const std::size_t space = text.find_first_of(" \n");
        const std::string_view word = text.substr(0, space);
        if (out.size() > lineStart && out.size() - lineStart + 1 + word.size() > kDescriptionWidth) {
            out += '\n';
            lineStart = out.size();
        } else if (out.size() > lineStart) {
            out += ' ';
        }
        out += word;
        if (space == std::string_view::npos) break;
        if (text[space] == '\n') {
            out += '\n';
            lineStart = out.size();
        }
        text.remove_prefix(space + 1);
    }
    return out;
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

// A name of the table, or a refusal that lists them all.
template <typename Value, std::size_t N>
CLI::Validator OneOf(const NamedChoice<Value> (&table)[N]) {
    return CLI::Validator(
        [&table](std::string& value) {
            return FindChoice(table, value) ? std::string()
                                             : "not one of " + ChoiceNames(table) + ": " + value;
        },
        "");
}

// An option whose value is one of a table's names; target takes the value it names.
template <typename Value, std::size_t N, typename Target>
CLI::Option* AddChoice(CLI::App& app, const std::string& name,
                       const NamedChoice<Value> (&table)[N], Target& target,
                       const std::string& description) {
    return app
        .add_option_function<std::string>(
            name, [&table, &target](const std::string& value) { target = *FindChoice(table, value); },
            description)
        ->check(PlainValue())
        ->check(OneOf(table));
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

// What the options are read into; the request takes most of it directly.
struct OptionValues {
    Request request;
    std::array<std::string, 3> lists;
    std::array<CLI::Option*, 3> listOptions{};
    std::vector<std::string> moreLists;  // LIST4 and on
    std::vector<std::string> patterns;   // each --pattern as given
    LineEnds lineEnds = kDefaultLineEnds;
    std::string maxLines;
    std::string adGroupListOrKeyword;  // --ad-group-from: a list's number, or keyword
    std::string maxPerAdGroup;
    std::string maxCpc;  // --max-cpc as given: one bid, or forms and bids
    bool createCampaign = false;
    std::string dailyBudget;
    bool noFormulaGuard = false;
    std::vector<std::string> minimums;  // each --min as given
};

// --join takes the engine's names.
const NamedChoice<Joiner> kJoinerChoices[] = {{Joiner::Space, JoinerName(Joiner::Space)},
                                              {Joiner::None, JoinerName(Joiner::None)}};

void DeclareLists(CLI::App& app, OptionValues& values) {
    const char* const help[3] = {
        "First keyword list (- for standard input)",
        "Second keyword list",
        "Third keyword list, put at either end of every pair",
    };
    for (int i = 0; i < 3; ++i)
        values.listOptions[i] =
            app.add_option("LIST" + std::to_string(i + 1), values.lists[i], help[i])
                ->type_name("");
    values.listOptions[0]->required();
    // Taken without limit here, so that one too many is refused with the number allowed.
    app.add_option("LIST4", values.moreLists,
                   "LIST4 to LIST" + std::to_string(kMaxKeywordLists) + ", for --pattern")
        ->type_name("");
}

bool& FormFlag(Request& request, MatchForm form) {
    switch (form) {
    case MatchForm::Phrase: return request.phrase;
    case MatchForm::Exact: return request.exact;
    case MatchForm::Broad: break;
    }
    return request.broad;
}

// -b,--broad and so on, each with an example of its form.
void DeclareForms(CLI::App& app, OptionValues& values) {
    for (const NamedChoice<MatchForm>& form : kMatchFormChoices) {
        const std::string name(form.name);
        std::string example;
        AppendKeywordInForm(example, "red shoes", form.value, false);
        app.add_flag("-" + name.substr(0, 1) + ",--" + name, FormFlag(values.request, form.value),
                     "Write the " + name + " form: " + example +
                         (form.value == MatchForm::Broad ? " (the default)" : ""))
            ->group("Forms");
    }
}

void DeclareOutput(CLI::App& app, OptionValues& values) {
    Request& request = values.request;
    app.add_option("-o,--output", request.output,
                   "Write Results 2, or with --pattern the patterns'\n"
                   "lines, to FILE, not standard output")
        ->type_name("FILE")
        ->check(PlainValue(true))
        ->group("Output");
    app.add_option("--pairs", request.pairs,
                   "Also write Results 1 (LIST1 with LIST2) to FILE;\n"
                   "not with --pattern")
        ->type_name("FILE")
        ->check(PlainValue(true))
        ->group("Output");
    app.add_flag("--count", request.count,
                 "Print the line count of Results 2 on standard error;\n"
                 "with --pattern, then what each pattern added")
        ->group("Output");
    AddChoice(app, "--eol", kLineEndChoices, values.lineEnds,
              "Line ends of the results (default: " +
                  std::string(ChoiceOf(kLineEndChoices, kDefaultLineEnds).name) + ")")
        ->type_name(ChoiceNames(kLineEndChoices, "|"))
        ->group("Output");
    app.add_option("--max-lines", values.maxLines,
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
}

// How the lists are combined, and what every line is made uniform in.
void DeclareCombination(CLI::App& app, OptionValues& values) {
    LineStyle& style = values.request.style;
    app.add_option("--pattern", values.patterns,
                   "Combine the lists in this order only, in place of\n"
                   "both orders: \"2 3\" is each keyword of LIST2 with\n"
                   "each of LIST3 after it. Give it again, or separate\n"
                   "patterns by commas, for more: --pattern \"2, 2 3\"")
        ->type_name("\"2 3\"")
        ->allow_extra_args(false)
        ->check(CLI::Validator(
            [](std::string& value) { return ParsePatterns(value).error; }, ""))
        ->group("Combination");
    AddChoice(app, "--join", kJoinerChoices, style.joiner,
              "What stands between the keywords of a line\n(default: " +
                  std::string(JoinerName(Joiner::Space)) +
                  "; none for Chinese, Japanese, Thai)")
        ->type_name(ChoiceNames(kJoinerChoices, "|"))
        ->group("Combination");
    app.add_flag("--lowercase", style.lowercase,
                 "Write every line in small letters, so lines that\n"
                 "differ only in letter case become one")
        ->group("Combination");
    app.add_flag("--no-repeated-words", style.noRepeatedWords,
                 "Leave out every line that says a word twice, in any\n"
                 "letter case: emergency emergency plumber (counted\n"
                 "as each pattern's lines are)")
        ->group("Combination");
    app.add_flag("--squeeze-spaces", style.squeezeSpaces,
                 "Write each run of white space inside a line as\n"
                 "one space, and none at its ends (Unicode's white\n"
                 "space: no-break and ideographic spaces too)")
        ->group("Combination");
}

void DeclareInput(CLI::App& app, OptionValues& values) {
    AddChoice(app, "--encoding", kListEncodingChoices, values.request.encoding,
              Wrapped("Read every LIST as " + ChoiceNames(kListEncodingChoices, ", ", " or ") +
                      " (default: told from the bytes)"))
        ->type_name("NAME")
        ->group("Input");
}

// A LIST that is a table: which of its columns, and which of its rows.
void DeclareTables(CLI::App& app, OptionValues& values) {
    app.add_option("--column", values.request.tables.column,
                   "Read each LIST that is a table (a .csv or .tsv\n"
                   "file, tab-separated cells, or a header holding\n"
                   "NAME) by this column: NAME in any letter case, or\n"
                   "N from 1. Without it a table is read by the column\n"
                   "its header names Keyword, Search term...; plain\n"
                   "lists stay lines. Example: --column \"Search term\"")
        ->type_name("NAME|N")
        ->check(PlainValue())
        ->check(CLI::Validator(
            [](std::string& value) {
                return IsColumnNumber(value) && value.find_first_not_of('0') == std::string::npos
                           ? "a column is numbered from 1: " + value
                           : std::string();
            },
            ""))
        ->group("Tables");
    app.add_option("--min", values.minimums,
                   "Only a table's rows whose COLUMN holds at least N\n"
                   "(N as 1000, 2.5K or 12.5; cells as reports write\n"
                   "them: 1,000, 12.5%, a range by its lower end); a\n"
                   "row without a number there is left out. Again for\n"
                   "more. Example: --min \"Avg. monthly searches=1000\"")
        ->type_name("COLUMN=N")
        ->allow_extra_args(false)
        ->check(CLI::Validator(
            [](std::string& value) {
                std::string why;
                return ParseColumnMinimum(value, why) ? std::string() : why;
            },
            ""))
        ->group("Tables");
}

// How the --format description names a format beyond its name, where it needs more.
std::string_view FormatHelpNote(ExportFormat format) {
    switch (format) {
    case ExportFormat::Lines: return " (the default: lines as above)";
    case ExportFormat::MicrosoftAds: return " (bulk file)";
    case ExportFormat::Csv: return " (keyword, match type)";
    case ExportFormat::GoogleAdsEditor: break;
    }
    return "";
}

std::string FormatHelp() {
    std::string formats;
    for (std::size_t i = 0; i < std::size(kExportFormatChoices); ++i) {
        if (i > 0) formats += i + 1 == std::size(kExportFormatChoices) ? " or " : ", ";
        formats.append(kExportFormatChoices[i].name)
            .append(FormatHelpNote(kExportFormatChoices[i].value));
    }
    return Wrapped(formats + "; --pairs takes the same. Example: --format csv");
}

// The check against a platform's rules, and what it does with the failing keywords.
void DeclareCheck(CLI::App& app, CampaignOptions& campaign) {
    AddChoice(app, "--check", kPlatformChoices, campaign.check,
              "Check every keyword against the platform's rules\n(" +
                  ChoiceNames(kPlatformChoices, ", ", " or ") +
                  ") and report on\n"
                  "standard error; the exit status stays the same.\n"
                  "Example: --check google")
        ->type_name("PLATFORM")
        ->group("Campaign");
    app.add_flag("--drop-invalid", campaign.dropInvalid,
                 "With --check: leave out every keyword that fails,\n"
                 "in all its forms; --count then counts what is left.\n"
                 "Example: --check amazon --drop-invalid")
        ->group("Campaign");
    app.add_option("--report", campaign.report,
                   "With --check: write every failing keyword and its\n"
                   "reasons to FILE (CSV). Example: --report failing.csv")
        ->type_name("FILE")
        ->check(PlainValue(true))
        ->group("Campaign");
}

// What the lines are written as: negative keywords, and the table's format.
void DeclareFormat(CLI::App& app, OptionValues& values) {
    TableChoices& table = values.request.campaign.table;
    app.add_flag("--negative", table.negatives,
                 "Write negative keywords: -red shoes, -\"red shoes\",\n"
                 "-[red shoes]. Example: --negative -p -e")
        ->group("Campaign");
    AddChoice(app, "--format", kExportFormatChoices, table.format, FormatHelp())
        ->type_name("FORMAT")
        ->group("Campaign");
    app.add_flag("--no-formula-guard", values.noFormulaGuard,
                 "Write the fields of --format csv and --report as\n"
                 "they are, also those beginning with = + - @ that a\n"
                 "spreadsheet would run as a formula (by default\n"
                 "written as text: \"'=1+1\"); for scripts that read\n"
                 "the tables themselves")
        ->group("Campaign");
}

// The names an editor's table gives its rows.
void DeclareNames(CLI::App& app, TableChoices& table) {
    app.add_option("--campaign", table.campaign,
                   "Campaign of every row of an editor table (default:\n" +
                       std::string(kDefaultCampaign) +
                       "), trimmed; refused when blank, longer\n"
                       "than " + std::to_string(kMaxNameCharacters) +
                       " characters, with control characters or\n"
                       "beginning with = or @ (so is --ad-group).\n"
                       "Example: --campaign \"Shoes, summer\"")
        ->type_name("NAME")
        ->check(PlainValue())
        ->group("Campaign");
    app.add_option("--ad-group", table.adGroup,
                   "Ad group of every row (default: " + std::string(kDefaultAdGroup) +
                       "), or of\n"
                       "rows --ad-group-from finds no keyword for.\n"
                       "Example: --ad-group \"Red shoes\"")
        ->type_name("NAME")
        ->check(PlainValue())
        ->group("Campaign");
}

// How an editor's table makes its ad groups.
void DeclareAdGroups(CLI::App& app, OptionValues& values) {
    TableChoices& table = values.request.campaign.table;
    app.add_option("--ad-group-from", values.adGroupListOrKeyword,
                   "Name each row's ad group after its keyword from\n"
                   "LIST1, LIST2 or LIST3 (with --pattern, any LIST a\n"
                   "pattern names; rows of a pattern without it take\n"
                   "--ad-group); a line made more than once keeps the\n"
                   "group of its first making. keyword: one group per\n"
                   "keyword, named after it, holding all its forms.\n"
                   "Example: --ad-group-from 1 (one group per colour)")
        ->type_name("N|keyword")
        ->check(CLI::Validator(
            [](std::string& value) {
                if (EqualsIgnoringAsciiCase(value, "keyword")) return std::string();
                return value.size() == 1 && value[0] >= '1' &&
                               value[0] < '1' + kMaxKeywordLists
                           ? std::string()
                           : "a list's number, from 1 to " + std::to_string(kMaxKeywordLists) +
                                 ", or keyword: " + value;
            },
            ""))
        ->group("Campaign");
    app.add_option("--ad-group-name", table.nameTemplate,
                   "With --ad-group-from: name each ad group made from a\n"
                   "keyword by TEMPLATE, {keyword} standing for it as it\n"
                   "is and {Keyword} for it with each word's first\n"
                   "letter a capital. Example: --ad-group-name\n"
                   "\"UK | {Keyword}\" names the group of blocked drain\n"
                   "UK | Blocked Drain")
        ->type_name("TEMPLATE")
        ->check(PlainValue())
        ->group("Campaign");
    app.add_option("--max-per-ad-group", values.maxPerAdGroup,
                   "Split an ad group with more keywords than N, in\n"
                   "order, into \"Name\", \"Name (2)\", ... (default: the\n"
                   "platform's limit, " + WithThousands(MaxKeywordsPerAdGroup(ExportFormat::GoogleAdsEditor)) +
                       " for both editors; 0: never)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& value) {
                return WholeNumber(value) ? std::string() : "not a whole number: " + value;
            },
            ""))
        ->group("Campaign");
    app.add_flag("--negative-sculpting", table.sculpting,
                 "Give every ad group the keywords of the campaign's\n"
                 "other ad groups as negative exact keywords, so each\n"
                 "search reaches the group that holds its keyword")
        ->group("Campaign");
    app.add_flag("--create-ad-groups", table.adGroupRecords,
                 "microsoft-ads: an Ad Group record (Paused) before\n"
                 "each group's keywords, so an upload into an existing\n"
                 "campaign creates its groups")
        ->group("Campaign");
}

// The Campaign record a Microsoft upload creates its campaign with.
void DeclareCampaignRecord(CLI::App& app, OptionValues& values) {
    app.add_flag("--create-campaign", values.createCampaign,
                 "microsoft-ads: a Campaign record first, so the upload\n"
                 "creates the campaign: Paused, a Search campaign with\n"
                 "--daily-budget as its daily standard budget, every\n"
                 "language, time zone Greenwich Mean Time (London),\n"
                 "which Microsoft keeps once the campaign has ad groups.\n"
                 "Example: --create-campaign --daily-budget 50")
        ->group("Campaign");
    app.add_option("--daily-budget", values.dailyBudget,
                   "With --create-campaign: the campaign's daily budget,\n"
                   "such as 50 or 25.50")
        ->type_name("AMOUNT")
        ->check(PlainValue())
        ->group("Campaign");
}

// The campaign's own negatives, and the keywords a negative blocks.
void DeclareCampaignNegatives(CLI::App& app, CampaignOptions& campaign) {
    app.add_option("--campaign-negatives", campaign.campaignNegatives,
                   "Negative keywords of the whole campaign from FILE,\n"
                   "one a line: free (broad), \"free\" (phrase), [free]\n"
                   "(exact), a '-' in front allowed; written once, before\n"
                   "the ad groups (microsoft-ads takes broad as phrase).\n"
                   "Checked by --check and dropped by --drop-invalid as\n"
                   "keywords are. Example: --campaign-negatives neg.txt")
        ->type_name("FILE")
        ->check(PlainValue(true))
        ->group("Campaign");
    app.add_flag("--drop-blocked", campaign.dropBlocked,
                 "Leave out the keywords a negative of their own\n"
                 "campaign or ad group blocks (standard error names\n"
                 "them either way; --count counts what is left).\n"
                 "Example: --campaign-negatives neg.txt --drop-blocked")
        ->group("Campaign");
}

// What every keyword row of an editor's table carries beside its keyword.
void DeclareKeywordExtras(CLI::App& app, OptionValues& values) {
    TableChoices& table = values.request.campaign.table;
    app.add_option("--max-cpc", values.maxCpc,
                   "Maximum bid of every keyword row (Google's Max CPC\n"
                   "column, Microsoft's Bid), or of each match type, a\n"
                   "type not named getting none (its ad group's bid).\n"
                   "Example: --max-cpc exact=2.50,phrase=2.00,broad=1.00")
        ->type_name("BID|TYPE=BID,...")
        ->check(PlainValue())
        ->group("Campaign");
    app.add_option("--final-url", table.extras.finalUrl,
                   "Landing page of every keyword row, http:// or\n"
                   "https:// (each editor's Final URL column); {ad group}\n"
                   "in it stands for the row's ad group as a path:\n"
                   "https://flowfix.example/{ad group} gives\n"
                   "https://flowfix.example/blocked-drain")
        ->type_name("URL")
        ->check(PlainValue())
        ->group("Campaign");
}

// The options of the help's Campaign group, in the order it lists them.
void DeclareCampaign(CLI::App& app, OptionValues& values) {
    CampaignOptions& campaign = values.request.campaign;
    DeclareCheck(app, campaign);
    DeclareFormat(app, values);
    DeclareNames(app, campaign.table);
    DeclareAdGroups(app, values);
    DeclareCampaignRecord(app, values);
    DeclareCampaignNegatives(app, campaign);
    DeclareKeywordExtras(app, values);
}

void DeclareOptions(CLI::App& app, OptionValues& values) {
    app.allow_windows_style_options(false);
    app.get_formatter()->column_width(24);
    app.footer(Footer());
    app.set_version_flag("--version", std::string(kProgramName) + " " + LEXIWEAVE_VERSION,
                         "Print the version and exit");
    app.set_help_flag("-h,--help", "Print this help and exit");
    DeclareLists(app, values);
    DeclareForms(app, values);
    DeclareOutput(app, values);
    DeclareCombination(app, values);
    DeclareInput(app, values);
    DeclareTables(app, values);
    DeclareCampaign(app, values);
}

ParsedOptions Refuse(const OptionStreams& streams, const std::string& message) {
    streams.err(std::string(kProgramName) + ": " + message + "\n");
    return {std::nullopt, kBadRequest};
}

// Runs CLI11 over the arguments; help, version and malformed arguments end the run here.
std::optional<ParsedOptions> ParseArguments(CLI::App& app, const std::vector<std::string>& args,
                                            const OptionStreams& streams) {
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        if (streams.out(Tidy(app.help()))) return ParsedOptions{std::nullopt, kSuccess};
        streams.err(std::string(kProgramName) + ": cannot write the help to standard output\n");
        return ParsedOptions{std::nullopt, kOutputFailed};
    } catch (const CLI::CallForVersion& e) {
        if (streams.out(std::string(e.what()) + "\n")) return ParsedOptions{std::nullopt, kSuccess};
        streams.err(std::string(kProgramName) +
                    ": cannot write the version to standard output\n");
        return ParsedOptions{std::nullopt, kOutputFailed};
    } catch (const CLI::ParseError& e) {
        return Refuse(streams, std::string(e.what()) + "\nRun '" + kProgramName +
                                   " --help' to see the options.");
    }
    return std::nullopt;
}

// The values each option took alone, made into the request.
void FillRequest(OptionValues& values) {
    Request& request = values.request;
    for (int i = 0; i < 3; ++i)
        if (values.listOptions[i]->count() > 0) request.lists.push_back(values.lists[i]);
    request.lists.insert(request.lists.end(), values.moreLists.begin(), values.moreLists.end());
    for (const std::string& text : values.patterns) {
        std::vector<KeywordPattern> patterns = ParsePatterns(text).patterns;
        request.patterns.insert(request.patterns.end(), patterns.begin(), patterns.end());
    }
    if (!request.broad && !request.phrase && !request.exact) request.broad = true;
    request.lineFeeds = values.lineEnds == LineEnds::kLf;
    if (!values.maxLines.empty()) request.maxLines = *WholeNumber(values.maxLines);
    TableChoices& table = request.campaign.table;
    if (EqualsIgnoringAsciiCase(values.adGroupListOrKeyword, "keyword"))
        table.groupPerKeyword = true;
    else if (!values.adGroupListOrKeyword.empty())
        table.adGroupList = values.adGroupListOrKeyword[0] - '0';
    if (!values.maxPerAdGroup.empty()) table.splitAt = *WholeNumber(values.maxPerAdGroup);
    request.campaign.maxRows = request.maxLines;
    if (values.noFormulaGuard) table.formulas = FormulaFields::AsTheyAre;
    std::string ignored;
    for (const std::string& minimum : values.minimums)
        request.tables.minimums.push_back(*ParseColumnMinimum(minimum, ignored));
}

// Standard input can be read once: a second LIST naming it, as - or as /dev/stdin, would be
// read empty.
std::optional<std::string> StandardInputNamedTwice(const std::vector<std::string>& lists) {
    std::vector<std::size_t> named;
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (NamesStandardInput(lists[i])) named.push_back(i);
    if (named.size() < 2) return std::nullopt;
    std::string message = "only one LIST can be - (standard input)";
    const auto shown = [&](std::size_t i) {
        return "LIST" + std::to_string(i + 1) + " '" + lists[i] + "'";
    };
    if (lists[named[0]] != "-" || lists[named[1]] != "-")
        message += ": " + shown(named[0]) + " and " + shown(named[1]) + " both name it";
    return message;
}

// The rules that tie two or more options together; the first one broken, in words.
std::optional<std::string> BrokenCombination(const CLI::App& app, const OptionValues& values) {
    const Request& request = values.request;
    const CampaignOptions& campaign = request.campaign;
    const TableChoices& table = campaign.table;
    // The engine's words, for too many lists and for patterns that name a list wrongly.
    if (std::string wrong = CheckPatterns(request.patterns, request.lists.size()); !wrong.empty())
        return wrong;
    if (request.patterns.empty() && request.lists.size() > 3)
        return std::to_string(request.lists.size()) +
               " lists were given, but without --pattern only three are combined (both "
               "orders of LIST1 to LIST3); say how to combine more with --pattern, such as "
               "--pattern \"1 2 3 4\"";
    if (!request.patterns.empty() && request.pairs)
        return "--pairs writes Results 1 of both orders, which --pattern replaces: with "
               "patterns every line goes to -o (--pattern \"1 2, 2 1\" makes those pairs)";
    if (std::optional<std::string> twice = StandardInputNamedTwice(request.lists)) return twice;
    if (campaign.campaignNegatives && NamesStandardInput(*campaign.campaignNegatives) &&
        std::any_of(request.lists.begin(), request.lists.end(), NamesStandardInput))
        return "--campaign-negatives '" + *campaign.campaignNegatives +
               "' and a LIST both name standard input, which can be read once";
    if (request.pairs == "-" && request.output == "-")
        return "--pairs - needs -o FILE: only one result can go to standard output";
    if (campaign.dropInvalid && !campaign.check) return "--drop-invalid needs --check PLATFORM";
    if (campaign.report && !campaign.check) return "--report needs --check PLATFORM";
    if (campaign.report == "-" && (request.output == "-" || request.pairs == "-"))
        return "--report - needs -o FILE (and --pairs FILE): only one output can go to "
               "standard output";
    for (const char* option :
         {"--campaign", "--ad-group", "--ad-group-from", "--ad-group-name", "--max-per-ad-group",
          "--negative-sculpting", "--max-cpc", "--final-url", "--campaign-negatives",
          "--drop-blocked"}) {
        if (app.count(option) > 0 && !NamesRows(table.format))
            return std::string(option) + " needs --format " +
                   ChoiceNamesWhere(kExportFormatChoices, NamesRows, ", ", " or ") +
                   ": the other formats have no campaign or ad group";
    }
    if (app.count("--ad-group-name") > 0 && table.adGroupList == 0 && !table.groupPerKeyword)
        return "--ad-group-name names the ad groups made from keywords: it needs "
               "--ad-group-from (a LIST's number, or keyword)";
    if (values.createCampaign && table.format != ExportFormat::MicrosoftAds)
        return "--create-campaign needs --format microsoft-ads: a Google Ads Editor import "
               "creates a campaign it does not know, and the other formats have none";
    if (values.createCampaign && app.count("--daily-budget") == 0)
        return "--create-campaign needs --daily-budget AMOUNT, the new campaign's daily budget";
    if (!values.createCampaign && app.count("--daily-budget") > 0)
        return "--daily-budget is the budget of the campaign --create-campaign creates";
    if (table.adGroupRecords && table.format != ExportFormat::MicrosoftAds)
        return "--create-ad-groups needs --format microsoft-ads: only its bulk file has Ad "
               "Group records";
    if (table.sculpting && table.negatives)
        return "--negative-sculpting adds negatives to ad groups of keywords, but --negative "
               "makes every line a negative keyword";
    // Every line would be a negative keyword in a form the table cannot hold.
    const MatchForms held = NegativeFormsHeld(table.format);
    if (table.negatives && (request.Forms().Bits() & held.Bits()) == 0)
        return "--negative --format " + std::string(ExportFormatName(table.format)) +
               " with only " + MatchFormsInWords(request.Forms(), "and") +
               " chosen would write no keyword: " +
               std::string(PlatformTitle(*EditorPlatform(table.format))) +
               " takes negative keywords as " + MatchFormsInWords(held, "or") +
               " only; choose -p or -e";
    const int list = table.adGroupList;
    const std::string n = std::to_string(list);
    if (list != 0 && static_cast<std::size_t>(list) > request.lists.size())
        return "--ad-group-from " + n + " needs LIST" + n + " to name the ad groups after";
    const auto namesList = [list](const KeywordPattern& pattern) {
        return std::find(pattern.lists.begin(), pattern.lists.end(), list) != pattern.lists.end();
    };
    if (list != 0 && !request.patterns.empty() &&
        std::none_of(request.patterns.begin(), request.patterns.end(), namesList))
        return "--ad-group-from " + n + " names the ad groups after LIST" + n +
               ", but no --pattern takes its keywords";
    return std::nullopt;
}

// The names an editor's table is given, trimmed as the window trims them, then its bid and
// landing page; the first one it cannot hold, in words. A name fit for the table cannot
// break a row or run as a formula.
std::optional<std::string> RefusedName(const CLI::App& app, TableChoices& table,
                                       const OptionValues& values) {
    const struct {
        const char* option;
        std::string& name;
    } names[] = {{"--campaign", table.campaign}, {"--ad-group", table.adGroup}};
    for (const auto& [option, name] : names) {
        if (app.count(option) == 0) continue;
        name = std::string(Trim(name));
        const std::string problem = name.empty() ? "is blank" : NameProblem(name);
        if (!problem.empty()) return std::string(option) + ": the name " + problem;
    }
    if (app.count("--ad-group-name") > 0) {
        table.nameTemplate = std::string(Trim(table.nameTemplate));
        if (const std::string problem = NameTemplateProblem(table.nameTemplate); !problem.empty())
            return "--ad-group-name: the template " + problem;
    }
    if (values.createCampaign) {
        const std::string budget(Trim(values.dailyBudget));
        if (const std::string problem = BidProblem(budget); !problem.empty())
            return "--daily-budget: the budget " + problem;
        table.campaignRecord = CampaignRecord{budget};
    }
    KeywordExtras& extras = table.extras;
    if (app.count("--max-cpc") > 0) {
        std::string problem;
        const std::optional<FormBids> bids = ParseBids(values.maxCpc, problem);
        if (!bids) return "--max-cpc: " + problem;
        extras.maxCpc = *bids;
    }
    if (app.count("--final-url") > 0) {
        extras.finalUrl = std::string(Trim(extras.finalUrl));
        if (const std::string problem = UrlProblem(extras.finalUrl); !problem.empty())
            return "--final-url: the address " + problem;
    }
    return std::nullopt;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args, const OptionStreams& streams) {
    OptionValues values;
    CLI::App app{"Combines keyword lists into match-type keyword lines for search advertising.",
                 kProgramName};
    DeclareOptions(app, values);
    if (std::optional<ParsedOptions> ended = ParseArguments(app, args, streams)) return *ended;
    FillRequest(values);
    if (const std::optional<std::string> broken = BrokenCombination(app, values))
        return Refuse(streams, *broken);
    if (const std::optional<std::string> refused =
            RefusedName(app, values.request.campaign.table, values))
        return Refuse(streams, *refused);
    return {std::move(values.request), kSuccess};
}
