// Speed and memory of CKeywordCombiner::Generate on realistic lists, set against the least
// any generation of the same output could cost (copying its bytes) and against the quadratic
// reference model. After Google Benchmark's own report, the figures are printed once more as
// the Markdown tables of bench/README.md, with the targets checked.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyword_combiner.h"
#include "keyword_lists.h"
#include "pattern_combiner.h"
#include "peak_memory.h"
#include "reference_model.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Page faults so far. Each first touch of a fresh page costs one, and in a virtual machine
// one can cost more than writing the page's bytes, so they explain much of a large case.
std::uint64_t PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_minflt + usage.ru_majflt);
}

constexpr double kMB = 1e6;
constexpr double kPeakTarget = 2.0;  // peak resident set over the bytes of both results

struct Shape {
    std::size_t n1, n2, n3;
    std::uint64_t Triples() const { return 4ull * n1 * n2 * n3; }
    std::string Label() const {
        return std::to_string(n1) + "x" + std::to_string(n2) + "x" + std::to_string(n3);
    }
};

struct GenerateCase {
    Shape shape;
    bool allForms;
    Letters letters;
    std::optional<double> timeTarget;  // seconds per generation, where one is set

    std::string Name() const {
        return "Generate/" + shape.Label() + (allForms ? "/all_forms" : "/broad") +
               (letters == Letters::Cyrillic ? "/utf8" : "");
    }
};

// What a case costs beyond time. Measured once per case, on the first call, as each figure
// needs a generation of its own.
struct OneOff {
    std::uint64_t lines = 0;   // Results 2
    std::uint64_t bytes1 = 0;  // Results 1
    std::uint64_t bytes2 = 0;  // Results 2
    std::optional<std::uint64_t> peakBytes;     // above the baseline
    std::optional<std::uint64_t> baselineBytes; // resident before the generation
    double copySeconds = 0;
};

struct GenerateRecord {
    GenerateCase c;
    OneOff once;
    double seconds = 0;  // mean per generation, from the run Google Benchmark reports
    double faults = 0;   // mean page faults per generation, from the same run
};

struct ComparisonRecord {
    Shape shape;
    std::optional<double> engineSeconds, referenceSeconds;
};

// The lists as a pattern request takes them, each copied once, as the window passes them.
// (A braced list would copy each twice: into the list, and from it into the vector.)
std::vector<Text> Copies(const KeywordLists& lists) {
    std::vector<Text> copies;
    for (const std::string* list : {&lists.list1, &lists.list2, &lists.list3})
        copies.push_back(*list);
    return copies;
}

// How a memory case combines its lists.
enum class Combining {
    BothOrders,          // Results 1 and Results 2, as the window makes them
    BothOrdersNoPairs,   // Results 2 alone, as the command-line tool makes it without --pairs
    Patterns,
};

// A shape of lists for the memory table: the lists are built by make, since not every shape
// is three sets of distinct words.
struct MemoryCase {
    const char* name;
    KeywordLists (*make)();
    Combining combining = Combining::BothOrders;
    const char* patterns = "";  // for Combining::Patterns
    LineStyle style{};
};

struct MemoryRecord {
    const char* name = "";
    std::uint64_t inputBytes = 0;   // the three list texts
    std::uint64_t outputBytes = 0;  // Results 1 and Results 2
    std::uint64_t lines = 0;        // Results 2
    std::optional<std::uint64_t> peakBytes;
    std::uint64_t boundBytes = 0;   // GenerationEstimate::peakMemory
    double seconds = 0;
};

std::vector<GenerateRecord> g_generate;
std::vector<ComparisonRecord> g_comparison;
std::vector<MemoryRecord> g_memory;

template <typename Record, typename Key, typename Same>
Record* Find(std::vector<Record>& records, const Key& key, Same same) {
    for (Record& r : records)
        if (same(r, key)) return &r;
    return nullptr;
}

