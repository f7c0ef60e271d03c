// The memory a long solve takes at its peak, against the size of the report it
// gives. The peak is the resident memory the system reports for this process
// (Linux: VmHWM, reset through /proc/self/clear_refs before each solve); where
// that cannot be read or reset, or under a sanitizer (which keeps freed memory),
// the test is skipped.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "solver/solve.h"
#include "solver/solve_options.h"
#include "support/case_name.h"
#include "support/test_text.h"

#if defined(__SANITIZE_ADDRESS__)
#define TVIME_MEMORY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TVIME_MEMORY_SANITIZED 1
#endif
#endif

// The resident memory of this process is read where the system reports it itself.
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(TVIME_MEMORY_SANITIZED)
#define TVIME_MEMORY_MEASURABLE 1
#endif

namespace tvime {
namespace {

using test::T;

// A field of /proc/self/status in bytes ("VmHWM:   1234 kB").
std::optional<std::size_t> statusBytes(const std::string& field) {
#ifdef TVIME_MEMORY_MEASURABLE
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        std::size_t kilobytes = 0;
        if (name == field + ":" && status >> kilobytes)
            return kilobytes * 1024;
        status.ignore(1 << 12, '\n');
    }
#else
    (void)field;
#endif
    return std::nullopt;
}

// Lowers the peak to what is resident now; false where that cannot be done.
bool resetPeak() {
#ifdef TVIME_MEMORY_MEASURABLE
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5" << std::flush;
    return clear.good();
#else
    return false;
#endif
}

// The report as tvime-cli prints it: each line in UTF-8 and a line end.
std::size_t printedBytes(const LineList& report) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < report.size(); ++i)
        bytes += test::U8(report[i]).size() + 1;
    return bytes;
}

struct MemoryCase {
    const char* name;
    std::string equation;
    bool keepCanonical = false;
    bool expanded = true;
    bool tally = true;
    bool approximation = false;
    const char* fractionDigits = "3";
    // The peak the solve may reach, in reports; the goal for every shape is four.
    std::size_t reports = 3;
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << c.name;
}

std::string nines(int count) {
    return std::string(static_cast<std::size_t>(count), '9');
}

// `count` copies of `item` with `between` between each two.
std::string repeated(const std::string& item, const std::string& between, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : between) + item;
    return text;
}

class ReportMemory : public ::testing::TestWithParam<MemoryCase> {};

// What the solve adds to the resident memory at its peak, the report it hands over
// included, stays below four times the report's printed size. Tidied as it is written,
// the working never stands whole in the longer canonical notation, and the peak stays
// below three times (held whole, it took four to seven).
TEST_P(ReportMemory, PeakStaysBelowFourTimesTheReport) {
    const MemoryCase& c = GetParam();
    OptionTable options;
    options.checkBox1 = switchText(c.keepCanonical);
    options.checkBox3 = switchText(c.expanded);
    options.checkBox7 = switchText(c.tally);
    options.checkBox10 = switchText(c.approximation);
    options.edit6 = T(c.fractionDigits);
    const Text equation = T(c.equation);

    if (!resetPeak())
        GTEST_SKIP() << "the peak resident memory cannot be reset here";
    const std::optional<std::size_t> before = statusBytes("VmRSS");
    const std::optional<SolveOutcome> outcome(solve(equation, options));
    const std::optional<std::size_t> peak = statusBytes("VmHWM");
    if (!before || !peak)
        GTEST_SKIP() << "the resident memory cannot be read here";
    ASSERT_FALSE(outcome->refused()) << test::U8(outcome->refusal.message());

    const std::size_t report = printedBytes(outcome->report);
    const std::size_t grown = *peak - *before;
    // Large enough that the report, not the pieces around it, decides the peak.
    ASSERT_GT(report, std::size_t{4} << 20);
    EXPECT_LT(grown, c.reports * report)
        << "peak grew by " << grown << " bytes for a report of " << report << " bytes";
}

const MemoryCase memoryCases[] = {
    {"sum_of_two_289_digit_numbers", "x=" + nines(289) + "+" + nines(289)},
    // Each calculation's working is tidied before the list grows for the next one, which
    // copies what the list holds.
    {"sum_of_four_150_digit_numbers",
     "x=" + nines(150) + "+" + nines(150) + "+" + nines(150) + "+" + nines(150)},
    {"sum_of_two_300_digit_numbers_expanded_only", "x=" + nines(300) + "+" + nines(300), false,
     true, false},
    {"product_of_two_16_digit_numbers", "x=1234567890123456·9876543210987654"},
    {"product_of_two_16_digit_numbers_canonical", "x=1234567890123456·9876543210987654", true},
    {"product_expanded_only", "x=12345678901234567·98765432109876543", false, true, false},
    {"long_division_with_all_working", "x=12345678901234567890:7.123", false, true, true, true,
     "10"},
    {"long_quotient_of_a_short_divisor_with_all_working", "x=1234567890123456789:7.5", false, true,
     true, true},
    // Many states of a long other side (the groups' rows within the goal of four reports): each
    // state is tidied as it is written, and the room for all of them is taken at once, so the list
    // never grows by a copy of itself.
    {"sum_of_5000_ones", "x=" + repeated("1", "+", 5000)},
    {"sum_of_5000_ones_without_working", "x=" + repeated("1", "+", 5000), false, false, false},
    {"sum_of_2500_ones_canonical", "x=" + repeated("1", "+", 2500), true},
    {"1000_groups_of_two_ones", "x=" + repeated("(1+1)", "+", 1000), false, true, true, false, "3",
     4},
    {"300_groups_of_a_division_with_all_working", "x=" + repeated("(7:3)", "+", 300), false, true,
     true, true, "3", 4},
    {"500_nested_layers_of_eight_ones",
     "x=" + std::string(499, '(') + repeated("1", "+", 8) + repeated(")+1+1+1+1+1+1+1", "", 499)},
};

INSTANTIATE_TEST_SUITE_P(LongSolves, ReportMemory, ::testing::ValuesIn(memoryCases),
                         test::caseName);

} // namespace
} // namespace tvime
