// lexiweave: the keyword engine from a shell, for lists too big to type and for scripts.
// It reads up to three keyword files and writes the same results as the window, byte for
// byte apart from the chosen line ends; with patterns, up to nine files in the orders named.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "campaign_output.h"
#include "generation.h"
#include "list_table.h"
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

// Help and version go to standard output, messages to standard error.
OptionStreams StandardStreams() {
    return {[](std::string_view text) {
                std::string ignored;
                return WriteToStdout(text, ignored);
            },
            [](std::string_view text) { WriteToStderr(text); }};
}

// The lines the engine makes; what a table is made of, and what the text format writes.
struct ResultTexts {
    Text results1;
    Text results2;
};

// One output on its way out. A file is staged beside its target and replaced together with
// the others at the very end; standard output, an open descriptor, a device or a FIFO is
// written as the pieces come (a path is opened at the first piece, so that a FIFO waits for
// its reader only once there is something to read). The first failure is kept and every
// later piece ignored, so a table can be handed on without checking each row.
class COutput {
public:
    COutput(const char* option, std::string path, Text* lines)
        : m_option(option), m_lines(lines) {
        m_target.path = std::move(path);
    }
    COutput(const COutput&) = delete;
    COutput& operator=(const COutput&) = delete;
    ~COutput() {
        std::string ignored;
        if (m_opened >= 0) CloseInPlaceTarget(m_opened, ignored);
    }

    const char* Option() const { return m_option; }
    const std::string& Path() const { return m_target.path; }
    OutputTarget& Target() { return m_target; }
    Text* Lines() const { return m_lines; }  // the result's lines; nullptr for the report
    bool IsStandardOutput() const { return m_target.path == "-"; }
    bool IsFile() const { return !m_target.inPlace; }
    CFileReplacement& File() { return m_file; }

    bool Write(std::string_view piece) {
        if (Failed()) return false;
        std::string reason;
        if (IsFile()) {
            if (!m_begun && !m_file.Begin(m_target.resolved, reason)) return Fail(reason);
            m_begun = true;
            return m_file.Write(piece, reason) || Fail(reason);
        }
        int descriptor = m_target.descriptor;
        if (descriptor < 0) {
            if (m_opened < 0) m_opened = OpenInPlaceTarget(m_target.resolved, reason);
            if (m_opened < 0) return Fail(reason);
            descriptor = m_opened;
        }
        int error = 0;
        if (!WriteToDescriptor(descriptor, piece, reason, &error))
            return Fail(reason, error == EPIPE);
        m_wroteInPlace = m_wroteInPlace || !piece.empty();
        return true;
    }
    // Bytes went where they cannot be taken back: standard output, a device, a descriptor.
    bool WroteInPlace() const { return m_wroteInPlace; }

    // A file is staged (begun first, when nothing was written); a path opened is closed.
    bool Finish() {
        if (Failed()) return false;
        std::string reason;
        if (IsFile()) return Write({}) && (m_file.Finish(reason) || Fail(reason));
        const int opened = std::exchange(m_opened, -1);
        return opened < 0 || CloseInPlaceTarget(opened, reason) || Fail(reason);
    }

    bool Failed() const { return !m_failure.empty(); }
    // Standard output's reader went away: the run ends as a pipeline expects.
    bool ReaderOfStandardOutputGone() const { return IsStandardOutput() && m_readerGone; }
    std::string Failure() const {
        if (IsStandardOutput()) return "cannot write to standard output: " + m_failure;
        if (m_readerGone) return "the reader of " + Quoted(Path()) + " closed the pipe";
        return "cannot write " + Quoted(Path()) + ": " + m_failure;
    }

private:
    bool Fail(const std::string& reason, bool readerGone = false) {
        m_failure = reason.empty() ? "failed" : reason;
        m_readerGone = readerGone;
        return false;
    }

    const char* m_option;
    Text* m_lines;
    OutputTarget m_target;
    CFileReplacement m_file;
    bool m_begun = false;
    int m_opened = -1;
    std::string m_failure;
    bool m_readerGone = false;
    bool m_wroteInPlace = false;
};

using Outputs = std::vector<std::unique_ptr<COutput>>;