// The floor: the results' bytes written once into a fresh allocation, as a generation's
// output must be; the allocator treats both alike, so a large case pays the same first-touch
// page faults in both. The median of a few copies keeps one slow burst from setting it.
double CopySeconds(const std::string& results1, const std::string& results2) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        auto copy = std::make_unique_for_overwrite<char[]>(results1.size() + results2.size());
        std::memcpy(copy.get(), results1.data(), results1.size());
        std::memcpy(copy.get() + results1.size(), results2.data(), results2.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
        times.push_back(Seconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

OneOff MeasureOnce(const KeywordLists& lists, bool allForms) {
    OneOff once;
    std::string results1, results2;
    const std::optional<std::uint64_t> baseline = StartPeakMeasurement();
    {
        CKeywordCombiner combiner;
        once.lines = combiner.Generate(lists.list1, lists.list2, lists.list3, &results1,
                                       &results2, true, allForms, allForms);
    }
    if (baseline) once.peakBytes = PeakResidentBytes() - *baseline;
    once.baselineBytes = baseline;
    once.bytes1 = results1.size();
    once.bytes2 = results2.size();
    once.copySeconds = CopySeconds(results1, results2);
    return once;
}

void BM_Generate(benchmark::State& state, GenerateCase c) {
    const KeywordLists lists =
        MakeKeywordLists(c.shape.n1, c.shape.n2, c.shape.n3, c.letters);
    const std::string name = c.Name();
    auto same = [](const GenerateRecord& r, const std::string& n) { return r.c.Name() == n; };
    GenerateRecord* record = Find(g_generate, name, same);
    if (!record)
        record = &g_generate.emplace_back(GenerateRecord{c, MeasureOnce(lists, c.allForms)});
    const OneOff& once = record->once;

    // Distinct words give distinct lines, so anything else means the lists are not what the
    // figures claim to describe.
    const std::uint64_t expected = c.shape.Triples() * (c.allForms ? 3 : 1);
    if (once.lines != expected) {
        state.SkipWithError("Results 2 does not hold one line per combination");
        return;
    }

    CKeywordCombiner combiner;
    double total = 0;
    std::uint64_t faults = 0;
    for (auto _ : state) {
        // Fresh results every time, as a caller gets them; freeing them is not timed.
        std::string results1, results2;
        const std::uint64_t faultsBefore = PageFaults();
        const auto start = Clock::now();
        const std::uint64_t lines = combiner.Generate(lists.list1, lists.list2, lists.list3,
                                                      &results1, &results2, true, c.allForms,
                                                      c.allForms);
        const double elapsed = Seconds(Clock::now() - start);
        faults += PageFaults() - faultsBefore;
        benchmark::DoNotOptimize(lines);
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    const auto iterations = static_cast<double>(state.iterations());
    record->seconds = total / iterations;
    record->faults = static_cast<double>(faults) / iterations;

    const double results = static_cast<double>(once.bytes1 + once.bytes2);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * once.lines));
    state.counters["R2_MB"] = static_cast<double>(once.bytes2) / kMB;
    state.counters["results_MB"] = results / kMB;
    if (once.peakBytes) {
        state.counters["peak_MB"] = static_cast<double>(*once.peakBytes) / kMB;
        state.counters["peak/results"] = static_cast<double>(*once.peakBytes) / results;
    }
    state.counters["copy_ms"] = once.copySeconds * 1e3;
    state.counters["x_copy"] = record->seconds / once.copySeconds;
    state.counters["faults"] = record->faults;
}

// One generation of each shape, broad only, with the peak resident set above what the process
// held before: the lists are passed as copies, as the window passes them.
void BM_Memory(benchmark::State& state, MemoryCase c) {
    const KeywordLists lists = c.make();
    MemoryRecord record;
    record.name = c.name;
    record.inputBytes = lists.list1.size() + lists.list2.size() + lists.list3.size();
    for (auto _ : state) {
        std::string results1, results2;
        const std::optional<std::uint64_t> baseline = StartPeakMeasurement();
        const auto start = Clock::now();
        if (c.combining == Combining::Patterns) {
            CPatternCombiner combiner;
            PatternRequest request{Copies(lists), ParsePatterns(c.patterns).patterns,
                                   MatchForm::Broad, c.style, 0};
            record.boundBytes = combiner.Estimate(request).peakMemory;
            PatternResults results = combiner.Generate(std::move(request));
            record.lines = results.count;
            results2 = std::move(results.lines);
        } else {
            CKeywordCombiner combiner;
            combiner.SetOptions(
                {.style = c.style, .results1 = c.combining == Combining::BothOrders});
            record.boundBytes =
                combiner.Estimate(lists.list1, lists.list2, lists.list3, true, false, false)
                    .peakMemory;
            record.lines = combiner.Generate(lists.list1, lists.list2, lists.list3, &results1,
                                             &results2, true, false, false);
        }
        record.seconds = Seconds(Clock::now() - start);
        state.SetIterationTime(record.seconds);
        if (baseline) record.peakBytes = PeakResidentBytes() - *baseline;
        record.outputBytes = results1.size() + results2.size();
    }
    const double inOut = static_cast<double>(record.inputBytes + record.outputBytes);
    state.counters["in+out_MB"] = inOut / kMB;
    if (record.peakBytes) {
        state.counters["peak_MB"] = static_cast<double>(*record.peakBytes) / kMB;
        state.counters["peak/(in+out)"] = static_cast<double>(*record.peakBytes) / inOut;
    }
    state.counters["bound_MB"] = static_cast<double>(record.boundBytes) / kMB;
    g_memory.push_back(record);
}

// Patterns against both orders for the same lines: the four patterns below make exactly the
// lines of Results 2, and both orders leave Results 1 out, so both write the same lines and
// bytes. Each iteration runs both, in turn first. The time is the thread's CPU time, which
// other work on the machine disturbs far less than the wall clock; the least of each side is
// the least disturbed figure.
struct PatternTimeRecord {
    Shape shape;
    bool allForms = false;
    std::uint64_t lines = 0, bytes = 0;
    std::vector<double> both, patterns;  // CPU seconds of each iteration

    static double Least(const std::vector<double>& times) {
        return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
    }
    static double Median(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    double LeastRatio() const { return Least(patterns) / Least(both); }
    double MedianRatio() const {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < both.size(); ++i) ratios.push_back(patterns[i] / both[i]);
        return Median(ratios);
    }
};

std::vector<PatternTimeRecord> g_patternTimes;

constexpr double kPatternTarget = 1.1;  // pattern time over both orders

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_PatternsAgainstBothOrders(benchmark::State& state, Shape shape, bool allForms) {
    const KeywordLists lists = MakeKeywordLists(shape.n1, shape.n2, shape.n3);
    const MatchForms forms = allForms ? MatchForms::All() : MatchForms(MatchForm::Broad);
    const std::vector<KeywordPattern> patterns =
        ParsePatterns("1 2 3, 3 1 2, 2 1 3, 3 2 1").patterns;
    CKeywordCombiner both;
    both.SetOptions({.style = {}, .results1 = false});
    CPatternCombiner chosen;
    PatternTimeRecord record;
    record.shape = shape;
    record.allForms = allForms;
    bool bothFirst = true;
    for (auto _ : state) {
        std::string results2;
        PatternResults results;
        const auto runBoth = [&] {
            const double start = CpuSeconds();
            both.Generate(lists.list1, lists.list2, lists.list3, nullptr, &results2, forms, 0,
                          nullptr);
            record.both.push_back(CpuSeconds() - start);
        };
        const auto runPatterns = [&] {
            std::vector<Text> copies = Copies(lists);
            const double start = CpuSeconds();
            results = chosen.Generate({std::move(copies), patterns, forms, {}, 0});
            record.patterns.push_back(CpuSeconds() - start);
        };
        if (bothFirst) {
            runBoth();
            runPatterns();
        } else {
            runPatterns();
            runBoth();
        }
        bothFirst = !bothFirst;
        if (results.lines.size() != results2.size() ||
            results.count != CountLineBreaks(results2)) {
            state.SkipWithError("the patterns and both orders wrote different lines");
            return;
        }
        record.lines = results.count;
        record.bytes = results.lines.size();
        state.SetIterationTime(record.patterns.back());
    }
    state.counters["both_ms"] = PatternTimeRecord::Least(record.both) * 1e3;
    state.counters["patterns/both"] = record.LeastRatio();
    g_patternTimes.push_back(record);
}

// Many patterns, each making few lines: nine lists, list 1 of two keywords and the others of
// one, and the first n orders of them that take list 1, the longest first, in broad and
// phrase (two passes over the patterns). Lines grow with the patterns, so linear work doubles
// the time from row to row and work that sets each pattern against every earlier one
// quadruples it. CPU time of the thread, the least of the iterations.
struct ManyPatternsRecord {
    std::size_t patterns = 0;
    std::uint64_t lines = 0;
    double leastSeconds = 0;
};

std::vector<ManyPatternsRecord> g_manyPatterns;

constexpr double kDoublingTarget = 2.5;  // time over the row before, for twice the patterns

std::vector<KeywordPattern> OrdersTakingList1(std::size_t count) {
    std::vector<KeywordPattern> patterns;
    for (std::size_t length = kMaxKeywordLists; length >= 1 && patterns.size() < count; --length) {
        // Every order of length lists from 1 to 9 that holds list 1.
        std::vector<int> lists(kMaxKeywordLists);
        for (int i = 0; i < kMaxKeywordLists; ++i) lists[static_cast<std::size_t>(i)] = i + 1;
        do {
            const auto first = lists.begin(), last = first + static_cast<std::ptrdiff_t>(length);
            if (std::find(first, last, 1) != last) patterns.push_back({{first, last}});
            // Only the first length lists count: skip the orders of the rest.
            std::reverse(last, lists.end());
        } while (patterns.size() < count && std::next_permutation(lists.begin(), lists.end()));
    }
    return patterns;
}

void BM_ManyPatterns(benchmark::State& state, std::size_t count) {
    std::vector<Text> lists = {"red\r\nblue\r\n"};
    for (int list = 2; list <= kMaxKeywordLists; ++list)
        lists.push_back("word" + std::to_string(list) + "\r\n");
    const std::vector<KeywordPattern> patterns = OrdersTakingList1(count);
    const MatchForms forms = MatchForms::FromBits(kBroadForm | kPhraseForm);
    CPatternCombiner combiner;
    ManyPatternsRecord record{patterns.size(), 0, 0};
    for (auto _ : state) {
        std::vector<Text> copies = lists;
        const double start = CpuSeconds();
        const PatternResults results = combiner.Generate({std::move(copies), patterns, forms, {}, 0});
        const double seconds = CpuSeconds() - start;
        record.lines = results.count;
        if (record.leastSeconds == 0 || seconds < record.leastSeconds) record.leastSeconds = seconds;
        state.SetIterationTime(seconds);
    }
    g_manyPatterns.push_back(record);
}

ComparisonRecord& ComparisonFor(Shape shape) {
    auto same = [](const ComparisonRecord& r, const std::string& label) {
        return r.shape.Label() == label;
    };
    if (ComparisonRecord* r = Find(g_comparison, shape.Label(), same)) return *r;
    return g_comparison.emplace_back(ComparisonRecord{shape, {}, {}});
}

void BM_EngineSmall(benchmark::State& state, Shape shape) {
    const KeywordLists lists = MakeKeywordLists(shape.n1, shape.n2, shape.n3);
    CKeywordCombiner combiner;
    double total = 0;
    for (auto _ : state) {
        std::string results1, results2;
        const auto start = Clock::now();
        const std::uint64_t lines = combiner.Generate(lists.list1, lists.list2, lists.list3,
                                                      &results1, &results2, true, false, false);
        const double elapsed = Seconds(Clock::now() - start);
        benchmark::DoNotOptimize(lines);
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    const double perRun = total / static_cast<double>(state.iterations());
    ComparisonFor(shape).engineSeconds = perRun;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * shape.Triples()));
    state.counters["ns/line"] = perRun / static_cast<double>(shape.Triples()) * 1e9;
}

