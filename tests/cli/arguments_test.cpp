#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/arguments.h"
#include "support/case_name.h"
#include "support/test_text.h"

namespace tvime::cli {
namespace {

using test::PrintTo;

using test::U8;
using Args = std::vector<std::string>;

// Every setting the options answer, in one line, so a row names them all.
std::string settings(const SolveOptions& o) {
    return U8(o.keepCanonical() + o.showResolution() + o.expandedWorking() + o.tallyWorking() +
              o.approximationWorking() + o.roundDivision() + o.roundFinal()) +
           " " + U8(o.intermediateFractionDigits()) + " " + U8(o.finalFractionDigits()) + " " +
           U8(o.greatestOrder()) + " " + U8(o.smallestOrder()) + " " + U8(o.orderCount()) + " " +
           U8(o.intermediateBase()) + U8(o.finalBase());
}

struct ParseCase {
    const char* name;
    Args args;
    Mode mode;
    const char* equation;
    const char* settings;
};

class ParsesFlags : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsesFlags, IntoModeEquationAndSettings) {
    const ParseCase& c = GetParam();
    const ParsedArguments parsed = parseArguments(c.args);
    ASSERT_TRUE(parsed.ok()) << parsed.usageError;
    EXPECT_EQ(parsed.arguments.mode, c.mode);
    EXPECT_EQ(parsed.arguments.equation, c.equation);
    EXPECT_EQ(settings(parsed.arguments.options), c.settings);
}

const ParseCase parseCases[] = {
    {"defaults_are_the_windows_start_values",
     {"x+2=5"},
     Mode::solveOne,
     "x+2=5",
     "0011000 3 3 20 -2 3 AA"},
    {"every_switch",
     {"--canonical", "--resolution", "--no-expanded", "--no-tally", "--approximation",
      "--round-division", "--round", "x=1"},
     Mode::solveOne,
     "x=1",
     "1100111 3 3 20 -2 3 AA"},
    {"every_value_with_a_separate_argument",
     {"--fraction-digits", "5", "--final-fraction-digits", "0", "--greatest-order", "9",
      "--smallest-order", "-4", "--order-count", "2", "x=1"},
     Mode::solveOne,
     "x=1",
     "0011000 5 0 9 -4 2 AA"},
    {"values_after_equals_signs",
     {"--fraction-digits=7", "--smallest-order=-1", "x=1"},
     Mode::solveOne,
     "x=1",
     "0011000 7 3 20 -1 3 AA"},
    {"values_are_passed_as_typed",
     {"--order-count", "tre", "x=1"},
     Mode::solveOne,
     "x=1",
     "0011000 3 3 20 -2 tre AA"},
    {"flags_after_the_equation",
     {"x=1", "--round"},
     Mode::solveOne,
     "x=1",
     "0011001 3 3 20 -2 3 AA"},
    {"double_dash_lets_an_equation_begin_with_minus",
     {"--canonical", "--", "-x=5"},
     Mode::solveOne,
     "-x=5",
     "1011000 3 3 20 -2 3 AA"},
    {"double_dash_makes_a_flag_an_equation",
     {"--", "--round"},
     Mode::solveOne,
     "--round",
     "0011000 3 3 20 -2 3 AA"},
    {"lone_minus_is_an_equation", {"-"}, Mode::solveOne, "-", "0011000 3 3 20 -2 3 AA"},
    {"empty_equation", {""}, Mode::solveOne, "", "0011000 3 3 20 -2 3 AA"},
    {"batch", {"--batch", "--no-tally"}, Mode::batch, "", "0010000 3 3 20 -2 3 AA"},
    {"batch_reports", {"--reports", "--batch"}, Mode::batchReports, "", "0011000 3 3 20 -2 3 AA"},
    {"help_wins_over_everything",
     {"--help", "--reports", "a", "b"},
     Mode::help,
     "",
     "0011000 3 3 20 -2 3 AA"},
    {"version_wins_over_the_rest",
     {"--version", "x=1", "x=2"},
     Mode::version,
     "",
     "0011000 3 3 20 -2 3 AA"},
    {"help_wins_over_version", {"--version", "--help"}, Mode::help, "", "0011000 3 3 20 -2 3 AA"},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, ParsesFlags, ::testing::ValuesIn(parseCases),
                         test::caseName);

struct UsageCase {
    const char* name;
    Args args;
    const char* error;
};

class RefusesUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(RefusesUsage, WithWhatWasWrong) {
    const ParsedArguments parsed = parseArguments(GetParam().args);
    EXPECT_EQ(parsed.usageError, GetParam().error);
}

const UsageCase usageCases[] = {
    {"nothing", {}, "no equation given"},
    {"unknown_flag", {"--fast", "x=1"}, "unknown option --fast"},
    {"equation_beginning_with_minus_before_double_dash",
     {"-x=5"},
     "unknown option -x=5\ntvime-cli: eit tvime som byrjar med \"-\", skal stå etter \"--\": "
     "tvime-cli -- '-x=5'"},
    {"short_flag_without_equals_sign", {"-h"}, "unknown option -h"},
    {"missing_value", {"x=1", "--order-count"}, "--order-count needs a value"},
    {"two_equations", {"x=1", "x=2"}, "one equation only (put it in quotes)"},
    {"reports_without_batch", {"--reports", "x=1"}, "--reports needs --batch"},
    {"batch_with_an_equation",
     {"--batch", "x=1"},
     "--batch reads its equations from standard input"},
    {"value_not_utf8",
     {"--order-count", "\xff", "x=1"},
     "--order-count has a value that is not UTF-8"},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, RefusesUsage, ::testing::ValuesIn(usageCases),
                         test::caseName);

TEST(HelpText, NamesEveryFlag) {
    const std::string help = helpText();
    for (const char* flag :
         {"--canonical", "--resolution", "--no-expanded", "--no-tally", "--approximation",
          "--round-division", "--round", "--fraction-digits N", "--final-fraction-digits N",
          "--greatest-order N", "--smallest-order N", "--order-count N", "--batch", "--reports",
          "--help", "--version", "(default 20)", "(default -2)", "exits with 3"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

} // namespace
} // namespace tvime::cli
