/*
 * Checks the digit helpers that the arithmetic builds on: single characters to values and back,
 * short digit texts to decimal texts and back, comparison of signed numerals by value, and
 * dropping one digit with rounding. Most checks run from tables of input and expected output. The
 * two text conversions are also run against each other as a round trip, and each comparison is
 * repeated with its operands swapped and through the reference function, which answers in text.
 */
#include "arithmetic/digit_values.h"
#include "reference/calculation_texts.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using reference::compareNumerals;

/// One text in, one text out.
struct TextCase {
    const char* name;
    const char* input;
    const char* expected;
};

TEST(DigitValues, EveryCharacterOfTheAlphabetHasItsValueBothWays) {
    const Text alphabet = T("0123456789ABCDEFGHK");
    for (int value = 0; value < 19; ++value) {
        char16_t c = alphabet[static_cast<std::size_t>(value)];
        EXPECT_EQ(digitValue(c), value);
        EXPECT_EQ(digitCharacter(value), c);
    }
}

// Failure is reported as -1 for a character and as noChar for a value. noChar itself has no value,
// so feeding one function's failure into the other fails again.
TEST(DigitValues, CharactersOutsideTheAlphabetAndValuesOutsideTheRangeHaveNone) {
    // "I" is the tally mark and "J" no digit; lower-case letters are no digits either.
    for (char16_t c : {u'I', u'J', u'a', u'k', u'.', u'+', u'-', noChar})
        EXPECT_EQ(digitValue(c), -1) << static_cast<int>(c);
    // 19 is the first value past K, and -1 is what digitValue returns on failure.
    for (int value : {-1, 19, 100})
        EXPECT_EQ(digitCharacter(value), noChar) << value;
}

class ValueOfDigitText : public testing::TestWithParam<TextCase> {};

// A text is converted only if it is one letter digit with at most one sign before it, and the sign
// is kept: "-C" becomes "-12".
TEST_P(ValueOfDigitText, ReadsLetterDigitsAsDecimalAndLeavesTheRest) {
    EXPECT_EQ(U8(valueOfDigitText(T(GetParam().input))), GetParam().expected);
}

// The unchanged rows fix the limits: "AB" has two letters, "I" is outside the alphabet, "19" is
// decimal already, and an empty text or a lone sign has no digit to convert.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueOfDigitText,
    testing::Values(TextCase{"highest_digit", "K", "18"}, TextCase{"ten", "A", "10"},
                    TextCase{"seventeen", "H", "17"}, TextCase{"minus_keeps_its_sign", "-A", "-10"},
                    TextCase{"minus_twelve", "-C", "-12"},
                    TextCase{"plus_keeps_its_sign", "+A", "+10"},
                    TextCase{"decimal_digit_unchanged", "7", "7"},
                    TextCase{"signed_decimal_digit_unchanged", "-7", "-7"},
                    TextCase{"empty", "", ""}, TextCase{"tally_mark_is_no_digit", "I", "I"},
                    TextCase{"two_letters_unchanged", "AB", "AB"},
                    TextCase{"decimal_beyond_range_unchanged", "19", "19"},
                    TextCase{"lone_sign_unchanged", "-", "-"}),
    test::caseName);

class DigitTextOfValue : public testing::TestWithParam<TextCase> {};

// The reverse direction converts only the plain two-digit decimals 10 to 18, again keeping a sign.
// Longer spellings do not count, so "010" stays although its value is ten.
TEST_P(DigitTextOfValue, WritesTenToEighteenAsLettersAndLeavesTheRest) {
    EXPECT_EQ(U8(digitTextOfValue(T(GetParam().input))), GetParam().expected);
}

// 9 and 19 are the neighbours of the converted range on either side; both must come back as they
// went in.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitTextOfValue,
    testing::Values(TextCase{"eighteen", "18", "K"}, TextCase{"ten", "10", "A"},
                    TextCase{"plus_keeps_its_sign", "+10", "+A"},
                    TextCase{"minus_twelve", "-12", "-C"}, TextCase{"zero_unchanged", "0", "0"},
                    TextCase{"nine_unchanged", "9", "9"},
                    TextCase{"nineteen_unchanged", "19", "19"},
                    TextCase{"twenty_unchanged", "20", "20"},
                    TextCase{"minus_twenty_five_unchanged", "-25", "-25"},
                    TextCase{"leading_zero_unchanged", "010", "010"}, TextCase{"empty", "", ""}),
    test::caseName);

// Passing through digit text must lose nothing: -12 becomes "-C" and then "-12" again, while 9
// stays "9" both ways.
TEST(DigitTexts, EveryOrderFromMinusEighteenToEighteenRoundTrips) {
    for (int order = -18; order <= 18; ++order) {
        Text decimal = toText(order);
        Text digit = digitTextOfValue(decimal);
        // One sign and one digit at most, which is the point of writing 10 to 18 as letters.
        EXPECT_LE(digit.size(), 2u) << order;
        EXPECT_EQ(valueOfDigitText(digit), decimal) << order;
    }
}

struct CompareCase {
    const char* name;
    const char* first;
    const char* second;
    // Exactly -1, 0 or 1, not just any negative or positive number, since the tests compare for
    // equality and negate it for the swapped pair.
    int expected;
};