void BM_ReferenceSmall(benchmark::State& state, Shape shape) {
    const KeywordLists lists = MakeKeywordLists(shape.n1, shape.n2, shape.n3);
    std::string results1, results2;
    int lines = 0;
    double total = 0;
    for (auto _ : state) {
        results1.clear();
        results2.clear();
        const auto start = Clock::now();
        lines = reference::Generate(lists.list1, lists.list2, lists.list3, &results1,
                                    &results2, true, false, false);
        const double elapsed = Seconds(Clock::now() - start);
        state.SetIterationTime(elapsed);
        total += elapsed;
    }
    // A faster reference that wrote something else would make the comparison meaningless.
    std::string engine1, engine2;
    CKeywordCombiner combiner;
    const std::uint64_t engineLines = combiner.Generate(lists.list1, lists.list2, lists.list3,
                                                        &engine1, &engine2, true, false, false);
    if (engine1 != results1 || engine2 != results2 ||
        engineLines != static_cast<std::uint64_t>(lines)) {
        state.SkipWithError("the reference model and the engine disagree");
        return;
    }
    const double perRun = total / static_cast<double>(state.iterations());
    ComparisonFor(shape).referenceSeconds = perRun;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * shape.Triples()));
    state.counters["ns/line"] = perRun / static_cast<double>(shape.Triples()) * 1e9;
}

