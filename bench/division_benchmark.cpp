#include <benchmark/benchmark.h>

#include <random>

#include "approximation/division.h"

namespace {

using DivideFunction = tvime::DivisionOutcome (*)(tvime::TextView, tvime::TextView, char16_t,
                                                  const tvime::DivisionSettings&, std::int64_t,
                                                  tvime::Text&);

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

BENCHMARK(BM_DivisionWithoutWorking)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DivisionWithWorking)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

tvime::Text randomDigits(std::mt19937& random, std::int64_t count) {
    tvime::Text digits;
    std::uniform_int_distribution<int> digit(0, 9);
    digits.push_back(static_cast<char16_t>(u'1' + digit(random) % 9));
    for (std::int64_t k = 1; k < count; ++k)
        digits.push_back(static_cast<char16_t>(u'0' + digit(random)));
    return digits;
}

// A whole dividend of as many digits as asked by a two-digit divisor: the search for the
// greatest order climbs from the smallest order to about the dividend's length, and the
// quotient has that many whole orders. Without working nobody sees the climb.
void divideLongDividend(benchmark::State& state, DivideFunction divide) {
    const auto digits = state.range(0);
    std::mt19937 random(7);
    const tvime::Text dividend = u"+" + randomDigits(random, digits);
    tvime::DivisionSettings settings;
    settings.greatestOrder = u"1000";
    settings.approximationWorking = false;
    tvime::Text out;
    for (auto _ : state) {
        auto outcome = divide(dividend, u"+37", u'+', settings, 0, out);
        benchmark::DoNotOptimize(outcome.value.data());
    }
    state.SetComplexityN(digits);
}

void BM_GreatestOrderOnValues(benchmark::State& state) {
    divideLongDividend(state, tvime::divideByApproximation);
}

void BM_GreatestOrderOnTrialTexts(benchmark::State& state) {
    divideLongDividend(state, tvime::divideOnTrialTexts);
}

BENCHMARK(BM_GreatestOrderOnValues)
    ->RangeMultiplier(4)
    ->Range(8, 512)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GreatestOrderOnTrialTexts)
    ->RangeMultiplier(4)
    ->Range(8, 512)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// Operands of 300 digits, 290 of them after the point, to 30 orders with 30 fraction digits:
// every trial is decided on its exact value, which needs all of the operands' digits.
void divideFractionHeavy(benchmark::State& state, DivideFunction divide, bool working = false,
                         tvime::WorkingSwitches switches = {false, false}) {
    std::mt19937 random(11);
    const tvime::Text first = u"+" + randomDigits(random, 10) + u"." + randomDigits(random, 290);
    const tvime::Text second = u"+" + randomDigits(random, 10) + u"." + randomDigits(random, 290);
    tvime::DivisionSettings settings;
    settings.orderCount = u"30";
    settings.intermediateFractionDigits = u"30";
    settings.smallestOrder = u"-30";
    settings.approximationWorking = working;
    settings.switches = switches;
    // As in a solve: working beyond the calculation list's bound stops the division.
    settings.workingLimit = 100'000'000;
    tvime::Text out;
    for (auto _ : state) {
        out.clear();
        auto outcome = divide(first, second, u'+', settings, 0, out);
        benchmark::DoNotOptimize(outcome.value.data());
    }
    state.counters["working_chars"] =
        benchmark::Counter(static_cast<double>(out.size()), benchmark::Counter::kDefaults);
}

void BM_FractionHeavyOnValues(benchmark::State& state) {
    divideFractionHeavy(state, tvime::divideByApproximation);
}

void BM_FractionHeavyOnTrialTexts(benchmark::State& state) {
    divideFractionHeavy(state, tvime::divideOnTrialTexts);
}

// The same with the approximation working shown, without and with the expanded working of
// each trial.
void BM_FractionHeavyShown(benchmark::State& state) {
    divideFractionHeavy(state, tvime::divideByApproximation, true, {state.range(0) != 0, false});
}

BENCHMARK(BM_FractionHeavyShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FractionHeavyOnValues)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FractionHeavyOnTrialTexts)->Unit(benchmark::kMillisecond);

} // namespace
