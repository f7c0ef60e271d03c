// The display clean-up over real report lines: every line of the canonical
// reports of the everyday equations of bench/corpus.txt (operands of at most
// seven digits), tidied as the report tidies them. Characters per second and
// nanoseconds per character of input.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "corpus_equations.h"
#include "notation/display_cleanup.h"
#include "solver/solve.h"
#include "solver/solve_options.h"

namespace tvime {
namespace {

// Every line of the canonical reports, as the report hands them to the clean-up.
const std::vector<Text>& reportLines() {
    static const std::vector<Text> lines = [] {
        OptionTable options;
        options.checkBox1 = u"1";
        std::vector<Text> read;
        for (const Text& equation : bench::everydayEquations()) {
            const SolveOutcome outcome = solve(equation, options);
            for (std::size_t i = 0; i < outcome.report.size(); ++i)
                read.emplace_back(outcome.report[i]);
        }
        return read;
    }();
    return lines;
}

// Only the lines the report tidies: those written canonically.
const std::vector<Text>& canonicalLines() {
    static const std::vector<Text> lines = [] {
        std::vector<Text> kept;
        for (const Text& line : reportLines())
            if (line.size() > 1 && (line[0] == u'+' || line[0] == u'-' || line[0] == u'('))
                kept.push_back(line);
        return kept;
    }();
    return lines;
}

template <typename Tidy>
void overLines(benchmark::State& state, const std::vector<Text>& lines, Tidy&& tidy) {
    std::size_t characters = 0;
    for (const Text& line : lines)
        characters += line.size();
    DisplayCleaner cleaner;
    for (auto _ : state)
        for (const Text& line : lines)
            benchmark::DoNotOptimize(tidy(cleaner, line).size());
    const auto read = state.iterations() * static_cast<std::int64_t>(characters);
    state.SetItemsProcessed(read);
    state.counters["characters_per_pass"] = static_cast<double>(characters);
    state.counters["characters_per_line"] =
        static_cast<double>(characters) / static_cast<double>(lines.size());
    state.counters["ns_per_character"] =
        benchmark::Counter(static_cast<double>(read) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What the report does with each of its lines.
void tidyReportLines(benchmark::State& state) {
    overLines(state, reportLines(),
              [](DisplayCleaner& c, const Text& line) { return c.tidyLine(line); });
}
BENCHMARK(tidyReportLines);

// The clean-up alone on the lines written canonically.
void cleanUpCanonicalLines(benchmark::State& state) {
    overLines(state, canonicalLines(),
              [](DisplayCleaner& c, const Text& line) { return c.cleanUp(line); });
}
BENCHMARK(cleanUpCanonicalLines);

// Each pass alone on the lines written canonically.
void plusSignsOfCanonicalLines(benchmark::State& state) {
    overLines(state, canonicalLines(),
              [](DisplayCleaner& c, const Text& line) { return c.removePlusSigns(line); });
}
BENCHMARK(plusSignsOfCanonicalLines);

// The second pass reads what the first one wrote.
const std::vector<Text>& linesWithoutPlusSigns() {
    static const std::vector<Text> lines = [] {
        std::vector<Text> kept;
        for (const Text& line : canonicalLines())
            kept.push_back(removeRedundantPlusSigns(line));
        return kept;
    }();
    return lines;
}

void parenthesesOfCanonicalLines(benchmark::State& state) {
    overLines(state, linesWithoutPlusSigns(),
              [](DisplayCleaner& c, const Text& line) { return c.removeParentheses(line); });
}
BENCHMARK(parenthesesOfCanonicalLines);

} // namespace
} // namespace tvime
