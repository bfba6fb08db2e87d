// What checking and exporting the results costs beside writing them as they are: 4 M
// Results 2 lines checked against Google Ads' rules and written as a Google Ads Editor table,
// against the same lines written as plain text, each including the generation, in the same
// run. After Google Benchmark's report the figures are printed as the Markdown table of
// bench/README.md, with the target checked.

#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "keyword_combiner.h"
#include "keyword_export.h"
#include "keyword_lists.h"
#include "keyword_rules.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// CPU time of this thread, kernel time for its writes included. The machine is shared, so
// wall-clock times swell with whatever else runs; CPU times do not.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Stamp {
    Clock::time_point wall = Clock::now();
    double cpu = CpuSeconds();
};

constexpr double kRatioTarget = 2.0;

enum class Output {
    Text,                  // Results 2 as it is
    GoogleAdsEditorFused,  // checked while it is written as a Google Ads Editor table
    GoogleAdsEditor,       // checked in a pass of its own, then written
};

const char* Label(Output output) {
    switch (output) {
    case Output::Text: return "text";
    case Output::GoogleAdsEditorFused: return "google-ads-editor, checked while written";
    case Output::GoogleAdsEditor: return "google-ads-editor, checked first";
    }
    return "";
}

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The output goes to a real file, as the command-line tool's does, so writing costs what it
// costs there (through the page cache).
std::filesystem::path OutputPath() {
    return std::filesystem::temp_directory_path() / "lexiweave_campaign_bench.out";
}

struct Phases {
    double generate = 0, check = 0, write = 0, total = 0;              // wall
    double generateCpu = 0, checkCpu = 0, writeCpu = 0, totalCpu = 0;  // CPU
    std::uint64_t lines = 0, failing = 0, bytes = 0;
    int runs = 0;
};

std::map<Output, Phases> g_phases;  // sums over the runs Google Benchmark reports

void BM_Campaign(benchmark::State& state, Output output) {
    const KeywordLists lists = MakeKeywordLists(100, 100, 100);
    Phases sums;
    for (auto _ : state) {
        const Stamp start;
        std::string results1, results2;
        CKeywordCombiner combiner;
        const std::uint64_t lines = combiner.Generate(lists.list1, lists.list2, lists.list3,
                                                      &results1, &results2, true, false, false);
        const Stamp generated;

        File file(std::fopen(OutputPath().c_str(), "wb"));
        if (!file) {
            state.SkipWithError("cannot open the output file");
            return;
        }
        Stamp checked = generated;
        std::uint64_t bytes = 0, failing = 0;
        if (output == Output::Text) {
            bytes = std::fwrite(results2.data(), 1, results2.size(), file.get());
        } else {
            CKeywordChecker checker(Platform::Google);
            if (output == Output::GoogleAdsEditor) {
                checker.CheckText(results2);
                checked = Stamp();
            }
            CKeywordTableWriter writer(ExportFormat::GoogleAdsEditor,
                                       [&](std::string_view piece) {
                                           bytes += std::fwrite(piece.data(), 1, piece.size(),
                                                                file.get());
                                       });
            AddResultLines(writer, results2, {.campaign = "Shoes", .adGroup = "All"},
                           output == Output::GoogleAdsEditorFused ? &checker : nullptr);
            writer.Finish();
            failing = checker.FailingLines();
            if (checker.LinesChecked() != lines) state.SkipWithError("lines went unchecked");
        }
        std::fflush(file.get());
        file.reset();
        const Stamp end;

        state.SetIterationTime(Seconds(end.wall - start.wall));
        sums.generate += Seconds(generated.wall - start.wall);
        sums.check += Seconds(checked.wall - generated.wall);
        sums.write += Seconds(end.wall - checked.wall);
        sums.total += Seconds(end.wall - start.wall);
        sums.generateCpu += generated.cpu - start.cpu;
        sums.checkCpu += checked.cpu - generated.cpu;
        sums.writeCpu += end.cpu - checked.cpu;
        sums.totalCpu += end.cpu - start.cpu;
        sums.lines = lines;
        sums.failing = failing;
        sums.bytes = bytes;
        ++sums.runs;
    }
    std::filesystem::remove(OutputPath());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sums.lines));
    g_phases[output] = sums;  // the last call is the one reported
}

void PrintTable() {
    if (!g_phases.contains(Output::Text)) return;
    const auto ms = [](double sum, const Phases& p) { return sum / p.runs * 1e3; };
    std::printf("\n| Output | File MB | Generate ms | Check ms | Write ms | Total ms | "
                "Total / text |\n|---|--:|--:|--:|--:|--:|--:|\n");
    const Phases& text = g_phases[Output::Text];
    for (const auto& [output, p] : g_phases) {
        std::printf("| %s | %.1f | %.0f (%.0f) | %.0f (%.0f) | %.0f (%.0f) | %.0f (%.0f) | "
                    "%.2fx (%.2fx) |\n",
                    Label(output), static_cast<double>(p.bytes) / 1e6, ms(p.generateCpu, p),
                    ms(p.generate, p), ms(p.checkCpu, p), ms(p.check, p), ms(p.writeCpu, p),
                    ms(p.write, p), ms(p.totalCpu, p), ms(p.total, p),
                    ms(p.totalCpu, p) / ms(text.totalCpu, text), ms(p.total, p) / ms(text.total, text));
        if (output != Output::Text && p.failing != 0)
            std::printf("(%llu lines failed the check)\n",
                        static_cast<unsigned long long>(p.failing));
    }
    std::printf("\nCPU time first, wall-clock in parentheses; %llu Results 2 lines. Target: "
                "checked and written within %.1fx of the text output.\n",
                static_cast<unsigned long long>(text.lines), kRatioTarget);
}

}  // namespace

int main(int argc, char** argv) {
    for (Output output : {Output::Text, Output::GoogleAdsEditorFused, Output::GoogleAdsEditor})
        benchmark::RegisterBenchmark(
            (std::string("Campaign/100x100x100/") + Label(output)).c_str(), BM_Campaign,
            output)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    benchmark::Shutdown();
    return 0;
}
