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
#include "solver/analysis.h"
#include "solver/display_cleanup.h"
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

void solveTypicalEquations(benchmark::State& state) {
    const OptionTable options;
    for (auto _ : state)
        for (const Text& equation : typicalEquations)
            benchmark::DoNotOptimize(solve(equation, options));
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(typicalEquations.size()));
}
BENCHMARK(solveTypicalEquations);

void solveTypicalEquationsWithoutWorking(benchmark::State& state) {
    const OptionTable options = withoutWorking();
    for (auto _ : state)
        for (const Text& equation : typicalEquations)
            benchmark::DoNotOptimize(solve(equation, options));
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(typicalEquations.size()));
}
BENCHMARK(solveTypicalEquationsWithoutWorking);

// Solves x = 77…7 `operation` 77…7, as many sevens as the range asks, and counts the report.
void solveSevens(benchmark::State& state, TextView operation, const OptionTable& options) {
    const Text digits = sevens(state.range(0));
    const Text equation = u"x=" + digits + Text(operation) + digits;
    SolveOutcome outcome;
    for (auto _ : state)
        outcome = solve(equation, options);
    countReport(state, outcome);
}

// x = 77…7 · 77…7: the working of a long multiplication makes megabytes.
void solveLongMultiplication(benchmark::State& state) {
    const OptionTable options;
    solveSevens(state, u"·", options);
}
BENCHMARK(solveLongMultiplication)->RangeMultiplier(2)->Range(2, 16)->Unit(benchmark::kMillisecond);

// The same multiplication kept in canonical notation: no tidying passes.
void solveLongMultiplicationCanonical(benchmark::State& state) {
    OptionTable options;
    options.checkBox1 = u"1";
    solveSevens(state, u"·", options);
}
BENCHMARK(solveLongMultiplicationCanonical)
    ->RangeMultiplier(2)
    ->Range(2, 16)
    ->Unit(benchmark::kMillisecond);

// Without working only the algorithm is left: quadratic in the digits.
void solveLongMultiplicationWithoutWorking(benchmark::State& state) {
    const OptionTable options = withoutWorking();
    solveSevens(state, u"·", options);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(solveLongMultiplicationWithoutWorking)
    ->RangeMultiplier(2)
    ->Range(8, 128)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

// A long addition with all working: every carry line repeats the terms.
void solveLongAddition(benchmark::State& state) {
    const OptionTable options;
    solveSevens(state, u"+", options);
}
BENCHMARK(solveLongAddition)->RangeMultiplier(2)->Range(8, 128)->Unit(benchmark::kMillisecond);

// Addition without working: linear in the digits.
void solveLongAdditionWithoutWorking(benchmark::State& state) {
    const Text digits = sevens(state.range(0));
    const Text equation = u"x=" + digits + u"+" + digits;
    const OptionTable options = withoutWorking();
    for (auto _ : state)
        benchmark::DoNotOptimize(solve(equation, options));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(solveLongAdditionWithoutWorking)
    ->RangeMultiplier(4)
    ->Range(64, 4096)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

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
    countReport(state, SolveOutcome{std::move(report), std::nullopt});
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
    countReport(state, SolveOutcome{std::move(report), std::nullopt});
}

void writeTidiedMultiplicationReport(benchmark::State& state) {
    writeMultiplicationReport(state, false);
}
BENCHMARK(writeTidiedMultiplicationReport)->DenseRange(2, 16, 2)->Unit(benchmark::kMillisecond);

void writeCanonicalMultiplicationReport(benchmark::State& state) {
    writeMultiplicationReport(state, true);
}
BENCHMARK(writeCanonicalMultiplicationReport)->DenseRange(2, 16, 2)->Unit(benchmark::kMillisecond);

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

// Long multiplications with all working, tidied as the window shows them: report text
// written per second, the whole solve timed (bytes are the printed UTF-8 bytes).
void solveLongMultiplicationReportRate(benchmark::State& state) {
    const OptionTable options;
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
BENCHMARK(solveLongMultiplicationReportRate)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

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

// How the time of a whole solve grows with its report, from about 10 KB to the largest
// report the bounds accept: the log-log slope of time against printed bytes (1 is
// proportional). Each size is timed by the fastest of a few solves.
void reportGrowth(benchmark::State& state, TextView operation, const std::vector<int>& sizes,
                  bool keepCanonical) {
    OptionTable options;
    options.checkBox1 = switchText(keepCanonical);
    std::vector<double> bytes;
    std::vector<double> seconds;
    for (auto _ : state) {
        bytes.clear();
        seconds.clear();
        for (const int digits : sizes) {
            const Text number = sevens(digits);
            const Text equation = u"x=" + number + Text(operation) + number;
            std::int64_t printed = 0;
            const double took = fastestSeconds(3, [&] {
                const SolveOutcome outcome = solve(equation, options);
                printed = printedBytes(outcome.report);
            });
            bytes.push_back(static_cast<double>(printed));
            seconds.push_back(took);
        }
    }
    state.counters["slope"] = logLogSlope(bytes, seconds);
    state.counters["smallest_bytes"] = bytes.front();
    state.counters["largest_bytes"] = bytes.back();
    state.counters["largest_MB_per_s"] = bytes.back() / seconds.back() / 1e6;
}

void reportGrowthOfMultiplication(benchmark::State& state) {
    reportGrowth(state, u"·", {3, 4, 6, 8, 11, 14, 17, 20}, false);
}
BENCHMARK(reportGrowthOfMultiplication)->Iterations(1)->Unit(benchmark::kSecond);

void reportGrowthOfAddition(benchmark::State& state) {
    reportGrowth(state, u"+", {12, 25, 50, 100, 200, 400}, false);
}
BENCHMARK(reportGrowthOfAddition)->Iterations(1)->Unit(benchmark::kSecond);

void reportGrowthOfCanonicalMultiplication(benchmark::State& state) {
    reportGrowth(state, u"·", {3, 4, 6, 8, 11, 14, 17, 20}, true);
}
BENCHMARK(reportGrowthOfCanonicalMultiplication)->Iterations(1)->Unit(benchmark::kSecond);

// x = 1+1+…+1 with N terms, result only and no working: no state is seen, so the
// time should grow in proportion to N. The slope is of time against N.
void resultOfLongSum(benchmark::State& state) {
    const OptionTable options = withoutWorking();
    const std::vector<int> terms = {250, 500, 1000, 2000, 4000, 8000};
    std::vector<double> counts;
    std::vector<double> seconds;
    for (auto _ : state) {
        counts.clear();
        seconds.clear();
        for (const int n : terms) {
            Text equation = u"x=1";
            for (int k = 1; k < n; ++k)
                equation.append(u"+1");
            seconds.push_back(fastestSeconds(
                3, [&] { benchmark::DoNotOptimize(solveResult(equation, options)); }));
            counts.push_back(n);
        }
    }
    state.counters["slope"] = logLogSlope(counts, seconds);
    state.counters["largest_terms"] = counts.back();
    state.counters["largest_ms"] = seconds.back() * 1e3;
}
BENCHMARK(resultOfLongSum)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace tvime
