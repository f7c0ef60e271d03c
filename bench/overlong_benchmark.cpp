// Over-long equations refused at the engine's entry: each must be refused in well under
// 50 ms, without a copy of its text (the memory is measured on tvime-cli with
// /usr/bin/time -f %M, see the README's Limits).

#include <benchmark/benchmark.h>

#include <string>

#include "solver/solve.h"
#include "solver/solve_options.h"

namespace tvime {
namespace {

Text repeated(TextView piece, std::size_t characters) {
    Text out;
    out.reserve(characters + piece.size());
    while (out.size() < characters)
        out.append(piece);
    return out;
}

// The shapes of the probes: 10 MB and 100 MB of "1+", 100 MB of "1+…+x=1", a number of
// 25 million digits, 100 MB of factors with middle dots and signed groups.
const Text& equation(int shape) {
    static const Text shapes[] = {
        u"x=" + repeated(u"1+", 10'000'000) + u"1", u"x=" + repeated(u"1+", 100'000'000) + u"1",
        repeated(u"1+", 100'000'000) + u"x=1",      u"x=" + Text(25'000'000, u'9'),
        u"x=2" + repeated(u"·(-5)", 100'000'000),
    };
    return shapes[shape];
}

void wholeReport(benchmark::State& state) {
    const Text& text = equation(static_cast<int>(state.range(0)));
    const OptionTable options;
    for (auto _ : state) {
        SolveOutcome outcome = solve(text, options);
        benchmark::DoNotOptimize(outcome);
        if (!outcome.refused())
            state.SkipWithError("not refused");
    }
}

void resultOnly(benchmark::State& state) {
    const Text& text = equation(static_cast<int>(state.range(0)));
    const OptionTable options;
    for (auto _ : state) {
        ResultOutcome outcome = solveResult(text, options);
        benchmark::DoNotOptimize(outcome);
        if (!outcome.refused())
            state.SkipWithError("not refused");
    }
}

BENCHMARK(wholeReport)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(resultOnly)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tvime