// -o always, --pairs and --report when given; the main result first.
Outputs OutputsOf(const Request& request, ResultTexts& texts) {
    Outputs outputs;
    outputs.push_back(std::make_unique<COutput>("-o", request.output, &texts.results2));
    if (request.pairs)
        outputs.push_back(std::make_unique<COutput>("--pairs", *request.pairs, &texts.results1));
    if (request.campaign.report)
        outputs.push_back(std::make_unique<COutput>("--report", *request.campaign.report, nullptr));
    return outputs;
}

// The targets are checked before any work, so a mistyped folder costs nothing.
int CheckDestinations(Outputs& outputs) {
    std::string reason;
    for (const std::unique_ptr<COutput>& out : outputs) {
        if (CheckOutputTarget(out->Path(), out->Target(), reason)) continue;
        Complain((out->IsStandardOutput() ? std::string("cannot write to standard output")
                                          : "cannot write " + Quoted(out->Path())) +
                 ": " + reason);
        return kOutputFailed;
    }
    return kSuccess;
}

// Two outputs written to one file would leave only the last of them, or both mixed: every
// name of standard output, and of any other file, counts as that one file.
int RefuseSharedFiles(const Outputs& outputs) {
    const auto shown = [](const COutput& out) {
        return std::string(out.Option()) + " " + Quoted(out.Path()) +
               (out.IsStandardOutput() ? " (standard output)" : "");
    };
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (!NameSameFile(outputs[i]->Path(), outputs[j]->Path())) continue;
            Complain(shown(*outputs[i]) + " and " + shown(*outputs[j]) + " name the same file");
            return kBadRequest;
        }
    }
    return kSuccess;
}

// Says why an output failed, or ends the run as a pipeline expects when standard output's
// reader went away; either way no file is replaced.
int FailedOutput(Outputs& outputs, const COutput& failed, CProgressLine& progress) {
    progress.Clear();
    if (failed.ReaderOfStandardOutputGone()) {
        outputs.clear();  // the temporary files go before the process does
        EndForBrokenPipe();
    }
    Complain(failed.Failure() + "; no file was replaced");
    return kOutputFailed;
}

// What to do about a file refused for its bytes: the encoding that reads it, where one can.
std::string EncodingAdvice(const ListTextError& error) {
    switch (error.problem) {
    case ListTextProblem::kNotUtf8: {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(error.value));
        return std::string("the byte there is ") + byte +
               "; a list saved as \"ANSI\" on Windows is read with --encoding windows-1252";
    }
    case ListTextProblem::kByteOrder:
        return "name its byte order with --encoding utf-16le or --encoding utf-16be";
    case ListTextProblem::kNotUtf16:
        return "--encoding utf-16le or utf-16be reads it with U+FFFD in that place";
    case ListTextProblem::kNul:
    case ListTextProblem::kControl:
    case ListTextProblem::kUtf32:
        break;
    }
    return "if the file is text in another encoding, name it with --encoding (" +
           ChoiceNames(kListEncodingChoices) + ")";
}

// "LIST2 'shoes.txt'", "LIST1 standard input".
std::string ListName(const Request& request, std::size_t index) {
    const std::string& path = request.lists[index];
    return "LIST" + std::to_string(index + 1) + " " +
           (path == "-" ? std::string("standard input") : Quoted(path));
}

// Reads and decodes a file of lines, a LIST or the campaign negatives; on failure says why,
// naming it as what, and returns the exit status.
int ReadLines(const std::string& path, const std::string& what, ListEncoding encoding,
              Text& list) {
    std::string bytes;
    std::string reason;
    DecodedList decoded;
    try {
        // Room for the CRs that make LF line ends CR LF, so the bytes become the text in place.
        if (!ReadWholeFile(path, bytes, reason, nullptr, ReadRoom::ToDouble)) {
            Complain("cannot read " + what + ": " + reason);
            return kBadRequest;
        }
        decoded = DecodeListTextInPlace(std::move(bytes), encoding);
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        Complain("not enough memory to read " + what);
        return kOutputFailed;
    }
    if (decoded.error) {
        const ListTextError& error = *decoded.error;
        Complain("cannot read " + what + ": " + error.what + " at line " +
                 std::to_string(error.line) + ", byte offset " +
                 std::to_string(error.byteOffset) + "; " + EncodingAdvice(error));
        return kBadRequest;
    }
    list = std::move(decoded.text);
    return kSuccess;
}

int ReadList(const Request& request, std::size_t index, Text& list) {
    return ReadLines(request.lists[index], ListName(request, index), request.encoding, list);
}

