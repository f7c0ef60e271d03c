// The command line's UTF-8 writer over the lines of a long multiplication's report
// (working lines dense with "·"), and over plain ASCII lines, in characters a second: one
// line at a time, and the whole list in one go.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/utf8_output.h"
#include "solver/solve.h"

namespace tvime {
namespace {

void encodeReport(benchmark::State& state, const LineList& report) {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < report.size(); ++i)
        longest = std::max(longest, report[i].size());
    std::string room(3 * longest + 1, '\0');
    for (auto _ : state) {
        for (std::size_t i = 0; i < report.size(); ++i) {
            char* end = cli::encodeUtf8(room.data(), report[i]);
            benchmark::DoNotOptimize(end);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(report.characterCount()));
}

// The whole list in one go, the way tvime-cli writes a report, each line with its "\n".
void encodeLines(benchmark::State& state, const LineList& report) {
    std::string room(3 * report.characterCount() + report.size() + cli::utf8LinesSlack, '\0');
    for (auto _ : state) {
        char* end = cli::encodeUtf8Lines(room.data(), report, 0, report.size());
        benchmark::DoNotOptimize(end);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(report.characterCount()));
}

void multiplicationReport(benchmark::State& state) {
    const SolveOutcome outcome = solve(u"x=123456789·987654321", OptionTable{});
    if (outcome.refused()) {
        state.SkipWithError("the multiplication was refused");
        return;
    }
    encodeReport(state, outcome.report);
}
BENCHMARK(multiplicationReport)->Unit(benchmark::kMillisecond);

void multiplicationReportLines(benchmark::State& state) {
    const SolveOutcome outcome = solve(u"x=123456789·987654321", OptionTable{});
    if (outcome.refused()) {
        state.SkipWithError("the multiplication was refused");
        return;
    }
    encodeLines(state, outcome.report);
}
BENCHMARK(multiplicationReportLines)->Unit(benchmark::kMillisecond);

void asciiLines(benchmark::State& state) {
    LineList lines;
    for (int i = 0; i < 20000; ++i)
        lines.append(u"(1+8+(A/8)+(A/7))-(1+7+(A/8)+(A/6))+(1+6+(A/8)+(A/5))#");
    encodeReport(state, lines);
}
BENCHMARK(asciiLines)->Unit(benchmark::kMillisecond);

void asciiLinesInOneGo(benchmark::State& state) {
    LineList lines;
    for (int i = 0; i < 20000; ++i)
        lines.append(u"(1+8+(A/8)+(A/7))-(1+7+(A/8)+(A/6))+(1+6+(A/8)+(A/5))#");
    encodeLines(state, lines);
}
BENCHMARK(asciiLinesInOneGo)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tvime
