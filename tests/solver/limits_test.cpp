/*
 * Checks the bounds that stop a calculation before its work starts, from the estimates underneath
 * them up to whole solves. The estimates are compared with the length of the working that
 * calculateExpanded and divideByApproximation really write: never below it, and in the tracking
 * tests not far above it either. The refusal tests feed such estimates, operand lengths and the
 * size of the list so far to calculationRefusal and compare the message. The last part runs whole
 * equations through solve, then checks merged signs and the nesting count. Operands are built by
 * small text helpers and random ones come from fixed seeds, so a failure repeats.
 */
#include "solver/limits.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/division.h"
#include "arithmetic/digit_values.h"
#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "expanded/expanded_operations.h"
#include "notation/messages.h"
#include "solver/isolation.h"
#include "solver/solve.h"
#include "solver/solve_options.h"
#include "support/case_name.h"
#include "support/digit_patterns.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::PrintTo;

using test::T;
using test::U8;

// A count of zero gives an empty text, which sumOfOnes relies on for a single term. The piece may
// have several characters: u"98" taken 30 times makes 60 digits, not 30.
Text repeated(TextView piece, std::size_t count) {
    // The full length is reserved first, so the appends below don't reallocate however large the
    // count; one solve case nests 100000 layers this way.
    Text out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out.append(piece);
    return out;
}

// "+" and `count` sevens, with a point before the last `fraction` of them.
Text sevens(std::size_t count, std::size_t fraction = 0) {
    // The sign takes the first place, so the text is one longer than the count. The point's place
    // is counted from the end: sevens(12, 6) has 13 characters, the point goes in at 13 - 6 = 7,
    // and the result is +777777.777777. The fraction has to stay below the count to leave a digit
    // before the point. Zero adds no point, because one inserted at the end would leave a bare
    // trailing point.
    Text numeral = u"+" + repeated(u"7", count);
    if (fraction != 0)
        numeral.insert(numeral.size() - fraction, 1, u'.');
    return numeral;
}

// ---------------------------------------------------------------------------
// The check made before every calculation.

constexpr ShownWorking noWorking{};
// The flags are given by position: expanded working, tally, then the working of a division's
// approximation. A swapped pair still compiles and silently changes what the bound rows test.
constexpr ShownWorking allWorking{true, true, true};
constexpr ShownWorking tallyOnly{false, true, false};

// One calculation put to the check. Both operands carry their sign.
struct BoundCase {
    const char* name;
    char16_t operation;
    Text first;
    Text second;
    ShownWorking shown;
    // Characters the list already holds before this calculation. The estimate has to fit in what
    // is left of maxCalculationCharacters, so a full list still takes a calculation whose estimate
    // is zero.
    std::size_t listSize;
    // No value means that the calculation must be let through; otherwise this is the exact message
    // expected.
    std::optional<TextView> refusal;
};

class CalculationBound : public ::testing::TestWithParam<BoundCase> {};

// The estimate is made from the digits themselves by estimatedWorkingOf, and the check combines it
// with the operand lengths and the list size. Changing either function can therefore move the rows
// that lie close to the bound.
TEST_P(CalculationBound, RefusesExactlyBeyondTheBound) {
    const BoundCase& c = GetParam();
    const auto refusal =
        calculationRefusal(c.operation, c.first, c.second,
                           estimatedWorkingOf(c.operation, c.first, c.second, c.shown), c.listSize);
    // This has to be an ASSERT: it ends the test when only one side has a message, so c.refusal is
    // known to hold a value where it is dereferenced below.
    ASSERT_EQ(refusal.has_value(), c.refusal.has_value());
    if (refusal) {
        EXPECT_EQ(U8(*refusal), U8(*c.refusal));
    }
}

// Many rows come in pairs on both sides of a limit, such as maxNumberDigits sevens let through and
// one more refused. The order of the checks matters too: a dividend of maxNumberDigits + 1 digits
// breaks the division limit as well, yet the general message is expected. The shown flags decide
// as much as the length does: a square of 40 digits is refused with all working and passes with
// the tally alone.
INSTANTIATE_TEST_SUITE_P(
    Limits, CalculationBound,
    ::testing::Values(
        BoundCase{"NumberOfMostDigitsIsCalculated", u'+', sevens(maxNumberDigits), u"+1", noWorking,
                  0, std::nullopt},
        BoundCase{"OneDigitMoreIsRefused", u'+', sevens(maxNumberDigits + 1), u"+1", noWorking, 0,
                  messages::numberTooLong},
        BoundCase{"SecondOperandCountsToo", u'·', u"+2", sevens(maxNumberDigits + 1), noWorking, 0,
                  messages::numberTooLong},
        BoundCase{"PointAndSignAreNoDigits", u'-', sevens(maxNumberDigits, 3), u"+1", noWorking, 0,
                  std::nullopt},
        BoundCase{"DivisionOfLongNumbersIsRefused", u':', sevens(maxNumberDigits + 1), u"+7",
                  noWorking, 0, messages::numberTooLong},
        BoundCase{"LongestDivision", u':', sevens(maxDivisionDigits), sevens(maxDivisionDigits),
                  noWorking, 0, std::nullopt},
        BoundCase{"DividendTooLong", u':', sevens(maxDivisionDigits + 1), u"+7", noWorking, 0,
                  messages::divisionNumberTooLong},
        BoundCase{"DivisorTooLong", u':', u"+7", sevens(maxDivisionDigits + 1), noWorking, 0,
                  messages::divisionNumberTooLong},
        BoundCase{"SmallProductWithAllWorking", u'·', u"+12", u"+34", allWorking, 0, std::nullopt},
        BoundCase{"TwentyDigitSquareWithAllWorking", u'·', sevens(20), sevens(20), allWorking, 0,
                  std::nullopt},
        BoundCase{"FortyDigitSquareWithAllWorking", u'·', sevens(40), sevens(40), allWorking, 0,
                  messages::workingTooLong},
        BoundCase{"FortyDigitSquareWithTallyOnly", u'·', sevens(40), sevens(40), tallyOnly, 0,
                  std::nullopt},
        BoundCase{"LongestProductWithoutWorking", u'·', sevens(maxNumberDigits),
                  sevens(maxNumberDigits), noWorking, 0, std::nullopt},
        BoundCase{"LongSumWithAllWorking", u'+', sevens(2000), sevens(2000), allWorking, 0,
                  messages::workingTooLong},
        BoundCase{"HundredDigitSumWithAllWorking", u'+', sevens(100), sevens(100), allWorking, 0,
                  std::nullopt},
        // A division estimates its working itself, from the trials its settings make.
        BoundCase{"LongDivisionWithApproximationWorkingIsLeftToTheDivision", u':', sevens(100),
                  u"+7", allWorking, 0, std::nullopt},
        BoundCase{"LongDivisionWithoutApproximationWorking", u':', sevens(100), u"+7",
                  ShownWorking{true, true, false}, 0, std::nullopt},
        BoundCase{"SumOf289NinesWithAllWorking", u'+', u"+" + repeated(u"9", 289),
                  u"+" + repeated(u"9", 289), allWorking, 0, std::nullopt},
        BoundCase{"SumOf450NinesWithAllWorking", u'+', u"+" + repeated(u"9", 450),
                  u"+" + repeated(u"9", 450), allWorking, 0, std::nullopt},
        // The working is counted from the digits: 520 nines and 520 nines write 92 million
        // characters and fit, 540 and 540 write more than the bound.
        BoundCase{"SumOf520NinesWithAllWorking", u'+', u"+" + repeated(u"9", 520),
                  u"+" + repeated(u"9", 520), allWorking, 0, std::nullopt},
        BoundCase{"SumOf540NinesWithAllWorking", u'+', u"+" + repeated(u"9", 540),
                  u"+" + repeated(u"9", 540), allWorking, 0, messages::workingTooLong},
        // Few carries make little working, however long the numbers.
        BoundCase{"LongestSumOfAPowerOfTenAndOneWithAllWorking", u'+',
                  u"+1" + repeated(u"0", maxNumberDigits - 1), u"+1", allWorking, 0, std::nullopt},
        BoundCase{"LongestDifferenceOfAPowerOfTenAndOneWithAllWorking", u'-',
                  u"+1" + repeated(u"0", maxNumberDigits - 2) + u"1", u"+1", allWorking, 0,
                  std::nullopt},
        BoundCase{"ProductOfALongPowerOfTenAndADigitWithAllWorking", u'·',
                  u"+1" + repeated(u"0", 99), u"+7", allWorking, 0, std::nullopt},
        BoundCase{"SquareOf316DigitsWithTallyOnly", u'·', sevens(316), sevens(316), tallyOnly, 0,
                  messages::workingTooLong},
        BoundCase{"ProductOf2000By45DigitsWithTallyOnly", u'·', sevens(2000), sevens(45), tallyOnly,
                  0, messages::workingTooLong},
        BoundCase{"SquareOf200DigitsWithTallyOnly", u'·', sevens(200), sevens(200), tallyOnly, 0,
                  std::nullopt},
        BoundCase{"FullListRefusesEvenASmallSum", u'+', u"+12", u"+34", allWorking,
                  maxCalculationCharacters - 10, messages::workingTooLong},
        BoundCase{"FullListTakesACalculationWithoutWorking", u'+', u"+12", u"+34", noWorking,
                  maxCalculationCharacters, std::nullopt}),
    test::caseName);

