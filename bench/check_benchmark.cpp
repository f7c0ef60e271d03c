/*
 * Times the equation check, the canonical rewriting and the display clean-up on generated
 * equations, and fits how their cost grows with the input. Each benchmark builds its text before
 * its timed loop, so building is not measured. The size argument is a length in characters, except
 * for the deep nest, where it counts layers.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "notation/display_cleanup.h"

namespace tvime {
namespace {

// Groups nested `layers` deep, each holding a number and the next group, the
// families taking turns: "(1+(2·(3-(4:(…)))))".
void appendNestedGroups(Text& out, std::int64_t layers) {
    constexpr TextView operations = u"+·-:";
    for (std::int64_t k = 0; k < layers; ++k) {
        out.push_back(u'(');
        // The remainder keeps the number to one digit from 1 to 9, so a layer costs four
        // characters with its operator and two parentheses: two layers give "(1+(2·(1+1)))".
        appendNumber(out, k % 9 + 1);
        out.push_back(operations[static_cast<std::size_t>(k) % operations.size()]);
    }
    out += u"(1+1)";
    out.append(static_cast<std::size_t>(layers), u')');
}

// An accepted equation of about `length` characters: the unknown, a nest of
// groups, many sibling groups of every family, then a long signed sum.
Text mixedEquation(std::int64_t length, std::int64_t layers) {
    const auto target = static_cast<std::size_t>(length);
    Text out;
    out.reserve(target + 64);
    out += u"x+";
    appendNestedGroups(out, layers);
    // Each piece begins with its own sign, so it can follow any complete term. Length is tested
    // before appending, so the text may pass the mark by part of a piece.
    for (std::size_t k = 0; out.size() < target / 2; ++k)
        out += k % 2 == 0 ? u"+(2·-3·4)-(5:6)+(7/2)" : u"-(8\\3)+(-1.5+2)";
    while (out.size() < target)
        out += u"+12.5-3+-4";
    out += u"=1";
    return out;
}

// Signed terms in parentheses: each one a double parenthesis to take out.
Text signedFactorsEquation(std::int64_t length) {
    Text out = u"x=2";
    out.reserve(static_cast<std::size_t>(length) + 8);
    while (out.size() < static_cast<std::size_t>(length))
        out += u"·(-5)";
    return out;
}

// At four characters a layer the nest takes about a fifth of the length, which leaves room for
// sibling groups before the halfway mark. The cap takes hold from length 10000.
std::int64_t layersFor(std::int64_t length) {
    return std::min<std::int64_t>(500, length / 20);
}

void BM_CheckEquation(benchmark::State& state) {
    const Text typed = mixedEquation(state.range(0), layersFor(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(checkEquation(typed));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(typed.size() * 2));
}

void BM_CanonicalForm(benchmark::State& state) {
    const Text checked =
        checkEquation(mixedEquation(state.range(0), layersFor(state.range(0)))).checkedText;
    for (auto _ : state)
        benchmark::DoNotOptimize(canonicalForm(checked));
    state.SetComplexityN(state.range(0));
}

void BM_CanonicalFormManyDoubles(benchmark::State& state) {
    const Text checked = signedFactorsEquation(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(canonicalForm(checked));
    state.SetComplexityN(state.range(0));
}

// Depth is not capped here: 65536 layers make a text of 262151 characters.
void BM_CheckAndRewriteDeepNest(benchmark::State& state) {
    Text typed = u"x=";
    appendNestedGroups(typed, state.range(0));
    for (auto _ : state) {
        const CheckOutcome outcome = checkEquation(typed);
        benchmark::DoNotOptimize(canonicalForm(outcome.checkedText));
    }
    state.SetComplexityN(state.range(0));
}

void BM_CleanUpForDisplay(benchmark::State& state) {
    const Text canonical = canonicalForm(mixedEquation(state.range(0), layersFor(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(cleanUpForDisplay(canonical));
    // N is the length asked of the typed equation, not that of the canonical text being cleaned.
    state.SetComplexityN(state.range(0));
}

// The multiplier must be set before Range, which expands at once to 4096, 16384, 65536, 262144 and
// 1048576.
BENCHMARK(BM_CheckEquation)->Arg(10000)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();
BENCHMARK(BM_CanonicalForm)->Arg(10000)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();
BENCHMARK(BM_CanonicalFormManyDoubles)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();
BENCHMARK(BM_CheckAndRewriteDeepNest)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();
BENCHMARK(BM_CleanUpForDisplay)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();

} // namespace
} // namespace tvime