class CompareNumerals : public testing::TestWithParam<CompareCase> {};

// Swapping catches a comparison that treats its sides differently, for instance one that pads only
// the first fraction; equal pairs must give 0 in both orders.
TEST_P(CompareNumerals, OrdersByValueAndTheSwappedPairGivesTheOpposite) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(compareNumeralValues(T(c.first), T(c.second)), c.expected);
    EXPECT_EQ(compareNumeralValues(T(c.second), T(c.first)), -c.expected);
    EXPECT_EQ(compareNumerals(T(c.first), T(c.second)), toText(c.expected));
}

// The rows separate value from spelling: leading zeros, trailing fraction zeros and the sign of
// zero do not count, a missing sign means plus, and an empty text is zero. For two negatives the
// order of magnitudes is reversed, so -0.25 is above -0.3. The long rows have 23 digits, more than
// a double can hold exactly, and one pair differs only in the last.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareNumerals,
    testing::Values(CompareCase{"trailing_fraction_zero_is_equal", "+12", "+12.0", 0},
                    CompareCase{"fraction_makes_it_larger", "+12", "+12.5", -1},
                    CompareCase{"leading_fraction_zeros", "+0.05", "+0.5", -1},
                    CompareCase{"more_negative_is_smaller", "-3", "-5", 1},
                    CompareCase{"zero_above_negative", "+0", "-5", 1},
                    CompareCase{"signed_zeros_are_equal", "+0", "-0", 0},
                    CompareCase{"zero_with_point_and_zero", "-0.000", "+0", 0},
                    CompareCase{"positive_above_its_negative", "+5", "-5", 1},
                    CompareCase{"more_integer_digits", "+100", "+99.999", 1},
                    CompareCase{"equal_with_different_fraction_lengths", "+3.500", "+3.5", 0},
                    CompareCase{"last_digit_decides", "+193.001", "+193.002", -1},
                    CompareCase{"negative_fractions", "-0.25", "-0.3", 1},
                    CompareCase{"mixed_sign_fractions", "-0.001", "+0.001", -1},
                    CompareCase{"without_signs_are_magnitudes", "12", "7", 1},
                    CompareCase{"unsigned_counts_as_positive", "3", "-5", 1},
                    CompareCase{"leading_zeros_do_not_count", "+0012", "+5", 1},
                    CompareCase{"empty_is_zero", "", "+0", 0},
                    CompareCase{"empty_below_positive", "", "+0.01", -1},
                    CompareCase{"long_equal_numerals", "+12345678901234567890.123",
                                "+12345678901234567890.123", 0},
                    CompareCase{"long_numerals_differing_last", "+12345678901234567890.124",
                                "+12345678901234567890.123", 1}),
    test::caseName);

// The larger number has 200001 whole digits and starts with 1, the smaller has 200000 and starts
// with 9, so comparing from the left without looking at the length would give the wrong order.
// Numerals of this size also fit no built-in number type.
TEST(CompareNumerals, VeryLongNumeralsCompareByLength) {
    Text large = T("+1") + Text(200000, u'0');
    Text smaller = T("+") + Text(200000, u'9');
    EXPECT_EQ(compareNumeralValues(large, smaller), 1);
    EXPECT_EQ(compareNumeralValues(large + T(".0"), large), 0);
}

class RoundingStep : public testing::TestWithParam<TextCase> {};

// One digit is removed per call, and 5 or more adds one to the last digit that remains. The sign
// is kept apart, so -2.335 becomes -2.34, away from zero.
TEST_P(RoundingStep, DropsTheLastDigitRoundingHalfUp) {
    EXPECT_EQ(U8(roundingStep(T(GetParam().input))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundingStep,
    testing::Values(TextCase{"down_inside_fraction", "+2.333", "+2.33"},
                    TextCase{"up_inside_fraction", "+2.335", "+2.34"},
                    TextCase{"carry_over_the_point", "+1.95", "+2.0"},
                    TextCase{"carry_past_every_digit", "+9.96", "+10.0"},
                    TextCase{"last_fraction_digit_takes_the_point", "+2.5", "+3"},
                    TextCase{"carry_after_losing_the_point", "+19.5", "+20"},
                    TextCase{"whole_number_up", "+3888", "+389"},
                    TextCase{"half_rounds_up", "+125", "+13"},
                    TextCase{"single_digit_up_gives_one", "+7", "+1"},
                    TextCase{"single_digit_down_gives_zero", "+3", "+0"},
                    TextCase{"point_last_unchanged", "+5.", "+5."},
                    TextCase{"negative_rounds_magnitude", "-2.335", "-2.34"},
                    TextCase{"no_sign_up", "95", "10"}, TextCase{"no_sign_down", "4", "0"},
                    TextCase{"all_nines", "+999", "+100"},
                    TextCase{"four_rounds_down", "+0.0994", "+0.099"},
                    TextCase{"letter_last_unchanged", "+1A", "+1A"},
                    TextCase{"empty_unchanged", "", ""}, TextCase{"lone_sign_unchanged", "+", "+"}),
    test::caseName);

} // namespace
} // namespace tvime