// --campaign-negatives: the file read as a list is, its negatives made ready for the tables
// (checked, and dropped with --drop-invalid); what is said of them goes to said.
int ReadCampaignNegatives(Request& request, std::string& said) {
    CampaignOptions& campaign = request.campaign;
    if (!campaign.campaignNegatives) return kSuccess;
    const std::string& path = *campaign.campaignNegatives;
    Text text;
    const std::string what =
        "--campaign-negatives " + (path == "-" ? std::string("standard input") : Quoted(path));
    if (const int status = ReadLines(path, what, request.encoding, text); status != kSuccess)
        return status;
    // A negative keyword list exported as a table (Keyword, Match type) read as lines would
    // make each row one negative, "free,Broad", that blocks nothing.
    if (const std::optional<ListTable> table = ReadAsTable(text, HasTableName(path));
        table && table->Columns() > 1) {
        Complain(what + " is a table of " + std::to_string(table->Columns()) +
                 " columns; give one negative keyword a line, in match syntax: free, \"free\", "
                 "[free]");
        return kBadRequest;
    }
    campaign.table.campaignNegatives = ReadNegativeList(text);
    said = PrepareCampaignNegatives(campaign, what);
    return kSuccess;
}

// One text for each LIST given; both orders take three, the missing ones empty.
int ReadLists(const Request& request, std::vector<Text>& lists) {
    lists.resize(request.patterns.empty() ? 3 : request.lists.size());
    for (std::size_t i = 0; i < request.lists.size(); ++i)
        if (const int status = ReadList(request, i, lists[i]); status != kSuccess) return status;
    return kSuccess;
}

// Each LIST that is a table becomes the list of the column --column names, or of its
// keywords' column where its header names it, with the rows --min keeps; reports says how.
int ReadTables(const Request& request, std::vector<Text>& lists, std::vector<ListReport>& reports) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < request.lists.size(); ++i) names.push_back(ListName(request, i));
    if (const std::optional<std::string> refused =
            ReadTableColumns(request.tables, names, request.lists, lists, reports)) {
        Complain(*refused);
        return kBadRequest;
    }
    for (const ListReport& report : reports)
        if (report.unreadColumns > 0)
            Complain(report.name + " is a table of " + std::to_string(report.unreadColumns) +
                     " columns whose header names no column of keywords, so its lines are read "
                     "whole; name the column with --column");
    return kSuccess;
}

// What a run will make at most, and the memory it needs at its peak, known before any work.
struct WorkEstimate {
    std::uint64_t lines = 0;
    std::uint64_t bytes = 0;
    std::uint64_t peakMemory = 0;  // the engine's, while it generates
    std::uint64_t listBytes = 0;   // the lists' texts, which the engine keeps
    bool droppedWhileMade = false;  // --drop-invalid is made while generating
};

// The generation a run asks for: both orders of LIST1 to LIST3, or the patterns.
GenerationRequest GenerationOf(const Request& request, std::vector<Text> lists) {
    // Results 1 is written only with --pairs, so it is only built then.
    return {.lists = std::move(lists),
            .forms = request.Forms(),
            .combination = {request.patterns, request.style},
            .results1 = request.pairs.has_value(),
            .adGroupList = request.campaign.table.adGroupList};
}

WorkEstimate EstimateWork(const CGenerator& generator, const GenerationRequest& generation) {
    std::uint64_t listBytes = 0;
    for (const Text& list : generation.lists) listBytes = SatAdd(listBytes, list.size());
    const GenerationEstimate estimate = generator.Estimate(generation);
    return {estimate.lines, estimate.bytes, estimate.peakMemory, listBytes,
            generation.drop.has_value()};
}

// All the memory a run holds at its peak: the engine's peak while it generates (the bound
// the window checks), or afterwards the lists and results with what the campaign options
// build beside them, whichever is more; the ad groups' sources are held throughout.
std::uint64_t PeakMemory(const Request& request, const WorkEstimate& estimate) {
    const std::uint64_t afterwards =
        SatAdd(SatAdd(estimate.listBytes, estimate.bytes),
               ExtraMemory(request.campaign, estimate.lines, estimate.bytes,
                           estimate.droppedWhileMade));
    const std::uint64_t sources =
        request.campaign.table.adGroupList != 0 ? SatMul(estimate.lines, 4) : 0;
    return SatAdd(std::max(estimate.peakMemory, afterwards), sources);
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
    const std::uint64_t peakMemory = PeakMemory(request, estimate);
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
    std::string tables;  // for --count: what each editor's table holds, Results 1's first
};

