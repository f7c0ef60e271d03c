#include <benchmark/benchmark.h>

#include "approximation/division.h"

namespace {

// 1 : 7 to as many orders as asked. The fraction digits stay at what the most orders need,
// so every trial works on numbers of the same length and the cost follows the orders.
void divideOneBySeven(benchmark::State& state, bool working) {
    const auto orders = state.range(0);
    tvime::DivisionSettings settings;
    settings.orderCount = tvime::toText(orders);
    settings.intermediateFractionDigits = u"30";
    settings.approximationWorking = working;
    std::int64_t characters = 0;
    tvime::Text out;
    for (auto _ : state) {
        out.clear();
        auto outcome = tvime::divideByApproximation(u"+1", u"+7", u'+', settings, 0, out);
        benchmark::DoNotOptimize(outcome.value.data());
        characters += static_cast<std::int64_t>(out.size());
    }
    state.SetBytesProcessed(characters * 2);
    state.counters["working_chars"] =
        benchmark::Counter(static_cast<double>(out.size()), benchmark::Counter::kDefaults);
}

void BM_DivisionWithoutWorking(benchmark::State& state) {
    divideOneBySeven(state, false);
}

void BM_DivisionWithWorking(benchmark::State& state) {
    divideOneBySeven(state, true);
}

BENCHMARK(BM_DivisionWithoutWorking)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DivisionWithWorking)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

} // namespace
