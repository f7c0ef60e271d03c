// The shortcuts of a solve against the whole text path: random equations under varied
// switches and settings must give the same result, refusal for refusal.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "approximation/division.h"
#include "arithmetic/sign_rule.h"
#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "expanded/expanded_operations.h"
#include "notation/line_list.h"
#include "solver/evaluation.h"
#include "solver/isolation.h"
#include "solver/solve.h"
#include "support/case_name.h"
#include "support/random_equations.h"

namespace tvime {
namespace {

using test::randomEquation;
using test::randomNumber;

// ASCII for failure messages: the multiplication dot becomes "*".
std::string readable(TextView text) {
    std::string out;
    for (const char16_t c : text)
        out.push_back(c == u'·' ? '*' : c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// One set of switches and settings, with a name for the failure messages.
struct Setting {
    const char* name;
    OptionTable options;
};

void PrintTo(const Setting& s, std::ostream* os) {
    *os << s.name;
}

std::vector<Setting> settings() {
    std::vector<Setting> all;
    OptionTable o;
    all.push_back({"startValues", o});
    o.checkBox1 = u"1";
    all.push_back({"canonical", o});
    o = OptionTable();
    o.checkBox3 = u"0";
    o.checkBox7 = u"0";
    all.push_back({"noWorking", o});
    o.checkBox1 = u"1";
    o.checkBox12 = u"1";
    o.edit2 = u"0";
    all.push_back({"noWorkingCanonicalRoundedWhole", o});
    o = OptionTable();
    o.checkBox3 = u"0";
    all.push_back({"tallyOnly", o});
    o = OptionTable();
    o.checkBox7 = u"0";
    o.checkBox10 = u"1";
    o.checkBox11 = u"1";
    all.push_back({"expandedAndDivisionRounded", o});
    o = OptionTable();
    o.checkBox5 = u"1";
    o.edit6 = u"5";
    o.edit2 = u"1";
    all.push_back({"resolutionFiveAndOneDigits", o});
    o = OptionTable();
    o.checkBox3 = u"0";
    o.checkBox7 = u"0";
    o.edit18 = u"-4";
    o.edit19 = u"3";
    o.edit20 = u"2";
    o.edit6 = u"0";
    all.push_back({"noWorkingNarrowDivision", o});
    o.edit19 = u"1001";
    all.push_back({"refusedGreatestOrder", o});
    return all;
}

// The line under the last "Utfall:" of a whole report: what a batch prints.
Text lastResultLine(const LineList& report) {
    for (std::size_t i = report.size(); i-- > 0;)
        if (report[i] == u"Utfall:" && i + 1 < report.size())
            return Text(report[i + 1]);
    return Text();
}

// What a batch prints of a solve: the result line or the refusal.
Text resultOrRefusal(const SolveOutcome& outcome) {
    return outcome.refused() ? u"Feilmelding: " + outcome.refusal.message()
                             : lastResultLine(outcome.report);
}

class ResultOnlySolve : public ::testing::TestWithParam<Setting> {};

TEST_P(ResultOnlySolve, GivesTheReportsResultLineOrItsRefusal) {
    const OptionTable& options = GetParam().options;
    std::mt19937 random(20261215);
    std::vector<std::string> mismatches;
    for (int k = 0; k < 400; ++k) {
        const Text equation = randomEquation(random, 4, 3);
        const SolveOutcome whole = solve(equation, options);
        const ResultOutcome result = solveResult(equation, options);
        ASSERT_EQ(whole.refused(), result.refused()) << readable(equation);
        const bool same = whole.refused() ? whole.refusal.message() == result.refusal.message()
                                          : lastResultLine(whole.report) == result.resultLine;
        if (!same)
            mismatches.push_back(readable(equation));
    }
    EXPECT_EQ(mismatches, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Settings, ResultOnlySolve, ::testing::ValuesIn(settings()),
                         test::caseName);

// Solves that reach the bounds of the calculation list: the result-only solve counts the
// states it does not write, so it must stop with the same message, or get through, exactly
// where the whole solve does.
struct BoundCase {
    const char* name;
    Text equation;
    OptionTable options;
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

Text sumOfOnes(std::size_t terms) {
    Text sum = u"1";
    for (std::size_t k = 1; k < terms; ++k)
        sum.append(u"+1");
    return sum;
}

OptionTable switches(const char16_t* expanded, const char16_t* tally,
                     const char16_t* approximation) {
    OptionTable options;
    options.checkBox3 = expanded;
    options.checkBox7 = tally;
    options.checkBox10 = approximation;
    return options;
}

std::vector<BoundCase> boundCases() {
    return {
        {"StatesFillTheListWithoutWorking", u"x=" + sumOfOnes(20000), switches(u"0", u"0", u"0")},
        {"StatesFillTheListWithWorking", u"x=" + sumOfOnes(20000), switches(u"1", u"1", u"0")},
        {"SumThatFits", u"x=" + sumOfOnes(300), switches(u"1", u"1", u"0")},
        {"WorkingTooLong", u"(92/26)·(61/62)·(36/7)=x", switches(u"1", u"1", u"0")},
        {"DivisionWorkingTooLong", u"x=(9/110):7", switches(u"0", u"0", u"1")},
        // The states of the sum fill most of the list, then the division's working comes on top:
        // the first gets through, the others are stopped.
        {"StatesThenDivisionThatFits", u"x=(" + sumOfOnes(6200) + u")·((9/12):7)",
         switches(u"0", u"0", u"1")},
        {"StatesThenDivisionTooLong", u"x=(" + sumOfOnes(6250) + u")·((9/11):7)",
         switches(u"0", u"0", u"1")},
        {"StatesThenLongerDivision", u"x=(" + sumOfOnes(6300) + u")·((9/10):7)",
         switches(u"0", u"0", u"1")},
        // The forms of "-x=" and a long number fill most of the creation list; the form that
        // only repeats one listed already is not listed again. Counted without that, the
        // forms cross the bound, listed they fit: the solve gets through, and just longer
        // it is stopped.
        {"FormsFitOnlyWithoutTheRepeatedForm", u"-x=" + Text(4'500'000, u'7'), OptionTable()},
        {"FormsCrossTheBound", u"-x=" + Text(5'000'000, u'7'), OptionTable()},
    };
}

class ResultOnlyAtTheBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(ResultOnlyAtTheBounds, StopsWhereTheWholeSolveStops) {
    const BoundCase& c = GetParam();
    const Text whole = resultOrRefusal(solve(c.equation, c.options));
    const ResultOutcome result = solveResult(c.equation, c.options);
    EXPECT_EQ(readable(result.refused() ? u"Feilmelding: " + result.refusal.message()
                                        : result.resultLine),
              readable(whole));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultOnlyAtTheBounds, ::testing::ValuesIn(boundCases()),
                         test::caseName);

// Far from the bounds, a result-only evaluation writes none of the working it would show: the
// values are found on numbers, the working only counted by an upper bound. Its list keeps the
// headings and the lines of each calculation, but no working line (none holds a power "(A/"
// of the expanded working, a tally mark or the division's heading, which the whole list does).
TEST(ResultOnlyEvaluation, LeavesUnseenWorkingUnwritten) {
    OptionTable options = switches(u"1", u"1", u"1");
    for (const char16_t* equation :
         {u"x=12·34", u"x=(99+1)-(5·7)", u"x=(7:2)+1", u"(x-1)·3=10:(4-(2:7))"}) {
        const CheckOutcome checked = checkEquation(equation);
        ASSERT_FALSE(checked.refusal) << readable(equation);
        const Isolation isolation = isolateUnknown(canonicalForm(checked.checkedText));
        const Evaluation result =
            evaluateOtherSide(isolation, options, EvaluationOutput::ResultOnly);
        const Evaluation whole = evaluateOtherSide(isolation, options);
        EXPECT_EQ(result.resultLine, whole.resultLine) << readable(equation);
        EXPECT_EQ(result.calculationCount, whole.calculationCount) << readable(equation);
        std::size_t shown = 0;
        for (const TextView working : {TextView(u"(A/"), TextView(u"I"), TextView(u"Tiln")}) {
            shown += whole.calculationList.find(working) != Text::npos ? 1 : 0;
            EXPECT_EQ(result.calculationList.find(working), Text::npos) << readable(equation);
        }
        EXPECT_GT(shown, 0u) << readable(equation);
    }
}

// A magnitude with up to `wholeDigits` digits before the point (leading zeros now and then)
// and up to `fractionDigits` after it.
Text randomMagnitude(std::mt19937& random, int wholeDigits, int fractionDigits) {
    Text number = randomNumber(random, wholeDigits, fractionDigits);
    if (random() % 5 == 0)
        number.insert(0, Text(random() % 3 + 1, u'0'));
    if (random() % 7 == 0)
        number = u"0";
    return number;
}

// Operand lengths from single digits to long numbers.
struct OperandSize {
    const char* name;
    int wholeDigits;
    int fractionDigits;
};

void PrintTo(const OperandSize& s, std::ostream* os) {
    *os << s.name;
}

class ValueOnlyArithmetic : public ::testing::TestWithParam<OperandSize> {};

// Signed operands through the sign rule, then the value without working both ways: on the
// digits at once, and on the list of terms as the expanded calculation keeps it.
TEST_P(ValueOnlyArithmetic, GivesTheExpandedCalculationsValue) {
    const OperandSize size = GetParam();
    std::mt19937 random(static_cast<unsigned>(size.wholeDigits * 100 + size.fractionDigits));
    const char16_t operations[] = {u'+', u'-', u'·'};
    std::vector<std::string> mismatches;
    int direct = 0;
    for (int k = 0; k < 600; ++k) {
        const Text first = Text(1, random() % 2 ? u'+' : u'-') +
                           randomMagnitude(random, size.wholeDigits, size.fractionDigits);
        const Text second = Text(1, random() % 2 ? u'+' : u'-') +
                            randomMagnitude(random, size.wholeDigits, size.fractionDigits);
        const char16_t operation = operations[k % 3];
        const SignRuleResult rule = applySignRule(first, operation, second);
        const ExpandedCall call{rule.first, rule.second, rule.resultSign, {false, false}, u'A'};
        Text working;
        const Text expected = calculateExpanded(rule.operation, call, working);
        EXPECT_EQ(working, u"");
        const std::optional<Text> value =
            expandedValueOnly(rule.operation, rule.first, rule.second, rule.resultSign, u'A');
        if (!value)
            continue;
        ++direct;
        if (*value != expected)
            mismatches.push_back(readable(first + Text(1, operation) + second) + " gives " +
                                 readable(*value) + ", not " + readable(expected));
    }
    EXPECT_EQ(mismatches, std::vector<std::string>{});
    // Every calculation after the sign rule lies within what the direct way covers.
    EXPECT_EQ(direct, 600);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ValueOnlyArithmetic,
                         ::testing::Values(OperandSize{"singleDigits", 1, 0},
                                           OperandSize{"short", 3, 2},
                                           OperandSize{"wholeNumbers", 12, 0},
                                           OperandSize{"longFractions", 4, 15},
                                           OperandSize{"long", 40, 20}),
                         test::caseName);

// Divisions whose working is not shown are decided on numbers; the oracle writes every trial
// out as text and evaluates it. Each case is one set of division settings with the operand
// sizes it is tried on.
struct DivisionCase {
    const char* name;
    const char16_t* greatestOrder;
    const char16_t* smallestOrder;
    const char16_t* orderCount;
    const char16_t* fractionDigits;
    bool round;
    WorkingSwitches switches;
    int wholeDigits;
    int fractionDigitsOfOperands;
    int divisions;
    int leastQuotients; ///< how many of them at least reach a quotient (the others are refused)
};

void PrintTo(const DivisionCase& c, std::ostream* os) {
    *os << c.name;
}

DivisionSettings divisionSettings(const DivisionCase& c) {
    DivisionSettings settings;
    settings.greatestOrder = c.greatestOrder;
    settings.smallestOrder = c.smallestOrder;
    settings.orderCount = c.orderCount;
    settings.intermediateFractionDigits = c.fractionDigits;
    settings.round = c.round;
    settings.switches = c.switches;
    settings.approximationWorking = false;
    return settings;
}

// A magnitude as the division may meet it: leading or trailing zeros now and then, or zero.
Text randomDivisionOperand(std::mt19937& random, int wholeDigits, int fractionDigits) {
    Text magnitude = randomMagnitude(random, wholeDigits, fractionDigits);
    if (random() % 6 == 0)
        magnitude += magnitude.find(u'.') == Text::npos ? u".00" : u"0";
    return Text(1, random() % 2 ? u'+' : u'-') + magnitude;
}

// The magnitude of a signed numeral times ten to `shift`: its point moved, zeros filled in.
Text shiftedMagnitude(TextView numeral, int shift) {
    Text digits;
    std::ptrdiff_t point = -1;
    for (std::size_t k = 1; k < numeral.size(); ++k) {
        if (numeral[k] == u'.')
            point = static_cast<std::ptrdiff_t>(digits.size());
        else
            digits.push_back(numeral[k]);
    }
    if (point < 0)
        point = static_cast<std::ptrdiff_t>(digits.size());
    point += shift;
    if (point <= 0) {
        digits.insert(0, Text(static_cast<std::size_t>(1 - point), u'0'));
        point = 1;
    }
    if (point > static_cast<std::ptrdiff_t>(digits.size()))
        digits.append(Text(static_cast<std::size_t>(point) - digits.size(), u'0'));
    if (point < static_cast<std::ptrdiff_t>(digits.size()))
        digits.insert(static_cast<std::size_t>(point), 1, u'.');
    return digits;
}

std::string divisionOutcomeText(const DivisionOutcome& outcome) {
    return outcome.refusal
               ? "refused: " + readable(*outcome.refusal)
               : readable(outcome.value) + " after " + std::to_string(outcome.stepCount) + " steps";
}

class DivisionOnValues : public ::testing::TestWithParam<DivisionCase> {};

TEST_P(DivisionOnValues, GivesTheWrittenTrialsValueCountAndRefusal) {
    const DivisionCase& c = GetParam();
    const DivisionSettings settings = divisionSettings(c);
    std::mt19937 random(static_cast<unsigned>(c.wholeDigits * 1000 + c.fractionDigitsOfOperands));
    std::vector<std::string> mismatches;
    int quotients = 0;
    for (int k = 0; k < c.divisions; ++k) {
        const Text second =
            randomDivisionOperand(random, c.wholeDigits, c.fractionDigitsOfOperands);
        // Now and then a dividend that is the divisor with its point moved, so trials meet a
        // exactly.
        const Text first =
            random() % 5 == 0
                ? Text(1, u'+') + shiftedMagnitude(second, static_cast<int>(random() % 9) - 4)
                : randomDivisionOperand(random, c.wholeDigits, c.fractionDigitsOfOperands);
        const char16_t sign = random() % 2 ? u'+' : u'-';
        const std::int64_t runningCount = random() % 50;
        Text working = u"before#";
        const DivisionOutcome fast =
            divideByApproximation(first, second, sign, settings, runningCount, working);
        EXPECT_EQ(working, u"before#");
        Text written = u"before#";
        const DivisionOutcome text =
            divideOnTrialTexts(first, second, sign, settings, runningCount, written);
        if (!text.refusal && text.value.size() > 2)
            ++quotients;
        if (divisionOutcomeText(fast) != divisionOutcomeText(text))
            mismatches.push_back(readable(first) + ":" + readable(second) + " sign " +
                                 readable(Text(1, sign)) + " gives " + divisionOutcomeText(fast) +
                                 ", not " + divisionOutcomeText(text));
    }
    EXPECT_EQ(mismatches, std::vector<std::string>{});
    // Enough divisions reach a quotient that the digit trials are compared, not only refusals.
    EXPECT_GE(quotients, c.leastQuotients);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, DivisionOnValues,
    ::testing::Values(
        DivisionCase{"startValues", u"1000", u"-3", u"4", u"3", false, {}, 4, 3, 1800, 450},
        DivisionCase{"rounded", u"1000", u"-3", u"4", u"3", true, {false, false}, 4, 3, 1800, 330},
        DivisionCase{
            "wholeNumbers", u"1000", u"-3", u"3", u"0", false, {true, false}, 8, 0, 1500, 270},
        DivisionCase{
            "manyOrders", u"1000", u"-30", u"30", u"30", false, {false, true}, 6, 6, 450, 130},
        DivisionCase{"manyOrdersRounded", u"1000", u"-30", u"29", u"30", true, {}, 6, 6, 450, 130},
        DivisionCase{"fractionHeavy", u"1000", u"-20", u"12", u"20", false, {}, 3, 40, 450, 140},
        DivisionCase{"longWholes", u"1000", u"-3", u"5", u"2", false, {}, 40, 2, 450, 120},
        DivisionCase{"narrowOrders", u"3", u"-4", u"2", u"0", false, {}, 4, 3, 1800, 320},
        DivisionCase{"smallGreatestOrder", u"1", u"-6", u"3", u"6", false, {}, 5, 3, 1800, 600},
        DivisionCase{"largeSmallestOrder", u"1000", u"2", u"3", u"0", true, {}, 5, 2, 1800, 240},
        DivisionCase{"orderLetter", u"1000", u"W", u"4", u"3", false, {}, 4, 3, 1200, 300},
        DivisionCase{
            "negativeGreatestOrder", u"-2", u"-12", u"5", u"12", false, {}, 2, 6, 1200, 120},
        DivisionCase{
            "greatestBelowSmallest", u"-40", u"-3", u"4", u"3", false, {}, 5, 3, 1200, 300},
        DivisionCase{"settingRefused", u"1000", u"-3", u"31", u"3", false, {}, 3, 2, 50, 0}),
    test::caseName);

// Cases the direct way leaves to the expanded calculation.
struct LeftToTheExpandedCalculation {
    const char* name;
    char16_t operation;
    const char16_t* first;
    const char16_t* second;
    char16_t base;
};

void PrintTo(const LeftToTheExpandedCalculation& c, std::ostream* os) {
    *os << c.name;
}

class ValueOnlyRefuses : public ::testing::TestWithParam<LeftToTheExpandedCalculation> {};

TEST_P(ValueOnlyRefuses, WhatItDoesNotCover) {
    const auto& c = GetParam();
    EXPECT_EQ(expandedValueOnly(c.operation, c.first, c.second, u'+', c.base), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ValueOnlyRefuses,
    ::testing::Values(LeftToTheExpandedCalculation{"otherBase", u'+', u"+5", u"+7", u'8'},
                      LeftToTheExpandedCalculation{"smallerFirst", u'-', u"+2", u"+10", u'A'},
                      LeftToTheExpandedCalculation{"noSign", u'+', u"5", u"+7", u'A'},
                      LeftToTheExpandedCalculation{"pointAtTheEnd", u'·', u"+5.", u"+7", u'A'},
                      LeftToTheExpandedCalculation{"pointFirst", u'·', u"+.5", u"+7", u'A'},
                      LeftToTheExpandedCalculation{"exponent", u'+', u"+1E5", u"+7", u'A'},
                      LeftToTheExpandedCalculation{"division", u':', u"+6", u"+3", u'A'}),
    test::caseName);

// The working switches change what is shown, never the result: a solve without working
// (whose calculations take the direct way) against the same solve with all working shown
// (whose calculations all take the expanded way).
class WorkingSwitches : public ::testing::TestWithParam<Setting> {};

TEST_P(WorkingSwitches, LeaveTheResultAsItIs) {
    OptionTable without = GetParam().options;
    without.checkBox3 = u"0";
    without.checkBox7 = u"0";
    without.checkBox10 = u"0";
    OptionTable with = without;
    with.checkBox3 = u"1";
    with.checkBox7 = u"1";
    with.checkBox10 = u"1";
    std::mt19937 random(1215);
    std::vector<std::string> mismatches;
    for (int k = 0; k < 300; ++k) {
        const Text equation = randomEquation(random, 3, 2);
        const Text fast = resultOrRefusal(solve(equation, without));
        const Text text = resultOrRefusal(solve(equation, with));
        if (fast != text)
            mismatches.push_back(readable(equation) + " gives " + readable(fast) + ", not " +
                                 readable(text));
    }
    EXPECT_EQ(mismatches, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Settings, WorkingSwitches, ::testing::ValuesIn(settings()),
                         test::caseName);

// A result that is a value is tidied without the clean-up: numerals of every length, with and
// without a point, zeros with either sign, typed or calculated, under every setting, must
// give the line the report shows.
class ValueResultLine : public ::testing::TestWithParam<Setting> {};

TEST_P(ValueResultLine, IsTheLineTheReportShows) {
    const OptionTable& options = GetParam().options;
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> digits(1, 24);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> shape(0, 5);
    const auto numeral = [&] {
        Text n;
        const int count = digits(random);
        const bool zeros = shape(random) == 0;
        for (int i = 0; i < count; ++i)
            n.push_back(zeros ? u'0' : static_cast<char16_t>(u'0' + digit(random)));
        if (count > 1 && shape(random) < 3)
            n.insert(n.begin() + 1 + digit(random) % (count - 1), u'.');
        return n;
    };
    for (int k = 0; k < 300; ++k) {
        const Text a = numeral();
        const Text b = numeral();
        const std::vector<Text> equations = {u"x=" + a,
                                             u"x=-" + a,
                                             u"-x=" + a,
                                             u"x=" + a + u"-" + b,
                                             u"x=" + a + u"-" + a,
                                             u"x=-" + a + u"+" + a};
        for (const Text& equation : equations) {
            const ResultOutcome result = solveResult(equation, options);
            const Text whole = resultOrRefusal(solve(equation, options));
            EXPECT_EQ(readable(result.refused() ? u"Feilmelding: " + result.refusal.message()
                                                : result.resultLine),
                      readable(whole))
                << readable(equation);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ValueResultLine, ::testing::ValuesIn(settings()),
                         test::caseName);

} // namespace
} // namespace tvime
