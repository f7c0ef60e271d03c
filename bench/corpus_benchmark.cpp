// Whole solves over the corpus of bench/corpus.txt: time and heap allocations per
// equation, for whole reports and for results only, with and without working.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "corpus_equations.h"
#include "solver/solve.h"

namespace {

std::atomic<std::int64_t> allocations{0};

} // namespace

// Every allocation of this program is counted. New and delete stay out of line, so the compiler
// does not pair the malloc and free inside them with the operators around them.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tvime {
namespace {

const std::vector<Text>& corpus() {
    return bench::corpusEquations();
}

const std::vector<Text>& everydayCorpus() {
    return bench::everydayEquations();
}

OptionTable withoutWorking() {
    OptionTable options;
    options.checkBox3 = u"0";
    options.checkBox7 = u"0";
    return options;
}

// Per equation: the time (items per second) and the heap allocations.
template <typename Solve>
void overEquations(benchmark::State& state, const std::vector<Text>& equations, Solve&& solveOne) {
    std::int64_t allocated = 0;
    for (auto _ : state) {
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        for (const Text& equation : equations)
            solveOne(equation);
        allocated += allocations.load(std::memory_order_relaxed) - before;
    }
    const auto solved = state.iterations() * static_cast<std::int64_t>(equations.size());
    state.SetItemsProcessed(solved);
    state.counters["allocations_per_equation"] =
        static_cast<double>(allocated) / static_cast<double>(solved);
    state.counters["us_per_equation"] =
        benchmark::Counter(static_cast<double>(solved) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Solve> void overCorpus(benchmark::State& state, Solve&& solveOne) {
    overEquations(state, corpus(), solveOne);
}

// `tvime-cli --batch --reports`: whole reports, tidied.
void corpusWholeReports(benchmark::State& state) {
    const OptionTable options;
    overCorpus(state, [&](const Text& e) { benchmark::DoNotOptimize(solve(e, options)); });
}
BENCHMARK(corpusWholeReports)->Unit(benchmark::kMillisecond);

// `tvime-cli --batch`: the result line only, with the working switches at their start values.
void corpusResults(benchmark::State& state) {
    const OptionTable options;
    overCorpus(state, [&](const Text& e) { benchmark::DoNotOptimize(solveResult(e, options)); });
}
BENCHMARK(corpusResults)->Unit(benchmark::kMillisecond);

// `tvime-cli --batch --no-expanded --no-tally`: results only, no working anywhere.
void corpusResultsWithoutWorking(benchmark::State& state) {
    const OptionTable options = withoutWorking();
    overCorpus(state, [&](const Text& e) { benchmark::DoNotOptimize(solveResult(e, options)); });
}
BENCHMARK(corpusResultsWithoutWorking)->Unit(benchmark::kMillisecond);

// Whole reports without working: what is left is the isolation, the states and the report.
void corpusWholeReportsWithoutWorking(benchmark::State& state) {
    const OptionTable options = withoutWorking();
    overCorpus(state, [&](const Text& e) { benchmark::DoNotOptimize(solve(e, options)); });
}
BENCHMARK(corpusWholeReportsWithoutWorking)->Unit(benchmark::kMillisecond);

// The everyday equations: whole reports, tidied, with the start-up switches.
void everydayWholeReports(benchmark::State& state) {
    const OptionTable options;
    overEquations(state, everydayCorpus(),
                  [&](const Text& e) { benchmark::DoNotOptimize(solve(e, options)); });
}
BENCHMARK(everydayWholeReports)->Unit(benchmark::kMillisecond);

// The everyday equations: the result line only, with the start-up switches.
void everydayResults(benchmark::State& state) {
    const OptionTable options;
    overEquations(state, everydayCorpus(),
                  [&](const Text& e) { benchmark::DoNotOptimize(solveResult(e, options)); });
}
BENCHMARK(everydayResults)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tvime
