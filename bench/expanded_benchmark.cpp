// Speed of the expanded operations: with full working (bytes of working written per second)
// and with both working switches off (how the time grows with the digits).

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "expanded/expanded_operations.h"

namespace tvime {
namespace {

/// A numeral of `digits` digits starting with `lead`, the rest pseudo-random.
Text numeral(std::size_t digits, char16_t lead, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    Text text = u"+";
    text.push_back(lead);
    for (std::size_t k = 1; k < digits; ++k)
        text.push_back(static_cast<char16_t>(u'0' + digit(engine)));
    return text;
}

void runOperation(benchmark::State& state, char16_t operation, WorkingSwitches switches) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    const Text first = numeral(digits, u'9', 1);
    const Text second = numeral(digits, u'1', 2);
    const ExpandedCall call{first, second, u'+', switches, u'A'};
    std::size_t written = 0;
    for (auto _ : state) {
        Text working;
        Text value = calculateExpanded(operation, call, working);
        benchmark::DoNotOptimize(value.data());
        written += working.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(written));
    state.counters["working_chars"] =
        static_cast<double>(written) / static_cast<double>(state.iterations());
    state.SetComplexityN(state.range(0));
}

// The same with one working reused across runs: what the writing costs once fresh memory
// no longer has to be faulted in (large blocks come straight from the system each time).
void multiplyWithWorkingReused(benchmark::State& state) {
    const auto digits = static_cast<std::size_t>(state.range(0));
    const Text first = numeral(digits, u'9', 1);
    const Text second = numeral(digits, u'1', 2);
    const ExpandedCall call{first, second, u'+', {true, true}, u'A'};
    std::size_t written = 0;
    Text working;
    for (auto _ : state) {
        working.clear();
        Text value = multiplyExpanded(call, working);
        benchmark::DoNotOptimize(value.data());
        written += working.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(written));
    state.SetComplexityN(state.range(0));
}

// Many small calculations appending to one growing working, as a long solve does: the time
// must grow with the number of calculations, not with its square.
void addManyIntoOneWorking(benchmark::State& state) {
    const Text first = numeral(8, u'9', 1);
    const Text second = numeral(8, u'1', 2);
    const ExpandedCall call{first, second, u'+', {true, true}, u'A'};
    std::size_t written = 0;
    for (auto _ : state) {
        Text working;
        for (std::int64_t k = 0; k < state.range(0); ++k)
            addExpanded(call, working);
        written += working.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(written));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(addManyIntoOneWorking)->Arg(100)->Arg(1000)->Arg(10000)->Complexity();
BENCHMARK(multiplyWithWorkingReused)->Arg(4)->Arg(8)->Arg(16)->Complexity();

// Each operation with all working (bytes of working per second) and with none (how the time
// grows with the digits), over the digit counts each can run in a moment.
struct OperationRun {
    const char* name;
    char16_t operation;
    WorkingSwitches switches;
    std::vector<std::int64_t> digits;
    benchmark::TimeUnit unit;
};

[[maybe_unused]] const bool operationRunsRegistered = [] {
    constexpr WorkingSwitches all{true, true};
    constexpr WorkingSwitches none{false, false};
    const OperationRun runs[] = {
        {"addWithWorking", u'+', all, {8, 32, 128}, benchmark::kNanosecond},
        {"subtractWithWorking", u'-', all, {8, 32, 128}, benchmark::kNanosecond},
        {"multiplyWithWorking", u'·', all, {4, 8, 16}, benchmark::kNanosecond},
        {"addValueOnly", u'+', none, {10, 100, 1000}, benchmark::kNanosecond},
        {"subtractValueOnly", u'-', none, {10, 100, 1000}, benchmark::kNanosecond},
        {"multiplyValueOnly", u'·', none, {10, 100, 1000}, benchmark::kMillisecond},
    };
    for (const OperationRun& run : runs) {
        auto* registered =
            benchmark::RegisterBenchmark(run.name, runOperation, run.operation, run.switches);
        for (const std::int64_t digits : run.digits)
            registered->Arg(digits);
        registered->Complexity()->Unit(run.unit);
    }
    return true;
}();

} // namespace
} // namespace tvime
