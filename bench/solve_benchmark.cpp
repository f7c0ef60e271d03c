// Whole solves: how many typical equations a second, and how the time of a
// solve follows the size of the report it writes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "notation/display_cleanup.h"
#include "solver/analysis.h"
#include "solver/evaluation.h"
#include "solver/isolation.h"
#include "solver/report.h"
#include "solver/solve.h"

namespace tvime {
namespace {

const std::vector<Text> typicalEquations = {
    u"x+2=5",          u"2·x=6",         u"(x+1)·2=8", u"x=12.5·3.75", u"x=1:3", u"-x=5",
    u"x=2/10",         u"x=(3+4)·(5-2)", u"3-x=10.25", u"x:4=2.5",     u"5=x+2", u"x/2=9",
    u"x=123.45-678.9", u"(x-3)·4=20",    u"x=99+1",    u"x=0.5·0.5",
};

// A number of `digits` sevens, so every digit product carries.
Text sevens(std::int64_t digits) {
    return Text(static_cast<std::size_t>(digits), u'7');
}

OptionTable withoutWorking() {
    OptionTable options;
    options.checkBox3 = u"0";
    options.checkBox7 = u"0";
    return options;
}

// Reports the report's size: characters written per second is the figure to watch.
void countReport(benchmark::State& state, const SolveOutcome& outcome) {
    const auto characters = static_cast<double>(outcome.report.characterCount());
    state.counters["report_chars"] = characters;
    state.counters["report_lines"] = static_cast<double>(outcome.report.size());
    state.counters["chars_per_second"] =
        benchmark::Counter(characters, benchmark::Counter::kIsIterationInvariantRate);
}

OptionTable canonicalNotation() {
    OptionTable options;
    options.checkBox1 = u"1";
    return options;
}

// The typical equations one after the other, with the given switches.
void solveTypicalEquations(benchmark::State& state, const OptionTable& options) {
    for (auto _ : state)
        for (const Text& equation : typicalEquations)
            benchmark::DoNotOptimize(solve(equation, options));
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(typicalEquations.size()));
}
BENCHMARK_CAPTURE(solveTypicalEquations, all_working, OptionTable());
BENCHMARK_CAPTURE(solveTypicalEquations, without_working, withoutWorking());

// Solves x = 77…7 `operation` 77…7, as many sevens as the range asks, and counts the report;
// the number of sevens is the size for a complexity fit.
void solveSevens(benchmark::State& state, TextView operation, const OptionTable& options) {
    const Text digits = sevens(state.range(0));
    const Text equation = u"x=" + digits + Text(operation) + digits;
    SolveOutcome outcome;
    for (auto _ : state)
        outcome = solve(equation, options);
    countReport(state, outcome);
    state.SetComplexityN(state.range(0));
}

// The long solves, registered from one table: x = 77…7 `operation` 77…7 over a range of
// sevens. With all working a long multiplication makes megabytes, and an addition repeats
// the terms on every carry line; kept canonical it skips the tidying passes; without
// working only the algorithm is left, quadratic for a multiplication, linear for an addition.
struct SevensRun {
    const char* name;
    const char16_t* operation;
    OptionTable options;
    int multiplier;
    std::int64_t fewest;
    std::int64_t most;
    benchmark::BigO complexity; // oNone: no fit
};

[[maybe_unused]] const bool sevensRunsRegistered = [] {
    const SevensRun runs[] = {
        {"solveLongMultiplication", u"·", OptionTable(), 2, 2, 16, benchmark::oNone},
        {"solveLongMultiplicationCanonical", u"·", canonicalNotation(), 2, 2, 16, benchmark::oNone},
        {"solveLongMultiplicationWithoutWorking", u"·", withoutWorking(), 2, 8, 128,
         benchmark::oNSquared},
        {"solveLongAddition", u"+", OptionTable(), 2, 8, 128, benchmark::oNone},
        {"solveLongAdditionWithoutWorking", u"+", withoutWorking(), 4, 16, 1024, benchmark::oN},
    };
    for (const SevensRun& run : runs) {
        auto* registered = benchmark::RegisterBenchmark(run.name, solveSevens,
                                                        TextView(run.operation), run.options);
        registered->RangeMultiplier(run.multiplier)
            ->Range(run.fewest, run.most)
            ->Unit(benchmark::kMillisecond);
        if (run.complexity != benchmark::oNone)
            registered->Complexity(run.complexity);
    }
    return true;
}();

// The report's own share: writing the lines and the three tidying passes over
// a calculation list whose lines need no clean-up, so the passes alone are timed.
void writeAndTidyReport(benchmark::State& state) {
    const Text canonical = u"+(+(x)++(2))=+(5)";
    const Analysis analysis = analyseCanonicalText(canonical);
    Text calculationList;
    const auto lines = static_cast<std::size_t>(state.range(0));
    calculationList.reserve(lines * 41);
    for (std::size_t i = 0; i < lines; ++i)
        calculationList.append(i % 2 == 0 ? u"IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII-II=#"
                                          : u"IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII#");
    const ReportInputs inputs{canonical, u"+(x)=+(3.000)", canonical + u"#", u"0", calculationList,
                              u"0",      analysis};
    LineList report;
    for (auto _ : state)
        report = writeReport(inputs, ReportSwitches{false, false});
    countReport(state, SolveOutcome{std::move(report), {}});
}
BENCHMARK(writeAndTidyReport)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 19)
    ->Unit(benchmark::kMillisecond);