const char* Verdict(bool met) { return met ? "met" : "**missed**"; }

std::string Duration(double seconds) {
    char text[32];
    if (seconds >= 1.0)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f µs", seconds * 1e6);
    return text;
}

void PrintGenerateTable() {
    if (g_generate.empty()) return;
    std::printf(
        "\n| Case (list1 x list2 x list3, forms) | Results 2 lines | Time | Lines/s | "
        "Results 1+2 MB | Peak MB | Peak / results | Copy floor | Time / floor | Page faults | "
        "Target |\n"
        "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|---|\n");
    for (const GenerateRecord& r : g_generate) {
        const OneOff& o = r.once;
        if (r.seconds == 0) {
            std::printf("| %s | not run: see the error above |\n", r.c.Name().c_str());
            continue;
        }
        const double results = static_cast<double>(o.bytes1 + o.bytes2);
        std::string target;
        if (r.c.timeTarget)
            target = "time < " + Duration(*r.c.timeTarget) + ": " +
                     Verdict(r.seconds < *r.c.timeTarget) + "; ";
        char peak[64] = "n/a", ratio[32] = "n/a";
        if (o.peakBytes) {
            const double p = static_cast<double>(*o.peakBytes);
            std::snprintf(peak, sizeof peak, "%.1f", p / kMB);
            std::snprintf(ratio, sizeof ratio, "%.2f", p / results);
            target += std::string("peak < 2x: ") + Verdict(p / results < kPeakTarget);
        } else {
            target += "peak: not measurable here";
        }
        std::printf("| %s%s%s | %llu | %s | %.2f M | %.1f | %s | %s | %s | %.1fx | %.0f | %s |\n",
                    r.c.shape.Label().c_str(), r.c.allForms ? ", all three" : ", broad",
                    r.c.letters == Letters::Cyrillic ? ", UTF-8" : "",
                    static_cast<unsigned long long>(o.lines), Duration(r.seconds).c_str(),
                    static_cast<double>(o.lines) / r.seconds / 1e6, results / kMB, peak, ratio,
                    Duration(o.copySeconds).c_str(), r.seconds / o.copySeconds, r.faults,
                    target.c_str());
    }
    double low = 0, high = 0;
    for (const GenerateRecord& r : g_generate) {
        if (!r.once.baselineBytes) continue;
        const double b = static_cast<double>(*r.once.baselineBytes) / kMB;
        low = low == 0 ? b : std::min(low, b);
        high = std::max(high, b);
    }
    if (high > 0)
        std::printf("\nPeak MB is VmHWM minus the resident set just before the generation "
                    "(%.1f to %.1f MB), which is subtracted.\n",
                    low, high);
}

