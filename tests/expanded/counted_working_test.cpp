#include "expanded/expanded_operations.h"

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/digit_values.h"
#include "support/case_name.h"
#include "support/digit_patterns.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::U8;

using Pattern = test::DigitPattern;
using Shape = test::OperandShape;
using test::patternOperand;

struct CountCase {
    const char* name;
    char16_t operation;
    Pattern first;
    Pattern second;
    std::vector<Shape> shapes;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr WorkingSwitches switchSets[] = {{true, false}, {false, true}, {true, true}};

std::string describe(TextView first, char16_t operation, TextView second, WorkingSwitches s) {
    return U8(first) + " " + U8(Text(1, operation)) + " " + U8(second) + " expanded " +
           std::to_string(s.expanded) + " tally " + std::to_string(s.tally);
}

// The working a calculation writes, counted from its digits before it starts, is exactly the
// working it then writes: over digit patterns, lengths with and without fractions, every
// working switch and a few bases (a digit at or above a small base is carried or borrowed
// for at once).
class CountedWorking : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountedWorking, IsTheWorkingWritten) {
    const CountCase& c = GetParam();
    std::mt19937 random(7);
    for (const Shape& shape : c.shapes) {
        const Text first =
            patternOperand(c.first, shape.firstWhole, shape.firstFraction, false, random);
        const Text second =
            patternOperand(c.second, shape.secondWhole, shape.secondFraction, true, random);
        // A difference takes the larger magnitude first.
        if (c.operation == u'-') {
            ASSERT_GE(compareNumeralValues(first.substr(1), second.substr(1)), 0);
        }
        for (const char16_t base : {u'A', u'8', u'G'}) {
            for (const WorkingSwitches& switches : switchSets) {
                const ExpandedCall call{first, second, u'+', switches, base};
                Text working;
                calculateExpanded(c.operation, call, working);
                const std::uint64_t counted =
                    countedOperationWorking(c.operation, first, second, switches, base, UINT64_MAX);
                EXPECT_EQ(counted, working.size()) << describe(first, c.operation, second, switches)
                                                   << " base " << U8(Text(1, base));
            }
        }
    }
}

// Whole and fraction digits of the first and the second operand.
const std::vector<Shape> sumShapes{{1, 0, 1, 0},   {3, 0, 1, 0},   {5, 2, 3, 0},  {8, 0, 8, 0},
                                   {2, 3, 1, 1},   {20, 0, 20, 0}, {25, 5, 3, 9}, {40, 0, 1, 0},
                                   {60, 0, 60, 0}, {12, 0, 0, 4}};
// The first is never the smaller: longer, or as long with a larger leading digit.
const std::vector<Shape> differenceShapes{{2, 0, 1, 0}, {5, 0, 4, 0}, {9, 0, 3, 0}, {30, 0, 29, 0},
                                          {4, 2, 3, 1}, {6, 0, 2, 5}, {3, 4, 1, 0}, {45, 0, 44, 3}};
const std::vector<Shape> productShapes{{1, 0, 1, 0}, {2, 0, 1, 0}, {3, 1, 2, 0}, {4, 0, 4, 0},
                                       {1, 2, 0, 3}, {8, 0, 3, 0}, {6, 2, 5, 1}};

INSTANTIATE_TEST_SUITE_P(
    Estimate, CountedWorking,
    ::testing::Values(
        CountCase{"SumOfNines", u'+', Pattern::nines, Pattern::nines, sumShapes},
        CountCase{"SumOfRandomDigits", u'+', Pattern::random, Pattern::random, sumShapes},
        CountCase{"SumOfPowersOfTen", u'+', Pattern::powerOfTen, Pattern::powerOfTen, sumShapes},
        CountCase{"SumOfSparseAndRandomDigits", u'+', Pattern::sparse, Pattern::random, sumShapes},
        CountCase{"DifferenceBorrowingEveryOrder", u'-', Pattern::powerLessNines,
                  Pattern::powerLessNines, differenceShapes},
        CountCase{"DifferenceOfRandomDigits", u'-', Pattern::nines, Pattern::random,
                  differenceShapes},
        CountCase{"DifferenceOfSparseDigits",
                  u'-',
                  Pattern::sparse,
                  Pattern::sparse,
                  {{2, 0, 1, 0}, {9, 0, 3, 0}, {30, 0, 29, 0}, {6, 0, 2, 5}}},
        CountCase{"DifferenceOfPowersOfTen", u'-', Pattern::powerOfTen, Pattern::powerOfTen,
                  differenceShapes},
        CountCase{"ProductOfNines", u'·', Pattern::nines, Pattern::nines, productShapes},
        CountCase{"ProductOfRandomDigits", u'·', Pattern::random, Pattern::random, productShapes},
        CountCase{"ProductOfSparseDigitsAndAPowerOfTen", u'·', Pattern::sparse, Pattern::powerOfTen,
                  productShapes}),
    test::caseName);

TEST(CountedWorking, IsNothingWithoutWorking) {
    for (const char16_t operation : {u'+', u'-', u'·'})
        EXPECT_EQ(
            countedOperationWorking(operation, u"+999", u"+99", {false, false}, u'A', UINT64_MAX),
            0u);
}

// A count that passes its limit stops soon after, above the limit; below it the limit
// changes nothing.
TEST(CountedWorking, StopsPastItsLimit) {
    const Text nines = u"+" + Text(400, u'9');
    const WorkingSwitches both{true, true};
    const std::uint64_t whole = countedOperationWorking(u'+', nines, nines, both, u'A', UINT64_MAX);
    EXPECT_EQ(countedOperationWorking(u'+', nines, nines, both, u'A', whole), whole);
    const std::uint64_t stopped =
        countedOperationWorking(u'+', nines, nines, both, u'A', whole / 10);
    EXPECT_GT(stopped, whole / 10);
    EXPECT_LT(stopped, whole / 5);
}

} // namespace
} // namespace tvime