// What a refusal leaves: no file is replaced, but what an earlier result wrote in place (to
// standard output, with --pairs) cannot be taken back, and is said to be there.
std::string LeftByRefusal(const Outputs& outputs) {
    for (const std::unique_ptr<COutput>& out : outputs)
        if (out->WroteInPlace())
            return "; no file was replaced, but " +
                   (out->IsStandardOutput() ? std::string("standard output")
                                            : std::string(out->Option()) + " " + Quoted(out->Path())) +
                   " already holds what was written before";
    return "; nothing was written and no file was replaced";
}

// The first output that failed, or nullptr.
COutput* FirstFailed(const Outputs& outputs) {
    for (const std::unique_ptr<COutput>& out : outputs)
        if (out->Failed()) return out.get();
    return nullptr;
}

OutputSink SinkOf(COutput& out) {
    return [&out](std::string_view piece) { out.Write(piece); };
}

// Generates the results and turns them into what is written: negatives, the check, tables
// and line ends. Tables and the report go to their outputs as they are made; dropped hears
// what a drop made while generating leaves out.
int MakeOutputs(const Request& request, GenerationRequest generation,
                const WorkEstimate& estimate, CGenerator& generator, CProgressLine& progress,
                ResultTexts& texts, Outputs& outputs, std::array<DroppedWhileMade, 2>& dropped,
                Report& said) {
    const CampaignOptions& campaign = request.campaign;
    try {
        generator.SetProgressHandler([&](std::uint64_t done, std::uint64_t total) {
            progress.Generated(done, total);
        });
        GenerationResults generated = generator.Generate(std::move(generation));
        texts.results1 = std::move(generated.results1);
        texts.results2 = std::move(generated.results2);
        const CKeywordList* const groups =
            campaign.table.adGroupList != 0 ? &generated.adGroups : nullptr;
        std::optional<ReportOutput> report;
        if (campaign.report) report = ReportOutput{SinkOf(*outputs.back())};
        const auto warn = [&](std::string_view text) {
            progress.Clear();
            WriteToStderr(text);
        };
        // Results 2 first, so that the report lists its failing lines first: -o is the main
        // output. Results 1's summary is said first, as the window shows its box first.
        std::string messages[2], tables[2];
        for (std::size_t i = 0; i < 2; ++i) {
            const bool pairs = i == 1;
            if (pairs && !request.pairs) break;
            COutput& out = *outputs[i];
            Text& text = pairs ? texts.results1 : texts.results2;
            std::vector<std::uint32_t>& sources =
                pairs ? generated.sources.results1 : generated.sources.results2;
            const OutputSink table = SinkOf(out);
            const std::string_view label = pairs ? "Results 1" : "Results 2";
            progress.Step("preparing " + std::string(label));
            PreparedOutput prepared = PrepareOutput(
                campaign,
                {label, &text, groups ? &sources : nullptr, groups,
                 !pairs && generated.parts ? &*generated.parts : nullptr, &table,
                 estimate.droppedWhileMade ? &dropped[pairs ? 0 : 1] : nullptr},
                report ? &*report : nullptr, warn);
            if (!prepared.refused.empty()) {
                progress.Clear();
                WriteToStderr(prepared.messages);
                Complain(std::string(label) + ": " + prepared.refused + LeftByRefusal(outputs));
                return prepared.overMaxLines ? kBadRequest : kOutputFailed;
            }
            if (COutput* failed = FirstFailed(outputs))
                return FailedOutput(outputs, *failed, progress);
            if (!pairs) {
                said.count = prepared.written;
                said.countByPattern = std::move(prepared.writtenByPart);
            }
            messages[i] = std::move(prepared.messages);
            if (!prepared.summary.empty())
                tables[i] = std::string(label) + ": " + prepared.summary + "\n";
            // Tables keep CR LF, as RFC 4180 and the editors ask.
            if (request.lineFeeds && campaign.table.format == ExportFormat::Lines)
                UseLineFeeds(text);
        }
        said.messages = messages[1] + messages[0];
        said.tables = tables[1] + tables[0];
    } catch (const std::bad_alloc&) {
        progress.Clear();
        Complain("not enough memory for the " + std::to_string(estimate.lines) +
                 " lines of this request; shorten the lists");
        return kOutputFailed;
    }
    return kSuccess;
}