void PrintMemoryTable() {
    if (g_memory.empty()) return;
    std::printf(
        "\n| Shape (broad) | Results 2 lines | Input MB | Output MB | Peak MB | "
        "Peak / (input + output) | Bound MB | Peak within bound | Time | Target |\n"
        "|---|--:|--:|--:|--:|--:|--:|---|--:|---|\n");
    for (const MemoryRecord& r : g_memory) {
        const double inOut = static_cast<double>(r.inputBytes + r.outputBytes);
        char peak[32] = "n/a", ratio[32] = "n/a";
        std::string within = "n/a", target = "peak: not measurable here";
        if (r.peakBytes) {
            const double p = static_cast<double>(*r.peakBytes);
            std::snprintf(peak, sizeof peak, "%.1f", p / kMB);
            std::snprintf(ratio, sizeof ratio, "%.2f", p / inOut);
            within = *r.peakBytes <= r.boundBytes ? "yes" : "**no**";
            target = std::string("peak < 2x: ") + Verdict(p / inOut < kPeakTarget);
        }
        std::printf("| %s | %llu | %.1f | %.1f | %s | %s | %.1f | %s | %s | %s |\n", r.name,
                    static_cast<unsigned long long>(r.lines),
                    static_cast<double>(r.inputBytes) / kMB,
                    static_cast<double>(r.outputBytes) / kMB, peak, ratio,
                    static_cast<double>(r.boundBytes) / kMB, within.c_str(),
                    Duration(r.seconds).c_str(), target.c_str());
    }
}

