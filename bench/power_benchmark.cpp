#include <benchmark/benchmark.h>

#include <cmath>

#include "arithmetic/power.h"

namespace {

struct PowerInput {
    const char16_t* base;
    const char16_t* exponent;
    long double baseValue;
    long double exponentValue;
    bool root;
};

// One input per path: a whole power worked exactly, a fraction power and a root by
// exp/log, a result far beyond double's range, and the square root of 1.5^26 whose
// value 1.5^13 is a tie at the fifteenth digit, so it takes the second precision.
const PowerInput inputs[] = {
    {u"2.38", u"100", 2.38L, 100.0L, false},
    {u"91.67", u"7.64", 91.67L, 7.64L, false},
    {u"2", u"3", 2.0L, 3.0L, true},
    {u"0.999", u"-11000000", 0.999L, -11000000.0L, false},
    {u"37876.75244106352329254150390625", u"2", 37876.75244106352329254150390625L, 2.0L, true},
};

void BM_PortablePower(benchmark::State& state) {
    const PowerInput& input = inputs[state.range(0)];
    const auto base = tvime::readExactDecimal(input.base);
    const auto exponent = tvime::readExactDecimal(input.exponent);
    for (auto _ : state) {
        auto text =
            input.root ? tvime::rootText(*base, *exponent) : tvime::raisedText(*base, *exponent);
        benchmark::DoNotOptimize(text);
    }
}

// The platform's powl on the same operands, for scale (its digits may be wrong).
void BM_PlatformPowl(benchmark::State& state) {
    const PowerInput& input = inputs[state.range(0)];
    long double base = input.baseValue;
    long double exponent = input.root ? 1.0L / input.exponentValue : input.exponentValue;
    for (auto _ : state) {
        benchmark::DoNotOptimize(base);
        benchmark::DoNotOptimize(exponent);
        long double result = std::pow(base, exponent);
        benchmark::DoNotOptimize(result);
    }
}

BENCHMARK(BM_PortablePower)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlatformPowl)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
