// Exact decimals read as written, trimmed, and compared by magnitude.

#include "arithmetic/exact_decimal.h"

#include <cstdint>
#include <optional>
#include <string>

#include "support/table_test.h"

namespace tvime {
namespace {

// Rows for refused numerals stop after the readable flag. The members left out take their
// defaults, and these are not compared, because the test returns before it reaches them.
struct ReadCase {
    const char* name;
    const char* numeral;
    bool signedForm; ///< read with readSignedDecimal
    bool readable;
    const char* digits = "";
    // Power of ten that belongs to the last digit, so the value is the digits read as a whole
    // number times ten to this power: "0012.500" gives 0012500 with -3, which is 12.5.
    std::int64_t tenExponent = 0;
    bool negative = false;
    const char* trimmedDigits = "";
    std::int64_t trimmedExponent = 0;
};

class ReadDecimalTest : public ::testing::TestWithParam<ReadCase> {};

// One row checks the same object twice: first as read, with zeros kept at both ends, then after
// trim has changed it in place. The order matters, since the written zeros can't be checked once
// they are trimmed away.
TEST_P(ReadDecimalTest, KeepsEveryDigitAsWrittenAndTrimsToTheSignificantOnes) {
    const ReadCase& c = GetParam();
    std::optional<ExactDecimal> read =
        c.signedForm ? readSignedDecimal(T(c.numeral)) : readDecimal(T(c.numeral));
    // A row that expects refusal passes here when nothing was read. The return below then keeps
    // the empty optional from being dereferenced.
    ASSERT_EQ(read.has_value(), c.readable);
    if (!read)
        return;
    EXPECT_EQ(read->digits, c.digits);
    EXPECT_EQ(read->tenExponent, c.tenExponent);
    EXPECT_EQ(read->negative, c.negative);
    // Zeros dropped at the end raise the exponent by one apiece, while zeros dropped at the front
    // leave it alone. "1200" goes from 1200 with 0 to 12 with 2, and "0012.500" goes from -3 to
    // -1. A zero value ends with no digits and exponent 0, whatever exponent it was read with.
    read->trim();
    EXPECT_EQ(read->digits, c.trimmedDigits);
    EXPECT_EQ(read->tenExponent, c.trimmedExponent);
}

// A point needs a digit on both sides, so "1.", ".5" and "." are refused. A sign is refused by the
// unsigned reader and optional for the signed one, which takes at most one and wants a digit after
// it.
INSTANTIATE_TEST_SUITE_P(
    Numerals, ReadDecimalTest,
    ::testing::Values(
        ReadCase{"zeros_at_both_ends_kept", "0012.500", false, true, "0012500", -3, false, "125",
                 -1},
        ReadCase{"whole_with_zeros_below", "1200", false, true, "1200", 0, false, "12", 2},
        ReadCase{"fraction_only", "0.0125", false, true, "00125", -4, false, "125", -4},
        ReadCase{"zero_has_no_significant_digits", "0.000", false, true, "0000", -3, false, "", 0},
        ReadCase{"one_digit", "7", false, true, "7", 0, false, "7", 0},
        ReadCase{"sign_refused_unsigned", "+7", false, false},
        ReadCase{"plus_sign", "+12.5", true, true, "125", -1, false, "125", -1},
        ReadCase{"minus_sign", "-0.50", true, true, "050", -2, true, "5", -1},
        ReadCase{"no_sign_in_signed_form", "3", true, true, "3", 0, false, "3", 0},
        ReadCase{"two_signs", "+-3", true, false}, ReadCase{"sign_alone", "-", true, false},
        ReadCase{"empty", "", false, false}, ReadCase{"point_alone", ".", false, false},
        ReadCase{"point_at_the_end", "1.", false, false},
        ReadCase{"point_first", ".5", false, false}, ReadCase{"two_points", "1.2.3", false, false},
        ReadCase{"digit_character_beyond_nine", "1A", false, false},
        ReadCase{"comma", "1,5", false, false}),
    test::caseName);

struct OrderCase {
    const char* name;
    const char* numeral;
    // Order of the first written digit, with units as order 0. A leading zero counts: "01" has
    // highest order 1, not 0.
    std::int64_t highest;
    std::int64_t lowest;
    const char* digitsFromAboveToBelow; ///< the digit at highest + 1 down to lowest - 1
};

class DecimalOrdersTest : public ::testing::TestWithParam<OrderCase> {};

// The numeral is read but not trimmed here, so the orders are those of the digits as written.
TEST_P(DecimalOrdersTest, GivesTheDigitOfEveryOrderAndZeroOutside) {
    const OrderCase& c = GetParam();
    const std::optional<ExactDecimal> read = readDecimal(T(c.numeral));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->highestOrder(), c.highest);
    EXPECT_EQ(read->lowestOrder(), c.lowest);
    std::string digits;
    // The loop starts one order above the number and ends one below it, so both ends must yield
    // zero. For "305" the orders 3, 2, 1, 0, -1 give "03050".
    for (std::int64_t order = c.highest + 1; order >= c.lowest - 1; --order)
        digits.push_back(static_cast<char>('0' + read->digitAt(order)));
    EXPECT_EQ(digits, c.digitsFromAboveToBelow);
}

INSTANTIATE_TEST_SUITE_P(Numerals, DecimalOrdersTest,
                         ::testing::Values(OrderCase{"whole", "305", 2, 0, "03050"},
                                           OrderCase{"fraction", "0.25", 0, -2, "00250"},
                                           OrderCase{"both", "12.5", 1, -1, "01250"},
                                           OrderCase{"leading_zero_kept", "01", 1, 0, "0010"}),
                         test::caseName);

struct CompareCase {
    const char* name;
    const char* first;
    const char* second;
    // Exactly -1, 0 or 1. The test compares for equality, so a result with merely the right sign
    // would fail.
    int expected;
};

class CompareMagnitudesTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareMagnitudesTest, ComparesTheValuesWhateverZerosTheyWereWrittenWith) {
    const CompareCase& c = GetParam();
    const std::optional<ExactDecimal> a = readSignedDecimal(T(c.first));
    const std::optional<ExactDecimal> b = readSignedDecimal(T(c.second));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(compareMagnitudes(*a, *b), c.expected);
    // Swapping the operands must flip the result, so a row covers both directions; equal values
    // stay at 0.
    EXPECT_EQ(compareMagnitudes(*b, *a), -c.expected);
}

// Digits are matched by their order, not by their count: 0.09 has more digits than 0.1, yet the
// tenths decide, 0 against 1. The row with -3 and +2 expects 1 because 3 is compared with 2.
INSTANTIATE_TEST_SUITE_P(
    Pairs, CompareMagnitudesTest,
    ::testing::Values(CompareCase{"trailing_zeros_equal", "0.50", "0.5", 0},
                      CompareCase{"leading_zeros_equal", "007", "7", 0},
                      CompareCase{"longer_whole_larger", "10", "9.99", 1},
                      CompareCase{"first_differing_digit_decides", "0.09", "0.1", -1},
                      CompareCase{"only_the_last_fraction_digit_differs", "1.0001", "1.0002", -1},
                      CompareCase{"signs_ignored", "-3", "+2", 1},
                      CompareCase{"zeros_equal", "0.00", "0", 0}),
    test::caseName);

} // namespace
} // namespace tvime