// The estimate must never fall below the working a calculation really writes, or
// the bound would let larger working through.
struct EstimateCase {
    const char* name;
    char16_t operation;
    Text first;
    Text second;
    // Expanded working first, tally second; the same order as the first two flags of ShownWorking.
    WorkingSwitches switches;
};

// These rows test the estimate made from digit counts alone, which can't see whether the digits
// carry and so must cover the worst digits of that length.
class WorkingEstimate : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(WorkingEstimate, IsAtLeastTheWorkingWritten) {
    const EstimateCase& c = GetParam();
    // The last member is the base of the calculation. The estimate below is given no base, so the
    // two have to agree on it, or the comparison would be between different calculations.
    const ExpandedCall call{c.first, c.second, u'+', c.switches, u'A'};
    Text working;
    calculateExpanded(c.operation, call, working);
    // The third flag is off because calculateExpanded is given only the expanded and tally
    // switches.
    const ShownWorking shown{c.switches.expanded, c.switches.tally, false};
    // Only the numbers of digits go in. Sign and point aren't counted, so +0.001 counts for its
    // digits alone.
    const std::uint64_t estimate =
        estimatedWorking(c.operation, digitCount(c.first), digitCount(c.second), shown);
    // Without this line, a calculation that wrote nothing would pass the comparison below with any
    // estimate, even zero.
    EXPECT_GT(working.size(), 0u);
    EXPECT_GE(estimate, working.size());
}

// The digits are chosen for their carries and borrows. Adding 0.001 to 30 nines and .999 carries
// through all 33 orders, and taking 1 from a one with 60 zeros borrows across every zero. Repeated
// 81 less repeated 19 borrows at every other order: 1 - 9 borrows, then 8 - 1 - 1 = 6 doesn't.
INSTANTIATE_TEST_SUITE_P(
    Limits, WorkingEstimate,
    ::testing::Values(
        EstimateCase{"SquareOfEightNines", u'·', u"+99999999", u"+99999999", {true, true}},
        EstimateCase{"LongTimesOneDigit", u'·', u"+9", u"+" + repeated(u"98", 30), {true, true}},
        EstimateCase{"ProductTallyOnly",
                     u'·',
                     u"+" + repeated(u"9", 30),
                     u"+" + repeated(u"8", 30),
                     {false, true}},
        EstimateCase{"ProductExpandedOnly", u'·', u"+987654321", u"+123456789", {true, false}},
        EstimateCase{"SumCarryingEveryOrder",
                     u'+',
                     u"+" + repeated(u"9", 60),
                     u"+" + repeated(u"9", 60),
                     {true, true}},
        EstimateCase{
            "SumWithFractions", u'+', u"+" + repeated(u"9", 30) + u".999", u"+0.001", {true, true}},
        EstimateCase{"SumTallyOnly",
                     u'+',
                     u"+" + repeated(u"7", 80),
                     u"+" + repeated(u"6", 80),
                     {false, true}},
        EstimateCase{
            "DifferenceBorrowingEveryOrder", u'-', u"+1" + repeated(u"0", 60), u"+1", {true, true}},
        EstimateCase{"DifferenceOfEqualLengths",
                     u'-',
                     u"+" + repeated(u"81", 30),
                     u"+" + repeated(u"19", 30),
                     {true, true}}),
    test::caseName);

// For the digits that make the most working (nines carry at every order; a power of ten
// less nines borrows at every order) the estimate stays within twice the working really
// written, however long the operands grow, so nothing that fits is refused on its account.
enum class Digits { nines, powerLessNines };

