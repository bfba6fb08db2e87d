// What checking and exporting the results costs beside writing them as they are: 4 M
// Results 2 lines checked against Google Ads' rules and written as a Google Ads Editor table,
// set against the same lines written as plain text. Each iteration generates the results once
// and writes them every way, so all outputs share one generation and one machine state. After
// Google Benchmark's report the figures are printed as the Markdown table of bench/README.md,
// with the target checked.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ad_groups.h"
#include "keyword_combiner.h"
#include "keyword_export.h"
#include "keyword_lists.h"
#include "keyword_rules.h"
#include "table_export.h"

namespace {

using Clock = std::chrono::steady_clock;

// One limit serves the three reports below: table over text with generation included, sculpted
// table over text, and conflict check over table. The comparison is strict, so a ratio of exactly
// 2.0 counts as not met.
constexpr double kRatioTarget = 2.0;

// CPU time of this thread, the kernel's time for its writes included. The machine is shared,
// so wall-clock times swell with whatever else runs there; CPU times much less.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Declaring a Stamp takes the measurement, as the default member initializers read both clocks.
// Where a Stamp stands among the statements therefore decides which phase their cost falls into.
struct Stamp {
    Clock::time_point wall = Clock::now();
    double cpu = CpuSeconds();
};

// The least time a phase took over all iterations, in seconds: the least disturbed figure.
struct Best {
    // Both start at the largest double so that the first Add replaces them. A phase that never ran
    // would keep that value, which is why the print functions return early when their benchmark
    // left no figures.
    double cpu = std::numeric_limits<double>::max();
    double wall = std::numeric_limits<double>::max();
    // The two minima are kept independently, so the CPU time and the wall time printed side by
    // side may come from different iterations.
    void Add(const Stamp& from, const Stamp& to) {
        cpu = std::min(cpu, to.cpu - from.cpu);
        wall = std::min(wall, std::chrono::duration<double>(to.wall - from.wall).count());
    }
};

struct Figures {
    Best generate, text, fused, check, exportAfterCheck, generateGrouped, grouped;
    std::uint64_t lines = 0, textBytes = 0, tableBytes = 0, groupedBytes = 0, failing = 0;
};
// Global because the tables are printed from main after the benchmark functions have returned. The
// byte and line counts are overwritten by each iteration, while the Best members accumulate over
// them.
Figures g_figures;

struct FileCloser {
    // unique_ptr does not call its deleter for a null pointer, so fclose is not reached when fopen
    // returned none.
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The output goes to a real file, as the command-line tool's does, so writing costs what it
// costs there (through the page cache).
std::filesystem::path OutputPath() {
    return std::filesystem::temp_directory_path() / "lexiweave_campaign_bench.out";
}

// Mode "wb" truncates, so each output starts from an empty file although all of them share one
// path.
File OpenOutput() { return File(std::fopen(OutputPath().c_str(), "wb")); }

// Checks as it writes when checker is given; names the ad groups after the keywords of
// groups when given; returns the bytes written.
struct AdGroups {
    // Both pointers are borrowed: the recorded sources and the combiner that holds the list must
    // outlive the WriteTable call.
    const std::vector<std::uint32_t>* sources;
    const CKeywordList* list;
};
std::uint64_t WriteTable(const std::string& results, CKeywordChecker* checker,
                         std::optional<AdGroups> groups = std::nullopt) {
    File file = OpenOutput();
    std::uint64_t bytes = 0;
    // The sink captures file and bytes by reference. Both are declared before the writer, so they
    // are destroyed after it.
    CKeywordTableWriter writer(ExportFormat::GoogleAdsEditor, [&](std::string_view piece) {
        bytes += std::fwrite(piece.data(), 1, piece.size(), file.get());
    });
    const RowNames names{.campaign = "Shoes", .adGroup = "All"};
    if (groups)
        AddResultLines(writer, results, names, *groups->sources, *groups->list, checker);
    else
        AddResultLines(writer, results, names, checker);
    // Finish comes before the flush and the return, so whatever it still hands to the sink is
    // counted in bytes and reaches the file within the timed phase.
    writer.Finish();
    std::fflush(file.get());
    return bytes;
}

// The stamps form a chain: the end of one phase is the start of the next, from generation through
// text, checked table, check alone and unchecked table. A statement added between two stamps is
// charged to that phase. Only the ad group part starts afresh with its own stamp.
void BM_Campaign(benchmark::State& state) {
    const KeywordLists lists = MakeKeywordLists(100, 100, 100);
    Figures& f = g_figures;
    for (auto _ : state) {
        const Stamp start;
        // Fresh strings in every iteration, so that each generation pays for allocating its output
        // again.
        std::string results1, results2;
        CKeywordCombiner combiner;
        // With only the first of the three forms switched on there is one line per combination: 4
        // x 100 x 100 x 100 = 4,000,000 lines in Results 2. Results 1 is generated too but not
        // written to a file.
        f.lines = combiner.Generate(lists.list1, lists.list2, lists.list3, &results1, &results2,
                                    true, false, false);
        const Stamp generated;
        f.generate.Add(start, generated);

        {
            // The inner block closes the file before the next stamp, so closing counts as part of
            // the text phase, just as WriteTable closes its file before it returns.
            File file = OpenOutput();
            f.textBytes = std::fwrite(results2.data(), 1, results2.size(), file.get());
            std::fflush(file.get());
        }
        const Stamp textWritten;
        f.text.Add(generated, textWritten);

        CKeywordChecker whileWritten(Platform::Google);
        f.tableBytes = WriteTable(results2, &whileWritten);
        const Stamp fused;
        f.fused.Add(textWritten, fused);

        // A second, fresh checker keeps these counts apart from those of whileWritten, so the two
        // summaries can be compared below.
        CKeywordChecker first(Platform::Google);
        first.CheckText(results2);
        const Stamp checked;
        f.check.Add(fused, checked);
        // The null checker leaves the export without checking. The returned size is dropped, as
        // the report prints tableBytes for both ways of checking.
        WriteTable(results2, nullptr);
        const Stamp exported;
        f.exportAfterCheck.Add(checked, exported);

        // Ad groups named after list 1: the sources are recorded while generating, then each
        // row takes its group's name.
        std::string grouped1, grouped2;
        ResultSources sources;
        // A combiner of its own, kept alive until the table is written, because the ad group names
        // are read from its list 1 after generating.
        CKeywordCombiner grouping;
        const Stamp groupingStart;
        grouping.Generate(lists.list1, lists.list2, lists.list3, &grouped1, &grouped2,
                          MatchForm::Broad, 1, &sources);
        const Stamp groupedGenerated;
        f.generateGrouped.Add(groupingStart, groupedGenerated);
        CKeywordChecker whileGrouped(Platform::Google);
        f.groupedBytes = WriteTable(grouped2, &whileGrouped,
                                    AdGroups{&sources.results2, &grouping.List(1)});
        // The temporary Stamp is taken once WriteTable has returned and closed its file. The
        // comparisons that follow are outside every phase.
        f.grouped.Add(groupedGenerated, Stamp());
        // The grouped table may be set against the others only if it was made from the same lines.
        if (grouped2 != results2) state.SkipWithError("recording the sources changed the results");

        f.failing = whileWritten.FailingLines();
        // Checking while writing must see every generated line and reach the same summary as
        // checking first; otherwise the two timings would describe different work.
        if (whileWritten.LinesChecked() != f.lines || first.Summary() != whileWritten.Summary())
            state.SkipWithError("the two checks disagree");
        // The time reported to Google Benchmark runs from the generation to the end of the
        // unchecked export. The ad group part is left out and appears only in the printed table.
        state.SetIterationTime(std::chrono::duration<double>(exported.wall - start.wall).count());
    }
    std::filesystem::remove(OutputPath());
}

void PrintTable() {
    const Figures& f = g_figures;
    // No lines means the benchmark did not run, for example because a filter excluded it.
    if (f.lines == 0) return;
    const auto ms = [](const Best& b) { return b.cpu * 1e3; };
    const auto wallMs = [](const Best& b) { return b.wall * 1e3; };
    // The totals add the least times of separate phases, so they can be lower than any single
    // iteration was. Generation is in both sides of the ratio and softens it: with 300 ms to
    // generate, 100 ms for text and 400 ms for the table, the ratio is 700 / 400 = 1.75x, not 4x.
    const double textTotal = f.generate.cpu + f.text.cpu;
    const double fusedTotal = f.generate.cpu + f.fused.cpu;
    const double apartTotal = f.generate.cpu + f.check.cpu + f.exportAfterCheck.cpu;
    std::printf("\n| Output | File MB | After generation, ms | With generation, ms | "
                "Total / text |\n|---|--:|--:|--:|--:|\n");
    std::printf("| text | %.1f | %.0f (%.0f) | %.0f | 1.00x |\n",
                static_cast<double>(f.textBytes) / 1e6, ms(f.text), wallMs(f.text),
                textTotal * 1e3);
    std::printf("| google-ads-editor, checked while written | %.1f | %.0f (%.0f) | %.0f | "
                "%.2fx |\n",
                static_cast<double>(f.tableBytes) / 1e6, ms(f.fused), wallMs(f.fused),
                fusedTotal * 1e3, fusedTotal / textTotal);
    std::printf("| google-ads-editor, checked first | %.1f | %.0f + %.0f (%.0f + %.0f) | %.0f | "
                "%.2fx |\n",
                static_cast<double>(f.tableBytes) / 1e6, ms(f.check), ms(f.exportAfterCheck),
                wallMs(f.check), wallMs(f.exportAfterCheck), apartTotal * 1e3,
                apartTotal / textTotal);
    // This total uses the generation that records the sources, yet it is divided by the text total
    // with plain generation, so the ratio carries the cost of recording as well.
    const double groupedTotal = f.generateGrouped.cpu + f.grouped.cpu;
    std::printf("| google-ads-editor, ad groups from list 1, checked while written | %.1f | "
                "%.0f (%.0f) | %.0f | %.2fx |\n",
                static_cast<double>(f.groupedBytes) / 1e6, ms(f.grouped), wallMs(f.grouped),
                groupedTotal * 1e3, groupedTotal / textTotal);
    std::printf("\n%llu Results 2 lines, %llu failing; generation %.0f ms CPU (%.0f ms wall), "
                "recording ad groups %.0f ms CPU (%.0f ms wall). "
                "Least CPU time of each phase over the iterations, wall-clock in parentheses.\n"
                "Checked while written / text, with generation: %.2fx (target < %.1fx: %s)\n",
                static_cast<unsigned long long>(f.lines),
                static_cast<unsigned long long>(f.failing), ms(f.generate), wallMs(f.generate),
                ms(f.generateGrouped), wallMs(f.generateGrouped), fusedTotal / textTotal,
                kRatioTarget,
                fusedTotal / textTotal < kRatioTarget ? "met" : "NOT met");
}

// Negative sculpting of 1,000 ad groups of 20 keywords: every group also takes the 19,980
// keywords of the others, about 20 M rows, set against the same rows' bytes written as plain
// text.
constexpr int kSculptedGroups = 1000, kKeywordsPerGroup = 20;
struct SculptingFigures {
    Best table, text;
    std::uint64_t rows = 0, tableBytes = 0, textBytes = 0;
};
SculptingFigures g_sculpting;

// The space between the numbers keeps keywords distinct: group 1, keyword 23 and group 12, keyword
// 3 would otherwise both end in 123.
std::string SculptedKeyword(int group, int keyword) {
    return "keyword " + std::to_string(group) + " " + std::to_string(keyword);
}

void BM_Sculpting(benchmark::State& state) {
    // Built once before the timed loop. Keywords lie group after group, so keyword k of group g is
    // at g * 20 + k, and index 45 leads back to group 45 / 20 = 2, keyword 5.
    std::vector<std::string> groups, keywords;
    for (int g = 0; g < kSculptedGroups; ++g) {
        groups.push_back("Group " + std::to_string(g));
        for (int k = 0; k < kKeywordsPerGroup; ++k) keywords.push_back(SculptedKeyword(g, k));
    }
    for (auto _ : state) {
        const Stamp start;
        std::uint64_t tableBytes = 0;
        // The sink only counts bytes, and so does the plain text below; neither side writes a
        // file, which leaves the cost of making the rows.
        CKeywordTableWriter writer(ExportFormat::GoogleAdsEditor,
                                   [&](std::string_view piece) { tableBytes += piece.size(); });
        CAdGroupShaper shaper(&writer, {.negativeSculpting = true});
        for (std::size_t i = 0; i < keywords.size(); ++i)
            shaper.Add({.campaign = "Shoes", .adGroup = groups[i / kKeywordsPerGroup],
                        .keyword = keywords[i], .form = MatchForm::Exact});
        // The shaper writes through the writer, so it is finished first, while the writer can
        // still take rows.
        shaper.Finish();
        writer.Finish();
        const Stamp sculpted;

        // The same rows as plain text, the same bytes appended without the table's checks
        // and quoting, in the same one-megabyte pieces: what sculpting adds is the rest.
        std::uint64_t textBytes = 0;
        std::string buffer;
        const auto row = [&](std::string_view group, std::string_view keyword,
                             std::string_view type) {
            buffer += "Shoes,";
            buffer += group;
            buffer += ',';
            buffer += keyword;
            buffer += type;
            // The size is tested after a whole row is appended, so a piece may exceed the chunk by
            // less than one row. The bytes are counted before the buffer is emptied.
            if (buffer.size() >= CKeywordTableWriter::kSinkChunk) {
                textBytes += buffer.size();
                buffer.clear();
            }
        };
        for (int g = 0; g < kSculptedGroups; ++g)
            for (int k = 0; k < kKeywordsPerGroup; ++k)
                row(groups[g], keywords[g * kKeywordsPerGroup + k], ",Exact\r\n");
        // Each group skips its own 20 keywords and takes the other 19,980, which gives 19,980,000
        // negative rows beside the 20,000 positive ones.
        for (int g = 0; g < kSculptedGroups; ++g)
            for (std::size_t i = 0; i < keywords.size(); ++i)
                if (static_cast<int>(i) / kKeywordsPerGroup != g)
                    row(groups[g], keywords[i], ",Negative Exact\r\n");
        // Adds the last piece, which stayed below the chunk size and was not counted in the
        // lambda.
        textBytes += buffer.size();
        const Stamp written;

        g_sculpting.table.Add(start, sculpted);
        g_sculpting.text.Add(sculpted, written);
        g_sculpting.rows = shaper.Summary().Rows();
        g_sculpting.tableBytes = tableBytes;
        g_sculpting.textBytes = textBytes;
        state.SetIterationTime(std::chrono::duration<double>(sculpted.wall - start.wall).count());
    }
}

void PrintSculptingTable() {
    const SculptingFigures& f = g_sculpting;
    if (f.rows == 0) return;
    // Unlike the campaign ratio, this one has no generation on either side, so it compares the two
    // ways of making rows directly.
    const double ratio = f.table.cpu / f.text.cpu;
    std::printf("\n| Negative sculpting, %d groups x %d keywords | Rows | MB | ms CPU (wall) |\n"
                "|---|--:|--:|--:|\n"
                "| the same rows as plain text | %llu | %.1f | %.0f (%.0f) |\n"
                "| google-ads-editor, sculpted | %llu | %.1f | %.0f (%.0f) |\n"
                "\nSculpted table / text: %.2fx (target < %.1fx: %s)\n",
                kSculptedGroups, kKeywordsPerGroup, static_cast<unsigned long long>(f.rows),
                static_cast<double>(f.textBytes) / 1e6, f.text.cpu * 1e3, f.text.wall * 1e3,
                static_cast<unsigned long long>(f.rows), static_cast<double>(f.tableBytes) / 1e6,
                f.table.cpu * 1e3, f.table.wall * 1e3, ratio, kRatioTarget,
                ratio < kRatioTarget ? "met" : "NOT met");
}

// Negative keyword conflicts: 20,000 campaign negatives checked against 1,000,000 keywords,
// set against writing the same keywords as a Google Ads Editor table.
constexpr std::size_t kConflictNegatives = 20'000;
struct ConflictFigures {
    Best check, table;
    std::uint64_t keywords = 0, blocked = 0, tableBytes = 0;
};
ConflictFigures g_conflicts;

// Each line is copied into a string of its own, so the result does not depend on text staying
// alive.
std::vector<std::string> LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// As an account's list is: mostly words and phrases the keywords do not hold, broad, phrase
// and exact, and a few that block thousands of them each.
std::vector<NegativeKeyword> MakeNegatives(const KeywordLists& lists, std::string_view results) {
    const std::vector<std::string> words1 = LinesOf(lists.list1), words3 = LinesOf(lists.list3);
    const std::vector<std::string> lines = LinesOf(results);
    std::vector<NegativeKeyword> negatives;
    // Every turn adds exactly one negative, so i runs from 0 to 19,999 and each case of the switch
    // on i % 5 is taken 4,000 times, the default 8,000 times.
    for (std::size_t i = 0; negatives.size() < kConflictNegatives; ++i) {
        const std::string unknown = "zq" + std::to_string(i);
        switch (i % 5) {
        // Here i is a multiple of 5, so i % 10 is 0 or 5: only two words of list 3 are used, each
        // repeated 2,000 times. The list must hold at least six words.
        case 0: negatives.push_back({words3[i % 10], MatchForm::Broad}); break;
        case 1: negatives.push_back({words1[i % words1.size()] + " " + unknown, MatchForm::Phrase}); break;
        // The multiplier scatters the picks over the results instead of taking neighbouring lines:
        // i = 127 gives 1,005,713, which in 1,000,000 lines is index 5,713. The results must not
        // be empty, as their size is the divisor.
        case 2: negatives.push_back({lines[(i * 7919) % lines.size()], MatchForm::Exact}); break;
        default: negatives.push_back({unknown, MatchForm::Broad}); break;
        }
    }
    return negatives;
}

void BM_Conflicts(benchmark::State& state) {
    // 4 x 50 x 50 x 100 = 1,000,000 lines in Results 2. The lists, results and negatives are all
    // prepared before the loop and stay untimed.
    const KeywordLists lists = MakeKeywordLists(50, 50, 100);
    std::string results1, results2;
    CKeywordCombiner combiner;
    combiner.Generate(lists.list1, lists.list2, lists.list3, &results1, &results2, true, false,
                      false);
    const TableChoices plain{.format = ExportFormat::GoogleAdsEditor, .campaign = "Plumbing"};
    // The two choices differ only in the negatives. The table is written with plain, so its time
    // holds no part of the conflict check.
    TableChoices checked = plain;
    checked.campaignNegatives = MakeNegatives(lists, results2);
    const TableLines lines{.text = results2};
    for (auto _ : state) {
        const Stamp start;
        const NegativeConflicts conflicts = FindNegativeConflicts(checked, lines);
        const Stamp found;
        File file = OpenOutput();
        // This call takes the overload for TableChoices, not the WriteTable defined above; the
        // byte count comes from its result.
        const TableWritten written = WriteTable(plain, lines, [&](std::string_view piece) {
            std::fwrite(piece.data(), 1, piece.size(), file.get());
        });
        // The file is closed only at the end of the iteration, after the stamp below, so the flush
        // is what brings the buffered writes into the table phase.
        std::fflush(file.get());
        const Stamp tabled;
        g_conflicts.check.Add(start, found);
        g_conflicts.table.Add(found, tabled);
        g_conflicts.keywords = conflicts.keywords;
        g_conflicts.blocked = conflicts.blocked;
        g_conflicts.tableBytes = written.bytes;
        // Google Benchmark is given the conflict check alone; the table's time shows up only in
        // the printed comparison.
        state.SetIterationTime(std::chrono::duration<double>(found.wall - start.wall).count());
    }
    std::filesystem::remove(OutputPath());
}

void PrintConflictTable() {
    const ConflictFigures& f = g_conflicts;
    if (f.keywords == 0) return;
    const double ratio = f.check.cpu / f.table.cpu;
    std::printf("\n| %zu negatives against %llu keywords | MB | ms CPU (wall) |\n"
                "|---|--:|--:|\n"
                "| google-ads-editor table of the keywords | %.1f | %.0f (%.0f) |\n"
                "| conflict check, %llu keywords blocked | | %.0f (%.0f) |\n"
                "\nConflict check / table: %.2fx (target < %.1fx: %s)\n",
                kConflictNegatives, static_cast<unsigned long long>(f.keywords),
                static_cast<double>(f.tableBytes) / 1e6, f.table.cpu * 1e3, f.table.wall * 1e3,
                static_cast<unsigned long long>(f.blocked), f.check.cpu * 1e3,
                f.check.wall * 1e3, ratio, kRatioTarget,
                ratio < kRatioTarget ? "met" : "NOT met");
}

}  // namespace

// The benchmarks fill the globals and the print functions read them, so printing has to follow the
// run. Manual time is needed because each benchmark function sets its own iteration time. The
// verdicts are only printed: a missed target does not change the exit code.
int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Campaign/100x100x100/all_outputs", BM_Campaign)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(8);
    benchmark::RegisterBenchmark("Campaign/sculpting/1000x20", BM_Sculpting)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Campaign/conflicts/20000x1000000", BM_Conflicts)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    // Initialize removes the flags it knows from argv, so whatever is left is reported as
    // unrecognized and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    PrintSculptingTable();
    PrintConflictTable();
    benchmark::Shutdown();
    return 0;
}