// Everything a solve hands to its report, worked out once so that only the
// report is timed.
struct SolvedParts {
    Text canonicalText;
    Analysis analysis;
    Isolation isolation;
    Evaluation evaluation;
    Text creationCount;
    Text calculationCount;

    explicit SolvedParts(TextView equation)
        : canonicalText(canonicalForm(checkEquation(equation).checkedText)),
          analysis(analyseCanonicalText(canonicalText)), isolation(isolateUnknown(canonicalText)),
          evaluation(evaluateOtherSide(isolation, OptionTable())),
          creationCount(toText(isolation.creationCount)),
          calculationCount(toText(evaluation.calculationCount)) {}

    ReportInputs inputs() const {
        return ReportInputs{canonicalText, evaluation.resultLine,      isolation.creationList,
                            creationCount, evaluation.calculationList, calculationCount,
                            analysis};
    }
};

// The report of x = 77…7 · 77…7 alone, written and tidied or kept canonical.
// One byte is counted per report character, so bytes per second read as
// report characters per second; the rate stays level while the time grows
// in proportion to the report.
void writeMultiplicationReport(benchmark::State& state, bool keepCanonical) {
    const Text digits = sevens(state.range(0));
    const SolvedParts parts(u"x=" + digits + u"·" + digits);
    const ReportInputs inputs = parts.inputs();
    LineList report;
    for (auto _ : state)
        report = writeReport(inputs, ReportSwitches{keepCanonical, false});
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(report.characterCount()));
    countReport(state, SolveOutcome{std::move(report), {}});
}

BENCHMARK_CAPTURE(writeMultiplicationReport, tidied, false)
    ->DenseRange(2, 16, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeMultiplicationReport, canonical, true)
    ->DenseRange(2, 16, 2)
    ->Unit(benchmark::kMillisecond);

// The display clean-up alone over the canonical lines of a multiplication
// report, counted in characters read.
void cleanUpMultiplicationLines(benchmark::State& state) {
    const Text digits = sevens(state.range(0));
    const SolvedParts parts(u"x=" + digits + u"·" + digits);
    const LineList lines = writeReport(parts.inputs(), ReportSwitches{true, false});
    std::int64_t characters = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        characters += static_cast<std::int64_t>(lines[i].size());
    DisplayCleaner cleaner;
    for (auto _ : state)
        for (std::size_t i = 0; i < lines.size(); ++i)
            benchmark::DoNotOptimize(cleaner.cleanUp(lines[i]).size());
    state.SetBytesProcessed(state.iterations() * characters);
}
BENCHMARK(cleanUpMultiplicationLines)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The report as tvime-cli prints it, in bytes: UTF-8 and one line end per line.
std::int64_t printedBytes(const LineList& report) {
    std::int64_t bytes = static_cast<std::int64_t>(report.size());
    for (const char16_t c : report.characters())
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    return bytes;
}

// Long multiplications with all working, tidied as the window shows them or kept
// canonical: report text written per second, the whole solve timed (bytes are the printed
// UTF-8 bytes).
void solveLongMultiplicationReportRate(benchmark::State& state, const OptionTable& options) {
    const Text digits = sevens(state.range(0));
    const Text equation = u"x=" + digits + u"·" + digits;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const SolveOutcome outcome = solve(equation, options);
        bytes = printedBytes(outcome.report);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["report_bytes"] = static_cast<double>(bytes);
}
// Digits of each factor: reports from about 1 MB to tens of MB.
void reportRateSizes(benchmark::internal::Benchmark* b) {
    for (const int digits : {8, 12, 16, 20})
        b->Arg(digits);
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK_CAPTURE(solveLongMultiplicationReportRate, tidied, OptionTable())->Apply(reportRateSizes);
BENCHMARK_CAPTURE(solveLongMultiplicationReportRate, canonical, canonicalNotation())
    ->Apply(reportRateSizes);

// Seconds of the fastest of `runs` calls of `work`.
template <typename Work> double fastestSeconds(int runs, Work work) {
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = run == 0 ? took.count() : std::min(best, took.count());
    }
    return best;
}