// One operation and switch setting, measured over a series of growing lengths rather than at a
// single size, so that an estimate growing at the wrong rate shows up.
struct TrackCase {
    const char* name;
    char16_t operation;
    Digits digits;
    WorkingSwitches switches;
    // Lengths of the runs of nines or zeros, not always of the operands: the leading one of a
    // power of ten comes on top, so {4, 1} gives 10000 - 9 for a difference.
    std::vector<std::pair<std::size_t, std::size_t>> lengths;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkingEstimateTracks : public ::testing::TestWithParam<TrackCase> {};

TEST_P(WorkingEstimateTracks, TheWorkingWrittenWithinAFactorOfTwo) {
    const TrackCase& c = GetParam();
    for (const auto& [firstLength, secondLength] : c.lengths) {
        // A power of ten with n zeros is larger than any n nines, so the difference stays positive
        // as long as the second length doesn't exceed the first: {4, 4} gives 10000 - 9999 = 1.
        // The sum of the same pair, 9999 + 9999, carries at all four orders.
        const Text first = c.digits == Digits::nines ? u"+" + repeated(u"9", firstLength)
                                                     : u"+1" + repeated(u"0", firstLength);
        const Text second = u"+" + repeated(u"9", secondLength);
        const ExpandedCall call{first, second, u'+', c.switches, u'A'};
        Text working;
        calculateExpanded(c.operation, call, working);
        const ShownWorking shown{c.switches.expanded, c.switches.tally, false};
        const std::uint64_t estimate =
            estimatedWorking(c.operation, digitCount(first), digitCount(second), shown);
        // The trace prints real digit counts, so the pair {4, 4} of a difference reads as 5 by 4
        // digits.
        SCOPED_TRACE(std::to_string(digitCount(first)) + " by " +
                     std::to_string(digitCount(second)) + " digits");
        // The two bounds guard opposite failures: too low an estimate lets excessive working
        // start, too high a one refuses a calculation that would have fitted.
        EXPECT_GE(estimate, working.size());
        EXPECT_LE(estimate, 2 * working.size());
    }
}

using Lengths = std::vector<std::pair<std::size_t, std::size_t>>;
// Sums and differences share this list, so a new pair must keep its second length no greater than
// its first, or the difference would turn negative.
const Lengths sumLengths{{1, 1}, {4, 1}, {4, 4}, {16, 1}, {16, 16}, {64, 1}, {64, 64}, {128, 128}};
// A product makes one digit product for each pair of digits, so its size grows with both lengths
// at once: 12 by 12 is already 144 pairs.
const Lengths productLengths{{1, 1}, {4, 1}, {4, 4}, {16, 1}, {8, 8}, {64, 1}, {12, 12}};
// Used with expanded working off. Its largest pair, 64 by 64, makes 4096 digit products, against
// 144 in the list above.
const Lengths productTallyLengths{{1, 1}, {4, 1}, {4, 4}, {16, 1}, {16, 16}, {64, 1}, {64, 64}};

INSTANTIATE_TEST_SUITE_P(
    Limits, WorkingEstimateTracks,
    ::testing::Values(
        TrackCase{"SumExpanded", u'+', Digits::nines, {true, false}, sumLengths},
        TrackCase{"SumTally", u'+', Digits::nines, {false, true}, sumLengths},
        TrackCase{"SumBoth", u'+', Digits::nines, {true, true}, sumLengths},
        TrackCase{"DifferenceExpanded", u'-', Digits::powerLessNines, {true, false}, sumLengths},
        TrackCase{"DifferenceTally", u'-', Digits::powerLessNines, {false, true}, sumLengths},
        TrackCase{"DifferenceBoth", u'-', Digits::powerLessNines, {true, true}, sumLengths},
        TrackCase{"ProductExpanded", u'·', Digits::nines, {true, false}, productLengths},
        TrackCase{"ProductTally", u'·', Digits::nines, {false, true}, productTallyLengths},
        TrackCase{"ProductBoth", u'·', Digits::nines, {true, true}, productLengths}),
    test::caseName);

// A shown division estimates its working from the trials it will make, before the first:
// over growing operands and for each working switch the estimate is at least the working
// really written and within 2.6 times it (measured: 1.0 to 2.5 times).
struct DivisionTrackCase {
    // A group of divisions measured under the same settings.
    const char* name;
    WorkingSwitches switches;
    // This and the order count are numerals in text, as the division settings take them, not
    // integers.
    const char16_t* fractionDigits;
    const char16_t* orderCount;
    std::vector<std::pair<Text, Text>> divisions;
};

class DivisionWorkingEstimate : public ::testing::TestWithParam<DivisionTrackCase> {};

// The division and its estimate get the same operands, sign and settings, and the estimate is
// never shown the working, so the two results are independent. If they were given different
// settings, the ratio checked here would mean nothing.
TEST_P(DivisionWorkingEstimate, TracksTheWorkingWrittenFromAbove) {
    const DivisionTrackCase& c = GetParam();
    DivisionSettings settings;
    // The switches alone don't turn this on. With both of them off, as in the Neither row, the
    // trials are still asked for and the estimate has to cover them.
    settings.approximationWorking = true;
    settings.switches = c.switches;
    settings.intermediateFractionDigits = c.fractionDigits;
    settings.orderCount = c.orderCount;
    for (const auto& [first, second] : c.divisions) {
        Text working;
        const DivisionOutcome outcome =
            divideByApproximation(first, second, u'+', settings, 0, working);
        const std::optional<std::uint64_t> estimate =
            estimatedDivisionWorking(first, second, u'+', settings);
        SCOPED_TRACE(U8(first) + " : " + U8(second));
        // A division that was refused has no finished working to measure, so the test stops here
        // instead of comparing the estimate with a part of it.
        ASSERT_FALSE(outcome.refusal.has_value());
        ASSERT_TRUE(estimate.has_value());
        // The upper limit below is 2.6 in whole numbers, multiplied before it is divided: for 7
        // characters, 13 * 7 / 5 gives 18. Dividing first would turn 13 / 5 into 2 and tighten the
        // limit unnoticed.
        EXPECT_GE(*estimate, working.size());
        // Measured over these divisions: 1.0 to 2.5 times the working written.
        EXPECT_LE(*estimate, 13 * working.size() / 5);
    }
}

// Nines by sevens and sevens by nines, growing on either side; with fraction digits.
std::vector<std::pair<Text, Text>> growingDivisions(std::size_t longest) {
    // The argument limits only the loop; the three divisions after it are always added. With 8 the
    // lengths are 1, 2, 4 and 8, which makes 12 divisions, 15 in all; with 16 there are 21.
    std::vector<std::pair<Text, Text>> divisions;
    // The lengths must stay in rising order, because the loop breaks at the first one that is too
    // long.
    for (const std::size_t length : {1, 2, 4, 8, 12, 16}) {
        if (length > longest)
            break;
        // The divisor has one digit, just over half the length, or the full length: for 8 these
        // are 1, 5 and 8. At lengths 1 and 2 some of them coincide and the division is simply
        // measured again. The first element is written as std::size_t because a list mixing it
        // with int has no single type to deduce.
        for (const std::size_t other : {std::size_t{1}, length / 2 + 1, length})
            divisions.emplace_back(u"+" + repeated(u"9", length), sevens(other));
    }
    // The loop above has nines over sevens only, so its quotients are never below one and start
    // with small digits. This one turns them round: 77777 : 999 is about 77.9.
    divisions.emplace_back(sevens(5), u"+" + repeated(u"9", 3));
    divisions.emplace_back(sevens(12, 6), u"+" + repeated(u"9", 6));
    // Both operands lie below one, and their fractions differ in length, eight digits against
    // four.
    divisions.emplace_back(u"+0." + repeated(u"9", 8), u"+0.7777");
    return divisions;
}

// The order and digit settings grow from 3 to 10 and 30, while the operands of the costlier rows
// get shorter. The last row uses 1 : 7, whose digits repeat without end, so the quotient never
// comes out exactly within the 30 orders.
INSTANTIATE_TEST_SUITE_P(
    Limits, DivisionWorkingEstimate,
    ::testing::Values(
        DivisionTrackCase{"Expanded", {true, false}, u"3", u"3", growingDivisions(16)},
        DivisionTrackCase{"Tally", {false, true}, u"3", u"3", growingDivisions(16)},
        DivisionTrackCase{"Both", {true, true}, u"3", u"3", growingDivisions(16)},
        DivisionTrackCase{"Neither", {false, false}, u"3", u"3", growingDivisions(16)},
        DivisionTrackCase{"BothToTenOrders", {true, true}, u"10", u"10", growingDivisions(8)},
        DivisionTrackCase{"TallyToTenOrders", {false, true}, u"10", u"10", growingDivisions(16)},
        DivisionTrackCase{
            "OneBySevenToThirtyOrders", {true, true}, u"30", u"30", {{u"+1", u"+7"}}}),
    test::caseName);

// A result only counts working it leaves unwritten by twice its estimate, so the estimates
// must hold for any digits, not only for those fitted: random operands of up to eight whole
// and three fraction digits, every working switch, each estimate at least the working.
Text randomOperand(std::mt19937& random) {
    // Takes the engine's output directly rather than through a distribution. The standard fixes
    // what mt19937 yields but not how distributions use it, so a seed gives the same operands with
    // every standard library.
    const auto pick = [&](int bound) { return static_cast<int>(random() % bound); };
    Text number = u"+";
    // From one to eight whole digits. The first of several is drawn from 1 to 9, so no numeral
    // starts with a needless zero, but a single digit may be 0 and the operand can be zero.
    const int whole = 1 + pick(8);
    for (int k = 0; k < whole; ++k)
        number.push_back(
            static_cast<char16_t>(u'0' + (k == 0 && whole > 1 ? 1 + pick(9) : pick(10))));
    // From none to three digits; for none the point is left out as well.
    const int fraction = pick(4);
    if (fraction > 0) {
        number.push_back(u'.');
        for (int k = 0; k < fraction; ++k)
            number.push_back(static_cast<char16_t>(u'0' + pick(10)));
    }
    return number;
}

TEST(WorkingEstimate, HoldsForRandomOperands) {
    std::mt19937 random(1512);
    // Both switches off is left out, since the calculations would then have no working to compare.
    for (const WorkingSwitches switches :
         {WorkingSwitches{true, true}, WorkingSwitches{true, false},
          WorkingSwitches{false, true}}) {
        const ShownWorking shown{switches.expanded, switches.tally, true};
        for (int k = 0; k < 150; ++k) {
            Text first = randomOperand(random);
            Text second = randomOperand(random);
            // The sign is cut off because the comparison takes bare numerals. After the swap the
            // first operand is at least as large as the second, so the difference below isn't
            // negative; equal operands stay as they are.
            if (compareNumeralValues(first.substr(1), second.substr(1)) < 0)
                std::swap(first, second);
            SCOPED_TRACE(U8(first) + " and " + U8(second));
            const ExpandedCall call{first, second, u'+', switches, u'A'};
            // Only the lower bound is tested for these random operands; how far the estimate may
            // lie above the working is tested by the tracking cases.
            for (const char16_t operation : {u'+', u'-', u'·'}) {
                Text working;
                calculateExpanded(operation, call, working);
                EXPECT_GE(estimatedWorkingOf(operation, first, second, shown), working.size())
                    << U8(Text(1, operation)) << " expanded " << switches.expanded << " tally "
                    << switches.tally;
            }
            // Division goes its own way here: its working comes from trials governed by settings,
            // and its estimate may be absent.
            DivisionSettings settings;
            settings.approximationWorking = true;
            settings.switches = switches;
            Text working;
            const DivisionOutcome outcome =
                divideByApproximation(first, second, u'+', settings, 0, working);
            const std::optional<std::uint64_t> estimate =
                estimatedDivisionWorking(first, second, u'+', settings);
            // The second operand can be zero and a division can be refused, so a round without a
            // result or an estimate is passed over for division; its other three operations have
            // been checked by then.
            if (!outcome.refusal && estimate) {
                EXPECT_GE(*estimate, working.size());
            }
        }
    }
}

// The estimate made from the numerals tracks the working their digits make, whatever the
// digits: for dense, random and sparse digits, powers of ten and operands of different fraction
// lengths, for every operation and working switch, it is at least the working written and at
// most twice it.
using Pattern = test::DigitPattern;
using Shape = test::OperandShape;
using test::patternOperand;

// An operation and a digit pattern, tried on operands of several shapes.
struct AnyDigitsCase {
    const char* name;
    char16_t operation;
    Pattern digits;
    std::vector<Shape> shapes;
};

void PrintTo(const AnyDigitsCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkingEstimateOfDigits : public ::testing::TestWithParam<AnyDigitsCase> {};

TEST_P(WorkingEstimateOfDigits, TracksTheWorkingWrittenWithinAFactorOfTwo) {
    const AnyDigitsCase& c = GetParam();
    // Seeded inside the test, so every case draws the same sequence whether it runs alone or after
    // others.
    std::mt19937 random(2026);
    for (const Shape& shape : c.shapes) {
        // Both operands are made once per shape, outside the loop over the switches, so the three
        // switch settings are measured on the same numbers. The fourth argument tells the first
        // operand from the second.
        const Text first =
            patternOperand(c.digits, shape.firstWhole, shape.firstFraction, false, random);
        const Text second =
            patternOperand(c.digits, shape.secondWhole, shape.secondFraction, true, random);
        for (const WorkingSwitches switches :
             {WorkingSwitches{true, false}, WorkingSwitches{false, true},
              WorkingSwitches{true, true}}) {
            const ExpandedCall call{first, second, u'+', switches, u'A'};
            Text working;
            calculateExpanded(c.operation, call, working);
            const ShownWorking shown{switches.expanded, switches.tally, false};
            // Unlike the estimate from digit counts, this one reads the numerals. That is why it
            // can stay within twice the working even for sparse digits, which carry seldom.
            const std::uint64_t estimate = estimatedWorkingOf(c.operation, first, second, shown);
            SCOPED_TRACE(U8(first) + " " + U8(Text(1, c.operation)) + " " + U8(second) +
                         " expanded " + std::to_string(switches.expanded) + " tally " +
                         std::to_string(switches.tally));
            EXPECT_GE(estimate, working.size());
            EXPECT_LE(estimate, 2 * working.size());
            // The bound a calculation is checked against, the quick one from the digit counts
            // where the list has room for it, is never below the working either.
            EXPECT_GE(workingBound(c.operation, first, second, shown, u'A', 0).atMost,
                      working.size());
        }
    }
}

// Whole and fraction digits of each operand; the first of a difference is the larger.
const std::vector<Shape> sumShapes{{1, 0, 1, 0},  {4, 0, 1, 0},     {16, 0, 16, 0},
                                   {64, 0, 3, 0}, {100, 0, 100, 0}, {10, 6, 3, 0},
                                   {2, 0, 0, 12}, {30, 2, 30, 20}};
// Where a sum shape has a first operand no longer than the second, the one here has a whole digit
// more: 17 against 16, 101 against 100, 31 against 30. The last shape also has 2 fraction digits
// above 20, which leaves 18 orders where only the second number has a digit.
const std::vector<Shape> differenceShapes{{2, 0, 1, 0},  {5, 0, 4, 0},     {17, 0, 16, 0},
                                          {64, 0, 3, 0}, {101, 0, 100, 0}, {10, 6, 3, 0},
                                          {4, 0, 0, 12}, {31, 2, 30, 20}};
// The shapes are smaller than those of the sums because working of products grows with both
// lengths. The last one multiplies a single digit by a number with nothing but fraction digits.
const std::vector<Shape> productShapes{{1, 0, 1, 0}, {4, 0, 1, 0}, {4, 0, 4, 0}, {30, 0, 1, 0},
                                       {8, 0, 8, 0}, {3, 3, 2, 1}, {1, 0, 0, 9}};

INSTANTIATE_TEST_SUITE_P(
    Limits, WorkingEstimateOfDigits,
    ::testing::Values(
        AnyDigitsCase{"SumOfNines", u'+', Pattern::nines, sumShapes},
        AnyDigitsCase{"SumOfRandomDigits", u'+', Pattern::random, sumShapes},
        AnyDigitsCase{"SumOfSparseDigits", u'+', Pattern::sparse, sumShapes},
        AnyDigitsCase{"SumOfPowersOfTen", u'+', Pattern::powerOfTen, sumShapes},
        AnyDigitsCase{"DifferenceBorrowingEveryOrder", u'-', Pattern::powerLessNines,
                      differenceShapes},
        AnyDigitsCase{"DifferenceOfRandomDigits", u'-', Pattern::random, differenceShapes},
        AnyDigitsCase{"DifferenceOfSparseDigits", u'-', Pattern::sparse, differenceShapes},
        AnyDigitsCase{"DifferenceOfPowersOfTen", u'-', Pattern::powerOfTen, differenceShapes},
        AnyDigitsCase{"ProductOfNines", u'·', Pattern::nines, productShapes},
        AnyDigitsCase{"ProductOfRandomDigits", u'·', Pattern::random, productShapes},
        AnyDigitsCase{"ProductOfSparseDigits", u'·', Pattern::sparse, productShapes},
        AnyDigitsCase{"ProductOfPowersOfTen", u'·', Pattern::powerOfTen, productShapes}),
    test::caseName);

// The estimate holds in the base the calculation works in; a sum in a base below ten carries
// more, so that one made for base ten would fall below its working.
TEST(WorkingEstimateOfDigits, FollowsTheBaseOfTheCalculation) {
    struct Row {
        char16_t operation;
        const char16_t* first;
        const char16_t* second;
        char16_t base;
    };
    const Row rows[] = {
        {u'+', u"+98765432", u"+77777777", u'8'}, {u'-', u"+70000000", u"+7654321", u'8'},
        {u'·', u"+9876", u"+789", u'8'},          {u'+', u"+98765432", u"+77777777", u'5'},
        {u'+', u"+98765432", u"+77777777", u'G'},
    };
    const ShownWorking both{true, true, false};
    // The same base goes to the calculation and to the estimate.
    for (const Row& row : rows) {
        const ExpandedCall call{row.first, row.second, u'+', {true, true}, row.base};
        Text working;
        calculateExpanded(row.operation, call, working);
        const std::uint64_t estimate =
            estimatedWorkingOf(row.operation, row.first, row.second, both, row.base);
        SCOPED_TRACE(U8(row.first) + " " + U8(Text(1, row.operation)) + " " + U8(row.second) +
                     " in base " + U8(Text(1, row.base)));
        EXPECT_GE(estimate, working.size());
        EXPECT_LE(estimate, 2 * working.size());
        // Holds for two rows, the sums in bases 8 and 5. There the estimate made without a base
        // must come out too low, which proves that the base argument has an effect; if it were
        // ignored, the bounds above would be the only sign of it.
        if (row.base != u'G' && row.operation == u'+') {
            EXPECT_LT(estimatedWorkingOf(row.operation, row.first, row.second, both),
                      working.size());
        }
    }
}

// The operands have the greatest length allowed, so the zero can only come from the flags. A
// calculation without working depends on it to pass when the list is full.
TEST(WorkingEstimate, IsZeroWhenNoWorkingIsShown) {
    for (const char16_t operation : {u'+', u'-', u'·', u':'})
        EXPECT_EQ(estimatedWorking(operation, maxNumberDigits, maxNumberDigits, noWorking), 0u);
}

// ---------------------------------------------------------------------------
// Whole solves of inputs that once ran for minutes, ate gigabytes, or stopped
// without a reason; each now finishes or is refused before the work starts.

struct Settings {
    // The defaults show expanded working and tally but not the approximation, so a plain
    // Settings{} in a row means a solve with working.
    bool expanded = true;
    bool tally = true;
    bool approximation = false;
    const char16_t* greatestOrder = u"20";
    bool rangeEnds = false; // every division setting at the far end of its range
};

constexpr Settings withoutWorking{false, false, false};
constexpr Settings approximationShown{true, true, true};
constexpr Settings rangeEndsShown{true, true, true, u"1000", true};
constexpr Settings rangeEndsQuiet{false, false, false, u"1000", true};

// One equation with its settings and either a message or a result to expect.
struct SolveCase {
    const char* name;
    Text equation;
    Settings settings;
    std::optional<TextView> refusal;
    // An empty line is not compared, so a row may give only the number of digits. Rows with a
    // refusal need neither.
    Text resultLine;               // the line under the first "Utfall:", when it is known exactly
    std::int64_t resultDigits = 0; // else the digits before the point, for long results
};

// Turns the short settings into the option texts that solve reads, with switches as 1 or 0.
// Options not set here keep the defaults of OptionTable.
OptionTable optionsFor(const Settings& s) {
    OptionTable options;
    options.checkBox3 = s.expanded ? u"1" : u"0";
    options.checkBox7 = s.tally ? u"1" : u"0";
    options.checkBox10 = s.approximation ? u"1" : u"0";
    options.edit19 = s.greatestOrder;
    // This comes after the line that copies greatestOrder and overwrites it, so with rangeEnds set
    // the order is 1000 whatever the settings say.
    if (s.rangeEnds) {
        options.edit19 = u"1000";
        options.edit18 = u"-30";
        options.edit20 = u"30";
        options.edit6 = u"30";
        options.edit2 = u"30";
        options.checkBox12 = u"1";
    }
    return options;
}

// Digits before the point of a number with this decimal logarithm.
std::int64_t digitsOf(long double log10Value) {
    // A number of at least one has one digit more than the whole part of its logarithm: 999 gives
    // 2.99 and so 3, 1000 gives 3 and so 4. Logarithms of factors add up, so 92/26 · 61/62 · 36/7
    // comes to about 172.64, which means 173 digits, without the number being computed.
    return static_cast<std::int64_t>(std::floor(log10Value)) + 1;
}

std::int64_t digitsBeforePoint(TextView line) {
    // Counting starts after the equals sign. If there is none, npos + 1 wraps to zero and the
    // whole line is read up to its point.
    const std::size_t equals = line.find(u'=');
    std::int64_t digits = 0;
    // A minus is passed over and the point ends the count, so x=-999.000 gives 3.
    for (std::size_t i = equals + 1; i < line.size() && line[i] != u'.'; ++i)
        digits += line[i] >= u'0' && line[i] <= u'9' ? 1 : 0;
    return digits;
}

class PathologicalSolve : public ::testing::TestWithParam<SolveCase> {};

// A refused equation must give its message and an empty report, never a partial one; a solved one
// must have its result in the expected place.
TEST_P(PathologicalSolve, FinishesOrIsRefusedWithItsMessage) {
    const SolveCase& c = GetParam();
    const SolveOutcome outcome = solve(c.equation, optionsFor(c.settings));
    if (c.refusal) {
        ASSERT_TRUE(outcome.refused());
        EXPECT_EQ(U8(outcome.refusal.message()), U8(*c.refusal));
        EXPECT_TRUE(outcome.report.empty());
        return;
    }
    ASSERT_FALSE(outcome.refused()) << U8(outcome.refusal.message());
    // Ends the test before the fixed places are read: the label stands at index 2 and the result
    // right after it.
    ASSERT_GE(outcome.report.size(), 4u);
    EXPECT_EQ(U8(outcome.report[2]), "Utfall:");
    if (!c.resultLine.empty()) {
        EXPECT_EQ(U8(outcome.report[3]), U8(c.resultLine));
    }
    if (c.resultDigits != 0) {
        EXPECT_EQ(digitsBeforePoint(outcome.report[3]), c.resultDigits);
    }
}

// Each layer adds 2 to the innermost 1, so depth n gives 2n + 1: x=(2+(2+1)) is 5. The solve case
// at maxNestingDepth expects 1001, which fits a depth of 500, so a change of that limit changes
// the expected line as well.
Text nestedOtherSide(std::size_t depth) {
    return u"x=" + repeated(u"(2+", depth) + u"1" + repeated(u")", depth);
}

// Undoing n layers takes 2 from the right side each time, so x is 1 - 2n: (2+(2+x))=1 gives -3,
// and the deepest case -999.
Text nestedUnknownSide(std::size_t depth) {
    return repeated(u"(2+", depth) + u"x" + repeated(u")", depth) + u"=1";
}

// The value equals the number of terms and the text has 2 * terms - 1 characters. At least one
// term is needed, because terms - 1 would wrap round for zero.
Text sumOfOnes(std::size_t terms) {
    Text sum = u"1";
    sum.append(repeated(u"+1", terms - 1));
    return sum;
}

// Rows often set the same equation with and without working, to show which bound stops it. The
// length limit applies to numbers that go on into another calculation: 9/5000 alone solves with
// 4772 digits, while (9/1000)·(9/1000)·(9/100) is 9 to the power 2100, 2004 digits, and can't be
// multiplied by 2. The sparse sum solves with 1001 digits and the dense one is refused with 600,
// since carries decide the amount of working.
INSTANTIATE_TEST_SUITE_P(
    Limits, PathologicalSolve,
    ::testing::Values(
        SolveCase{"ProductOfRaisingsWithAllWorking",
                  T("(92/26)·(61/62)·(36/7)=x"),
                  Settings{},
                  messages::workingTooLong,
                  {}},
        SolveCase{
            "ProductOfRaisingsWithoutWorking",
            T("(92/26)·(61/62)·(36/7)=x"),
            withoutWorking,
            std::nullopt,
            {},
            digitsOf(26 * std::log10(92.0L) + 62 * std::log10(61.0L) + 7 * std::log10(36.0L))},
        // Found by the fuzzer: a raising of 990 digits, then two divisions undone as products.
        SolveCase{"FuzzLongRaisingTimesDigitsWithAllWorking",
                  T("x:2:3=12919999999/90"),
                  Settings{},
                  messages::workingTooLong,
                  {}},
        SolveCase{"FuzzLongRaisingTimesDigitsWithoutWorking",
                  T("x:2:3=12919999999/90"),
                  withoutWorking,
                  std::nullopt,
                  {},
                  digitsOf(90 * std::log10(12919999999.0L) + std::log10(6.0L))},
        // 9^2092 has 1997 digits, three fraction digits make 2000; 9^2093 has one more.
        SolveCase{
            "RaisingOfMostDigitsGoesOn", T("x=(9/2092)+1"), withoutWorking, std::nullopt, {}, 1997},
        SolveCase{"RaisingOfMoreDigitsIsRefused",
                  T("x=(9/2093)+1"),
                  withoutWorking,
                  messages::numberTooLong,
                  {}},
        SolveCase{"RaisingAloneMayBeLonger",
                  T("x=9/5000"),
                  Settings{},
                  std::nullopt,
                  {},
                  digitsOf(5000 * std::log10(9.0L))},
        SolveCase{
            "RaisingBeyondFloatingPoint", T("x=9/6000"), Settings{}, messages::resultNotFinite, {}},
        SolveCase{"ProductGrowingPastTheBound",
                  T("x=(9/1000)·(9/1000)·(9/100)·2"),
                  withoutWorking,
                  messages::numberTooLong,
                  {}},
        // Its working up to the greatest order allowed fits, so the search stops there.
        SolveCase{"LongDivisionWithApproximationWorking",
                  T("x=(9/110):7"),
                  approximationShown,
                  messages::greatestOrderTooSmall,
                  {}},
        SolveCase{"LongDivisionStopsAtTheGreatestOrder",
                  T("x=(9/110):7"),
                  Settings{},
                  messages::greatestOrderTooSmall,
                  {}},
        // Once wrote gigabytes of trials for two minutes before it was refused.
        SolveCase{"DivisionWithEverySettingAtItsEnd",
                  T("x=77777777777777777777:3333333333"),
                  rangeEndsShown,
                  messages::workingTooLong,
                  {}},
        // Each trial multiplies numbers of 40 digits and more with full working: once three
        // seconds and half a gigabyte for the first trials before the check after each
        // trial refused it.
        SolveCase{"DivisionOfLongFractionsWithEverySettingAtItsEnd",
                  T("x=12345678901234567890.12345678901234567890:"
                    "98765432109876543210.98765432109876543210"),
                  rangeEndsShown,
                  messages::workingTooLong,
                  {}},
        SolveCase{"SmallDivisionWithEverySettingAtItsEnd", T("x=1:7"), rangeEndsShown, std::nullopt,
                  T("x=0.142857142857142857142857142857")},
        SolveCase{"LongestDivisionWithoutWorking",
                  T("x=(9/280):(9/270)"),
                  rangeEndsQuiet,
                  std::nullopt,
                  {},
                  10}, // 9^10 from two raisings of 15 significant digits
        SolveCase{"DivisionOfTooLongNumbers",
                  T("x=(9/2000):(9/1000)"),
                  rangeEndsQuiet,
                  messages::divisionNumberTooLong,
                  {}},
        SolveCase{"LongSumOnTheUnknownsSide",
                  sumOfOnes(3000) + u"+x=1",
                  Settings{},
                  messages::equationTooLong,
                  {}},
        SolveCase{"LongSumOnTheOtherSide",
                  u"x=" + sumOfOnes(20000),
                  withoutWorking,
                  messages::equationTooLong,
                  {}},
        SolveCase{"LongSumOnTheOtherSideWithWorking",
                  u"x=" + sumOfOnes(20000),
                  Settings{},
                  messages::equationTooLong,
                  {}},
        SolveCase{"SumThatFits", u"x=" + sumOfOnes(300), Settings{}, std::nullopt, T("x=300.000")},
        // A long number with few carries writes little working and solves; as long a number
        // that carries at every order is refused before the work.
        SolveCase{"LongSparseSumWithAllWorking", u"x=1" + repeated(u"0", 1000) + u"+1", Settings{},
                  std::nullopt, u"x=1" + repeated(u"0", 999) + u"1.000"},
        SolveCase{"LongDenseSumWithAllWorking",
                  u"x=" + repeated(u"9", 600) + u"+" + repeated(u"9", 600),
                  Settings{},
                  messages::workingTooLong,
                  {}},
        SolveCase{"DeepestOtherSide", nestedOtherSide(maxNestingDepth), withoutWorking,
                  std::nullopt, T("x=1001.000")},
        SolveCase{"DeepestUnknownSide", nestedUnknownSide(maxNestingDepth), withoutWorking,
                  std::nullopt, T("x=-999.000")},
        SolveCase{"OtherSideTooDeep",
                  nestedOtherSide(maxNestingDepth + 1),
                  Settings{},
                  messages::nestingTooDeep,
                  {}},
        SolveCase{"UnknownSideTooDeep",
                  nestedUnknownSide(maxNestingDepth + 1),
                  Settings{},
                  messages::nestingTooDeep,
                  {}},
        SolveCase{
            "FarTooDeep", nestedUnknownSide(100000), Settings{}, messages::nestingTooDeep, {}}),
    test::caseName);

// A parenthesised signed term taken out leaves two signs in a row; the canonical text
// makes them one, so neither the head line nor any form shows them and the creation list
// starts with the canonical text.
struct StackedCase {
    const char* name;
    const char* equation;
    const char* canonical; // one sign for every term and group
    const char* headLine;
    // Every entry ends with #, including the last.
    const char* creationList;
    // Counts the forms written after the canonical text, so it is one less than the number of
    // entries: four entries go with a count of 3, and an equation solved already has 0.
    std::int64_t creationCount;
    const char* resultLine;
};

class StackedSigns : public ::testing::TestWithParam<StackedCase> {};

// The equation is taken twice, first step by step through check, canonical text and isolation,
// then as a whole through solve. A failure in the first part shows which step went wrong before
// the report is looked at.
TEST_P(StackedSigns, MergeIntoOneAndSolve) {
    const StackedCase& c = GetParam();
    const CheckOutcome checked = checkEquation(T(c.equation));
    ASSERT_FALSE(checked.refusal.has_value());
    const Text canonical = canonicalForm(checked.checkedText);
    EXPECT_EQ(U8(canonical), c.canonical);
    // Merging a text that is merged already must change nothing, since the isolation may be handed
    // either kind.
    EXPECT_EQ(mergeStackedSigns(canonical), canonical);
    const Isolation isolation = isolateUnknown(canonical);
    ASSERT_FALSE(isolation.refusal.has_value());
    // The # belongs to the comparison: without it, a longer first form that merely begins with the
    // canonical text would pass too.
    EXPECT_TRUE(isolation.creationList.starts_with(canonical + u"#"));
    EXPECT_EQ(U8(isolation.creationList), c.creationList);
    EXPECT_EQ(isolation.creationCount, c.creationCount);
    const SolveOutcome outcome = solve(T(c.equation), OptionTable{});
    ASSERT_FALSE(outcome.refused()) << U8(outcome.refusal.message());
    EXPECT_EQ(U8(outcome.report[1]), c.headLine);
    EXPECT_EQ(U8(outcome.report[3]), c.resultLine);
}

// In 2--(-5) the first minus is the operation and the other two are signs, which merge into a
// plus: 2-+(5), so -3. In 3-(-x) there is one operation and one sign, and both stay. Results that
// needed no calculation keep the number as typed, x=5, while calculated ones show three fraction
// digits, x=7.000.
INSTANTIATE_TEST_SUITE_P(
    Limits, StackedSigns,
    ::testing::Values(
        StackedCase{"NegatedNegativeNumber", "x=-(-5)", "+(x)=+(5)", "x=5", "+(x)=+(5)#", 0, "x=5"},
        StackedCase{"NegatedNegativeUnknown", "-(-x)=5", "+(x)=+(5)", "x=5", "+(x)=+(5)#", 0,
                    "x=5"},
        StackedCase{"NegatedPositiveNumber", "x=-(+5)", "+(x)=-(5)", "x=-5", "+(x)=-(5)#", 0,
                    "x=-5"},
        StackedCase{"AfterAnOperation", "x=2+-(-5)", "+(x)=+(+(2)++(5))", "x=2+5",
                    "+(x)=+(+(2)++(5))#", 0, "x=7.000"},
        StackedCase{"AfterAProduct", "x=2·-(-5)", "+(x)=+(+(2)·+(5))", "x=2·5",
                    "+(x)=+(+(2)·+(5))#", 0, "x=10.000"},
        StackedCase{"UnknownAfterAProduct", "2·-(-x)=4", "+(+(2)·+(x))=+(4)", "2·x=4",
                    "+(+(2)·+(x))=+(4)#++(x)=+(+(4):++(2))#+(x)=+(+(4):++(2))#"
                    "+(x)=+(+(4):+(2))#",
                    3, "x=2.000"},
        StackedCase{"OperationAndSignStayApart", "3-(-x)=1", "+(+(3)--(x))=+(1)", "3--x=1",
                    "+(+(3)--(x))=+(1)#-+-(x)=+(+(1)-+++(3))#--(x)=+(+(1)-+++(3))#"
                    "+(x)=+(+(1)-+++(3))#+(x)=+(+(1)-++(3))#+(x)=+(+(1)-+(3))#",
                    5, "x=-2.000"},
        StackedCase{"OperationThenTwoSigns", "x=2--(-5)", "+(x)=+(+(2)-+(5))", "x=2-5",
                    "+(x)=+(+(2)-+(5))#", 0, "x=-3.000"},
        StackedCase{"OperationThenTwoSignsOfThree", "x=2--(-3)", "+(x)=+(+(2)-+(3))", "x=2-3",
                    "+(x)=+(+(2)-+(3))#", 0, "x=-1.000"}),
    test::caseName);

TEST(StackedSigns, MergeOnlyWhereBothAreSigns) {
    struct Row {
        const char* in;
        const char* out;
    };
    // What stands before a character decides its role. After a closing parenthesis the first one
    // is an operation and is kept, so +(+(3)--(x)) is unchanged. At the start, after an equals
    // sign or after an operation, two in a row are both signs: equal ones give plus, different
    // ones minus.
    const Row rows[] = {
        {"--(5)", "+(5)"},
        {"+-(5)", "-(5)"},
        {"-+(5)", "-(5)"},
        {"++(5)", "+(5)"},
        {"+(+(3)--(x))", "+(+(3)--(x))"},
        {"+(x)=--(5)", "+(x)=+(5)"},
        {"+(+(2)+--(5))", "+(+(2)++(5))"},
        {"+(+(2)·-+(5))", "+(+(2)·-(5))"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(U8(mergeStackedSigns(T(row.in))), row.out) << row.in;
}

// The canonical text of an equation solved already is the whole isolation; with
// stacked signs it is replaced by its merged form alone.
TEST(StackedSigns, IsolationStartsFromTheMergedForm) {
    struct Row {
        const char* canonical;
        const char* creationList;
        const char* finalForm;
    };
    // The stacked signs stand on the right, on the unknown itself, and inside a group after an
    // operation.
    const Row rows[] = {
        {"+(x)=--(5)", "+(x)=+(5)#", "+(x)=+(5)"},
        {"--(x)=+(5)", "+(x)=+(5)#", "+(x)=+(5)"},
        {"+(x)=+(+(2)+--(5))", "+(x)=+(+(2)++(5))#", "+(x)=+(+(2)++(5))"},
    };
    for (const Row& row : rows) {
        const Isolation r = isolateUnknown(T(row.canonical));
        ASSERT_FALSE(r.refusal.has_value()) << row.canonical;
        EXPECT_EQ(U8(r.creationList), row.creationList) << row.canonical;
        // The merge is not a step of the isolation, so it adds nothing to the count, and the
        // unmerged text doesn't appear in the list.
        EXPECT_EQ(r.creationCount, 0) << row.canonical;
        EXPECT_EQ(U8(r.finalForm), row.finalForm) << row.canonical;
    }
}

TEST(NestingBound, CountsLayersInsideOneAnother) {
    struct Row {
        const char* name;
        Text equation;
        bool refused;
    };
    // The depth counts, not the number of parentheses: ten times maxNestingDepth pairs side by
    // side are never more than one layer deep. In the last row a surplus of closings comes first,
    // and a count that wrapped below zero would refuse it although the openings just reach the
    // limit.
    const Row rows[] = {
        {"deepest",
         u"x=" + repeated(u"(", maxNestingDepth) + u"1" + repeated(u")", maxNestingDepth), false},
        {"one deeper",
         u"x=" + repeated(u"(", maxNestingDepth + 1) + u"1" + repeated(u")", maxNestingDepth + 1),
         true},
        {"many side by side", u"x=" + repeated(u"(1)+", 10 * maxNestingDepth) + u"1", false},
        {"closings first",
         u"x=" + repeated(u")", 10 * maxNestingDepth) + repeated(u"(", maxNestingDepth), false},
    };
    for (const Row& row : rows) {
        // The check takes the bare text, which needn't be balanced or a valid equation.
        const auto refusal = nestingRefusal(row.equation);
        EXPECT_EQ(refusal.has_value(), row.refused) << row.name;
        if (refusal) {
            EXPECT_EQ(U8(*refusal), U8(messages::nestingTooDeep));
        }
    }
}

} // namespace
} // namespace tvime