void PrintPatternTimeTable() {
    if (g_patternTimes.empty()) return;
    std::printf(
        "\n| Lists, forms | Lines | MB | Both orders, least CPU | Patterns, least CPU | "
        "Patterns / both orders | Median of each iteration's ratio | Target |\n"
        "|---|--:|--:|--:|--:|--:|--:|---|\n");
    for (const PatternTimeRecord& r : g_patternTimes) {
        if (r.both.empty()) continue;
        std::printf("| %s, %s | %llu | %.1f | %s | %s | %.2fx | %.2fx | < %.1fx: %s |\n",
                    r.shape.Label().c_str(), r.allForms ? "all three" : "broad",
                    static_cast<unsigned long long>(r.lines), static_cast<double>(r.bytes) / kMB,
                    Duration(PatternTimeRecord::Least(r.both)).c_str(),
                    Duration(PatternTimeRecord::Least(r.patterns)).c_str(), r.LeastRatio(),
                    r.MedianRatio(), kPatternTarget, Verdict(r.LeastRatio() < kPatternTarget));
    }
}

void PrintManyPatternsTable() {
    if (g_manyPatterns.empty()) return;
    std::printf("\n| Patterns | Lines | Least CPU | Per pattern | Over the row before | Target |\n"
                "|--:|--:|--:|--:|--:|---|\n");
    const ManyPatternsRecord* previous = nullptr;
    for (const ManyPatternsRecord& r : g_manyPatterns) {
        char growth[32] = "-";
        std::string target = "-";
        if (previous && previous->leastSeconds > 0) {
            const double ratio = r.leastSeconds / previous->leastSeconds;
            std::snprintf(growth, sizeof growth, "%.2fx", ratio);
            char limit[32];
            std::snprintf(limit, sizeof limit, "< %.1fx: ", kDoublingTarget);
            target = limit + std::string(Verdict(ratio < kDoublingTarget));
        }
        std::printf("| %zu | %llu | %s | %.2f \u00b5s | %s | %s |\n", r.patterns,
                    static_cast<unsigned long long>(r.lines), Duration(r.leastSeconds).c_str(),
                    r.leastSeconds / static_cast<double>(r.patterns) * 1e6, growth,
                    target.c_str());
        previous = &r;
    }
}