// Least-squares slope of log(y) over log(x).
double logLogSlope(const std::vector<double>& x, const std::vector<double>& y) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const auto n = static_cast<double>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double lx = std::log(x[i]);
        const double ly = std::log(y[i]);
        sx += lx;
        sy += ly;
        sxx += lx * lx;
        sxy += lx * ly;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// What a growth run measured: a size per point and the seconds it took.
struct GrowthPoints {
    std::vector<double> sizes;
    std::vector<double> seconds;
};

// Times each of `sizes` by the fastest of three runs. `prepare(size)` builds the input
// untimed and returns the timed work, which returns the size its point is plotted at.
template <typename Prepare>
GrowthPoints timeGrowth(benchmark::State& state, const std::vector<int>& sizes, Prepare prepare) {
    GrowthPoints points;
    for (auto _ : state) {
        points = {};
        for (const int size : sizes) {
            auto work = prepare(size);
            double plottedAt = 0;
            points.seconds.push_back(fastestSeconds(3, [&] { plottedAt = work(); }));
            points.sizes.push_back(plottedAt);
        }
    }
    return points;
}

// How the time of a whole solve grows with its report, from about 10 KB to the largest
// report the bounds accept: the log-log slope of time against printed bytes (1 is
// proportional). Each size is timed by the fastest of a few solves.
void reportGrowth(benchmark::State& state, TextView operation, const std::vector<int>& sizes,
                  bool keepCanonical) {
    OptionTable options;
    options.checkBox1 = switchText(keepCanonical);
    const GrowthPoints points = timeGrowth(state, sizes, [&](int digits) {
        const Text number = sevens(digits);
        return [equation = u"x=" + number + Text(operation) + number, &options] {
            return static_cast<double>(printedBytes(solve(equation, options).report));
        };
    });
    state.counters["slope"] = logLogSlope(points.sizes, points.seconds);
    state.counters["smallest_bytes"] = points.sizes.front();
    state.counters["largest_bytes"] = points.sizes.back();
    state.counters["largest_MB_per_s"] = points.sizes.back() / points.seconds.back() / 1e6;
}
BENCHMARK_CAPTURE(reportGrowth, multiplication, u"·", std::vector<int>{3, 4, 6, 8, 11, 14, 17, 20},
                  false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(reportGrowth, addition, u"+", std::vector<int>{12, 25, 50, 100, 200, 400}, false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(reportGrowth, canonical_multiplication, u"·",
                  std::vector<int>{3, 4, 6, 8, 11, 14, 17, 20}, true)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// x = 1+1+…+1 with N terms, result only and no working: no state is seen, so the
// time should grow in proportion to N. The slope is of time against N.
void resultOfLongSum(benchmark::State& state) {
    const OptionTable options = withoutWorking();
    const GrowthPoints points = timeGrowth(state, {250, 500, 1000, 2000, 4000, 8000}, [&](int n) {
        Text equation = u"x=1";
        for (int k = 1; k < n; ++k)
            equation.append(u"+1");
        return [equation, &options, n] {
            benchmark::DoNotOptimize(solveResult(equation, options));
            return static_cast<double>(n);
        };
    });
    state.counters["slope"] = logLogSlope(points.sizes, points.seconds);
    state.counters["largest_terms"] = points.sizes.back();
    state.counters["largest_ms"] = points.seconds.back() * 1e3;
}
BENCHMARK(resultOfLongSum)->Iterations(1)->Unit(benchmark::kSecond);

// A result-only side of N separate groups, x=+(2·3)+(2·3)+…, up to the longest the bounds
// take: each pass goes on where the last group stood, and the side after it is kept apart,
// so the time grows with the side's length, not with groups × length.
void resultOfSeparateGroups(benchmark::State& state, OptionTable options) {
    const GrowthPoints points = timeGrowth(state, {250, 500, 1000, 1500}, [&](int n) {
        Text equation = u"x=";
        for (int k = 0; k < n; ++k)
            equation.append(u"+(2·3)");
        return [equation, &options, n] {
            benchmark::DoNotOptimize(solveResult(equation, options));
            return static_cast<double>(n);
        };
    });
    state.counters["slope"] = logLogSlope(points.sizes, points.seconds);
    state.counters["largest_groups"] = points.sizes.back();
    state.counters["largest_ms"] = points.seconds.back() * 1e3;
}
BENCHMARK_CAPTURE(resultOfSeparateGroups, without_working, withoutWorking())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(resultOfSeparateGroups, startup_settings, OptionTable())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace tvime