// --count: the total first, so a script can read it alone, then each pattern's share, then
// what each editor's table holds, then how each LIST was read.
std::string CountText(const Request& request, const Report& said,
                      const std::vector<ListReport>& lists) {
    std::string text = std::to_string(said.count) + "\n";
    for (std::size_t p = 0; p < said.countByPattern.size(); ++p)
        text += "pattern " + FormatPattern(request.patterns[p]) + ": " +
                std::to_string(said.countByPattern[p]) + "\n";
    text += said.tables;
    for (const ListReport& list : lists)
        if (list.table) text += DescribeListReport(list) + "\n";
    return text;
}

// Nothing is replaced unless every output succeeded: the lines go to temporary files first,
// then to devices and descriptors, then to standard output, and only then are the files
// renamed, all of them or none.
int WriteOutputs(Outputs& outputs, const std::string& messages, CProgressLine& progress) {
    const auto write = [&](COutput& out) {
        progress.Step("writing " + (out.IsStandardOutput() ? std::string("standard output")
                                                             : Quoted(out.Path())));
        // A table's lines were written as it was made, and emptied.
        return (!out.Lines() || out.Write(*out.Lines())) && out.Finish();
    };
    for (const bool files : {true, false}) {
        for (const std::unique_ptr<COutput>& out : outputs)
            if (out->IsFile() == files && !out->IsStandardOutput() && !write(*out))
                return FailedOutput(outputs, *out, progress);
    }
    progress.Clear();
    WriteToStderr(messages);
    for (const std::unique_ptr<COutput>& out : outputs)
        if (out->IsStandardOutput() && !write(*out)) return FailedOutput(outputs, *out, progress);
    progress.Clear();
    std::vector<CFileReplacement*> files;
    for (const std::unique_ptr<COutput>& out : outputs)
        if (out->IsFile()) files.push_back(&out->File());
    std::string reason;
    std::size_t failed = 0;
    if (!CommitTogether(files, reason, &failed)) {
        const auto named = std::find_if(outputs.begin(), outputs.end(), [&](const auto& out) {
            return &out->File() == files[failed];
        });
        Complain("cannot replace " + Quoted((*named)->Path()) + ": " + reason +
                 "; no file was replaced");
        return kOutputFailed;
    }
    // Every file is replaced; only its lasting through a power cut is in doubt.
    if (!reason.empty())
        Complain("the files were replaced, but the system could not confirm they are on the "
                 "disk (" + reason + ")");
    return kSuccess;
}

// Each step says what went wrong itself and returns the exit status; kSuccess goes on.
int Run(const std::vector<std::string>& args) {
    ParsedOptions parsed = ParseOptions(args, StandardStreams());
    if (!parsed.request) return parsed.exitCode;
    Request& request = *parsed.request;

    ResultTexts texts;
    Outputs outputs = OutputsOf(request, texts);
    if (const int status = CheckDestinations(outputs); status != kSuccess) return status;
    if (const int status = RefuseSharedFiles(outputs); status != kSuccess) return status;

    CProgressLine progress(StderrIsTerminal());
    std::vector<Text> lists;
    if (const int status = ReadLists(request, lists); status != kSuccess) return status;
    std::vector<ListReport> listReports;
    if (const int status = ReadTables(request, lists, listReports); status != kSuccess)
        return status;
    std::string negativesSaid;
    if (const int status = ReadCampaignNegatives(request, negativesSaid); status != kSuccess)
        return status;

    CGenerator generator;
    GenerationRequest generation = GenerationOf(request, std::move(lists));
    // Where every line reads back as the combination it was made from, the failing keywords
    // are left out as the results are made, so that no result is held with the lines it
    // loses.
    std::array<DroppedWhileMade, 2> dropped;
    if (request.campaign.dropInvalid && DropsWhileGenerating(generation))
        generation.drop = DropWhileMaking(request.campaign, request.campaign.report.has_value(),
                                          dropped);
    const WorkEstimate estimate = EstimateWork(generator, generation);
    if (const int status = RefuseOversized(request, estimate); status != kSuccess) return status;

    Report said;
    if (const int status = MakeOutputs(request, std::move(generation), estimate, generator,
                                       progress, texts, outputs, dropped, said);
        status != kSuccess)
        return status;
    if (const int status = WriteOutputs(outputs, negativesSaid + said.messages, progress);
        status != kSuccess)
        return status;
    if (request.count) WriteToStderr(CountText(request, said, listReports));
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