void PrintComparisonTable() {
    if (g_comparison.empty()) return;
    std::printf(
        "\n| Lists | Results 2 lines | Engine | Engine ns/line | Engine growth | Reference | "
        "Reference ns/line | Reference growth | Reference / engine |\n"
        "|---|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    const ComparisonRecord* previous = nullptr;
    for (const ComparisonRecord& r : g_comparison) {
        const double lines = static_cast<double>(r.shape.Triples());
        auto cell = [&](const std::optional<double>& s) {
            return s ? Duration(*s) : std::string("n/a");
        };
        auto perLine = [&](const std::optional<double>& s) {
            char text[32] = "n/a";
            if (s) std::snprintf(text, sizeof text, *s / lines * 1e9 < 1000 ? "%.1f" : "%.0f",
                                 *s / lines * 1e9);
            return std::string(text);
        };
        // Time over the previous row's time; Results 2 doubles from row to row.
        auto growth = [&](std::optional<double> ComparisonRecord::*side) {
            char text[32] = "-";
            if (previous && r.*side && previous->*side)
                std::snprintf(text, sizeof text, "%.2fx", *(r.*side) / *(previous->*side));
            return std::string(text);
        };
        char ratio[32] = "n/a";
        if (r.engineSeconds && r.referenceSeconds)
            std::snprintf(ratio, sizeof ratio, "%.0fx", *r.referenceSeconds / *r.engineSeconds);
        std::printf("| %s | %llu | %s | %s | %s | %s | %s | %s | %s |\n",
                    r.shape.Label().c_str(), static_cast<unsigned long long>(r.shape.Triples()),
                    cell(r.engineSeconds).c_str(), perLine(r.engineSeconds).c_str(),
                    growth(&ComparisonRecord::engineSeconds).c_str(),
                    cell(r.referenceSeconds).c_str(), perLine(r.referenceSeconds).c_str(),
                    growth(&ComparisonRecord::referenceSeconds).c_str(), ratio);
        previous = &r;
    }
}

void RegisterAll() {
    const GenerateCase cases[] = {
        {{10, 10, 100}, false, Letters::Ascii, std::nullopt},
        {{100, 10, 100}, false, Letters::Ascii, std::nullopt},
        {{100, 100, 100}, false, Letters::Ascii, 0.4},
        {{10, 10, 100}, true, Letters::Ascii, std::nullopt},
        {{100, 10, 100}, true, Letters::Ascii, std::nullopt},
        {{100, 100, 100}, true, Letters::Ascii, 1.5},
        {{100, 10, 100}, false, Letters::Cyrillic, std::nullopt},
    };
    for (const GenerateCase& c : cases)
        benchmark::RegisterBenchmark(c.Name().c_str(), BM_Generate, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);

    // Every shape of lists, each under the same memory target.
    const MemoryCase memory[] = {
        {"list 3 dominating: 100x100x100", [] { return MakeKeywordLists(100, 100, 100); }},
        {"pairs only: 4000x4000, no list 3", [] { return MakeKeywordLists(4000, 4000, 0); }},
        {"one long list: 3,000,000 keywords", [] { return MakeKeywordLists(3000000, 0, 0); }},
        {"a list of repeats: 3,000,000 lines of 1,000 words",
         [] { return KeywordLists{MakeRepeatedList(3000000, 1000), "", ""}; }},
    };
    // The shapes again with Results 1 left out, and as patterns: one list alone, two lists in
    // both orders, and a list that is nearly all repeats.
    const auto oneList = [] { return MakeKeywordLists(2000000, 0, 0); };
    const auto twoLists = [] { return MakeKeywordLists(3000, 3000, 0); };
    const auto repeats = [] { return KeywordLists{MakeRepeatedList(3000000, 20), "", ""}; };
    const MemoryCase shapes[] = {
        {"one list of 2,000,000 keywords, both results", oneList},
        {"one list of 2,000,000 keywords, Results 2 alone", oneList, Combining::BothOrdersNoPairs},
        {"one list of 2,000,000 keywords, pattern 1", oneList, Combining::Patterns, "1"},
        {"3000x3000, no list 3, both results", twoLists},
        {"3000x3000, no list 3, Results 2 alone", twoLists, Combining::BothOrdersNoPairs},
        {"3000x3000, patterns 1 2 and 2 1", twoLists, Combining::Patterns, "1 2, 2 1"},
        {"3,000,000 lines of 20 words, both results", repeats},
        {"3,000,000 lines of 20 words, Results 2 alone", repeats, Combining::BothOrdersNoPairs},
        {"3,000,000 lines of 20 words, pattern 1", repeats, Combining::Patterns, "1"},
        // 16 M combinations that lowercasing makes 400,000 lines: the de-duplication table
        // holds what is found, not what is tried.
        {"1000x100 and one word in 40 letter cases, lowercased",
         [] {
             KeywordLists lists = MakeKeywordLists(1000, 100, 0);
             lists.list3 = MakeLetterCases("cheapest", 40);
             return lists;
         },
         Combining::BothOrdersNoPairs, "", {.lowercase = true}},
    };
    const auto registerMemory = [](const MemoryCase& c) {
        benchmark::RegisterBenchmark(("Memory/" + std::string(c.name)).c_str(), BM_Memory, c)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    };
    for (const MemoryCase& c : memory) registerMemory(c);
    for (const MemoryCase& c : shapes) registerMemory(c);

    for (const bool allForms : {false, true})
        benchmark::RegisterBenchmark(
            (std::string("Patterns/100x100x100/") + (allForms ? "all_forms" : "broad")).c_str(),
            BM_PatternsAgainstBothOrders, Shape{100, 100, 100}, allForms)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(allForms ? 12 : 20);

    for (const std::size_t count : {10000u, 20000u, 40000u, 80000u})
        benchmark::RegisterBenchmark(("ManyPatterns/" + std::to_string(count)).c_str(),
                                     BM_ManyPatterns, count)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);

    // Doubling list 3 doubles Results 2, so linear work doubles the time and quadratic work
    // quadruples it.
    const Shape small[] = {{5, 5, 20}, {5, 5, 40}, {5, 5, 80}, {5, 5, 160}};
    for (const Shape& s : small)
        benchmark::RegisterBenchmark(("Compare/engine/" + s.Label()).c_str(), BM_EngineSmall, s)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    for (const Shape& s : small)
        benchmark::RegisterBenchmark(("Compare/reference/" + s.Label()).c_str(),
                                     BM_ReferenceSmall, s)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("peak memory",
                                StartPeakMeasurement()
                                    ? "VmHWM minus VmRSS after a reset via /proc/self/clear_refs"
                                    : "not measured: this kernel does not reset VmHWM");
    benchmark::RunSpecifiedBenchmarks();
    PrintGenerateTable();
    PrintMemoryTable();
    PrintPatternTimeTable();
    PrintManyPatternsTable();
    PrintComparisonTable();
    benchmark::Shutdown();
    return 0;
}
