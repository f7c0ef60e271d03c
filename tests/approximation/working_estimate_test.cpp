#include "approximation/working_estimate.h"

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arithmetic/digit_values.h"
#include "arithmetic/positional_list.h"
#include "expanded/expanded_operations.h"
#include "support/case_name.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::U8;

// The digits of one operand: how many before and after the point, and which.
enum class Pattern {
    nines,          // a carry at every order
    random,         // digits drawn at random, the first not zero
    powerOfTen,     // one and zeros
    sparse,         // runs of zeros between single digits
    powerLessNines, // with nines: a borrow at every order
};

Text operand(Pattern pattern, std::size_t whole, std::size_t fraction, std::mt19937& random) {
    Text digits;
    const std::size_t count = whole + fraction;
    for (std::size_t k = 0; k < count; ++k) {
        char16_t d = u'0';
        switch (pattern) {
        case Pattern::nines:
            d = u'9';
            break;
        case Pattern::random:
            d = static_cast<char16_t>(u'0' + (k == 0 ? 1 + random() % 9 : random() % 10));
            break;
        case Pattern::powerOfTen:
        case Pattern::powerLessNines:
            d = k == 0 ? u'1' : u'0';
            break;
        case Pattern::sparse:
            d = k == 0 || k + 1 == count || k % 7 == 3 ? static_cast<char16_t>(u'1' + k % 9) : u'0';
            break;
        }
        digits.push_back(d);
    }
    Text numeral = u"+" + digits;
    if (fraction != 0)
        numeral.insert(numeral.size() - fraction, 1, u'.');
    if (whole == 0)
        numeral.insert(1, 1, u'0');
    return numeral;
}

struct Shape {
    std::size_t firstWhole, firstFraction, secondWhole, secondFraction;
};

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
        const Text first = operand(c.first, shape.firstWhole, shape.firstFraction, random);
        const Text second = operand(c.second == Pattern::powerLessNines ? Pattern::nines : c.second,
                                    shape.secondWhole, shape.secondFraction, random);
        // A difference takes the larger magnitude first.
        if (c.operation == u'-') {
            ASSERT_GE(compareNumeralValues(first.substr(1), second.substr(1)), 0);
        }
        const Text list = buildPositionalList(first, second, u"A");
        for (const char16_t base : {u'A', u'8', u'G'}) {
            for (const WorkingSwitches& switches : switchSets) {
                const ExpandedCall call{first, second, u'+', list, switches, base};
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
