/*
 * Checks decimal powers and roots against tabulated values, against exact plain texts and, for
 * random operands, against a big-number reference. Numerals are read into exact decimals, then
 * raised or rooted to a text of at most 15 significant digits, or to nothing where no finite
 * result exists. The reference never computes a root: it raises the ends of the rounding interval
 * around the shown value to a whole power and compares. Each random family therefore delivers its
 * exponent twice, as a numeral for the engine and as a fraction p/q for the reference, and the two
 * must agree.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "arithmetic/power.h"
#include "support/table_test.h"

namespace tvime {
namespace {

// ---------------------------------------------------------------------------
// Helpers

std::optional<std::string> power(const std::string& base, char operation,
                                 const std::string& exponent) {
    const auto b = readExactDecimal(T(base));
    const auto e = readExactDecimal(T(exponent));
    // An unreadable numeral gives a text, not nullopt, so a table row that expects no finite
    // result fails on a mistyped operand instead of passing.
    if (!b || !e)
        return "unreadable";
    // For a root the second numeral is the index: 8 with index 3 gives 2.
    const std::optional<Text> text = operation == '\\' ? rootText(*b, *e) : raisedText(*b, *e);
    if (!text)
        return std::nullopt;
    return U8(*text);
}

// "-0.00125" gives "-1.25e-3", "300" gives "3e2": the plain result in a short form
// that a table can hold for very long or very small results.
std::string scientific(const std::string& plain) {
    std::string sign;
    std::string rest = plain;
    if (!rest.empty() && rest[0] == '-') {
        sign = "-";
        rest.erase(0, 1);
    }
    const std::size_t point = rest.find('.');
    const std::string whole = rest.substr(0, point);
    // Without a point, point + 1 would wrap to 0 and append the whole numeral a second time.
    const std::string digits = point == std::string::npos ? rest : whole + rest.substr(point + 1);
    const std::size_t first = digits.find_first_not_of('0');
    // A zero has no leading digit to place, so it gets neither sign nor exponent; "-0" and "0"
    // look the same from here on.
    if (first == std::string::npos)
        return "0";
    // The power of ten of the first significant digit, signed because small values take it below
    // zero: "0.00125" has the whole part "0" and the digits "000125", so first is 3 and lead is 1
    // - 1 - 3 = -3.
    const auto lead =
        static_cast<std::int64_t>(whole.size()) - 1 - static_cast<std::int64_t>(first);
    std::string significant = digits.substr(first);
    // Trailing zeros carry no value here, so a result shown as 300 and a table entry of 3e2
    // compare equal.
    while (significant.size() > 1 && significant.back() == '0')
        significant.pop_back();
    std::string out = sign + significant.substr(0, 1);
    if (significant.size() > 1)
        out += "." + significant.substr(1);
    return out + "e" + std::to_string(lead);
}

// ---------------------------------------------------------------------------
// An exact decimal reference, independent of the engine: value = limbs * 10^exponent,
// limbs in base 10^9, least significant first.

constexpr std::uint64_t refBase = 1000000000;

// Zero is the empty limb list, whatever the exponent. Any other value must end in a non-zero limb,
// because compareRef takes the longer list for the larger number.
struct RefNumber {
    std::vector<std::uint64_t> limbs;
    std::int64_t exponent = 0;
};

void trimRef(RefNumber& a) {
    while (!a.limbs.empty() && a.limbs.back() == 0)
        a.limbs.pop_back();
}

RefNumber refOf(std::uint64_t value, std::int64_t exponent = 0) {
    RefNumber a;
    a.exponent = exponent;
    // A 64-bit value has at most 20 digits and so fills at most three limbs. Zero adds none, which
    // is already its trimmed form.
    for (; value != 0; value /= refBase)
        a.limbs.push_back(value % refBase);
    return a;
}

// The magnitude of a plain numeral, exactly.
RefNumber refParse(const std::string& numeral) {
    RefNumber a;
    std::string digits;
    // Sign and point are skipped, so "-1.5" and "1.5" give the same number; the point comes back
    // only as the exponent.
    for (const char c : numeral)
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    const std::size_t point = numeral.find('.');
    if (point != std::string::npos)
        a.exponent = -static_cast<std::int64_t>(numeral.size() - point - 1);
    // Limbs are cut from the right, so only the top one can be short: "1234567890" gives 234567890
    // and then 1.
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t begin = end >= 9 ? end - 9 : 0;
        a.limbs.push_back(std::stoull(digits.substr(begin, end - begin)));
        end = begin;
    }
    // Leading zeros of the numeral can fill whole limbs at the top: "0.0000000001" leaves one made
    // of "00".
    trimRef(a);
    return a;
}

RefNumber times(const RefNumber& a, const RefNumber& b) {
    RefNumber out;
    out.exponent = a.exponent + b.exponent;
    if (a.limbs.empty() || b.limbs.empty())
        return out;
    // A product never needs more limbs than both factors together. It may need one fewer, hence
    // the trimming at the end.
    out.limbs.assign(a.limbs.size() + b.limbs.size(), 0);
    for (std::size_t i = 0; i < a.limbs.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs.size(); ++j) {
            // Cannot overflow: with every part at its largest, this is (10^9 - 1)^2 + 2 * (10^9 -
            // 1) = 10^18 - 1, well within 64 bits. It also keeps the carry below refBase.
            const std::uint64_t cell = a.limbs[i] * b.limbs[j] + out.limbs[i + j] + carry;
            out.limbs[i + j] = cell % refBase;
            carry = cell / refBase;
        }
        // Earlier rows end one limb lower, so this one is still zero and takes the carry without
        // passing refBase.
        out.limbs[i + b.limbs.size()] += carry;
    }
    trimRef(out);
    return out;
}

// Squares and multiplies along the bits of n: for 13, binary 1101, the result collects base^1,
// base^4 and base^8. An n of 0 gives 1, for a zero base too.
RefNumber raised(RefNumber base, std::uint64_t n) {
    RefNumber result = refOf(1);
    for (; n != 0; n >>= 1) {
        if (n & 1)
            result = times(result, base);
        // After the top bit no further square is needed, and it would be the largest
        // multiplication of all.
        if (n > 1)
            base = times(base, base);
    }
    return result;
}

// The same value with a smaller exponent.
RefNumber withExponent(RefNumber a, std::int64_t exponent) {
    // The new exponent must not be above the old one: the value is only ever scaled up, so no
    // digit is lost, and a negative shift could not become a count of limbs.
    std::int64_t shift = a.exponent - exponent;
    std::uint64_t factor = 1;
    // Whole limbs can only supply multiples of nine zeros, so the rest goes into a factor. A shift
    // of 20 gives factor 100 and leaves 18, which is two limbs. The factor stays at or below 10^8,
    // a single limb.
    for (; shift % 9 != 0; --shift)
        factor *= 10;
    a = times(a, refOf(factor));
    // The least significant limb comes first, so each zero put in front multiplies the value by
    // 10^9.
    a.limbs.insert(a.limbs.begin(), static_cast<std::size_t>(shift / 9), 0);
    a.exponent = exponent;
    trimRef(a);
    return a;
}

// Gives -1, 0 or 1 for less, equal or greater. The operands are copies because both may be
// rescaled.
int compareRef(RefNumber a, RefNumber b) {
    // Zero is settled first, since its exponent says nothing about its size.
    if (a.limbs.empty() || b.limbs.empty())
        return a.limbs.empty() ? (b.limbs.empty() ? 0 : -1) : 1;
    // Taking the smaller exponent means that both sides can only scale up: 5 * 10^0 against 49 *
    // 10^-1 becomes 50 against 49.
    const std::int64_t exponent = std::min(a.exponent, b.exponent);
    a = withExponent(a, exponent);
    b = withExponent(b, exponent);
    // With one common exponent and no zero limbs on top, more limbs mean a larger number.
    if (a.limbs.size() != b.limbs.size())
        return a.limbs.size() < b.limbs.size() ? -1 : 1;
    // The highest limb that differs decides, so the search runs from the back of the list.
    for (std::size_t i = a.limbs.size(); i-- > 0;)
        if (a.limbs[i] != b.limbs[i])
            return a.limbs[i] < b.limbs[i] ? -1 : 1;
    return 0;
}

// Whether `shown` is the true value |base|^(p/q) rounded to 15 significant digits,
// half to even: with s the shown value and h the unit of its 15th digit, the true
// value lies between s - h/2 and s + h/2, which raising both sides to the q-th power
// checks with exact arithmetic, and a true value on either end needs an even digit.
::testing::AssertionResult correctlyRounded(const std::string& base, std::int64_t p,
                                            std::uint64_t q, const std::string& shown) {
    // Only magnitudes are compared: a minus on base or on shown is dropped, so the caller has to
    // check the sign.
    const std::string form = scientific(shown);
    const std::size_t e = form.find('e');
    if (form == "0" || e == std::string::npos)
        return ::testing::AssertionFailure() << "no significant digits in " << shown;
    std::string digits;
    for (std::size_t i = form[0] == '-' ? 1 : 0; i < e; ++i)
        if (form[i] != '.')
            digits.push_back(form[i]);
    // Has to come before the resize, which would cut the extra digits off and hide them.
    if (digits.size() > 15)
        return ::testing::AssertionFailure() << "more than 15 digits in " << shown;
    // Puts back the zeros that scientific() dropped, so that d has exactly 15 digits and its last
    // one has the unit h: "5e-1" gives d = 500000000000000.
    digits.resize(15, '0');
    const std::int64_t lead = std::stoll(form.substr(e + 1));
    const std::uint64_t d = std::stoull(digits);
    // s, s - h/2 and s + h/2 as 16-digit whole numbers times 10^(lead - 15).
    const RefNumber low = refOf(d * 10 - 5, lead - 15);
    const RefNumber high = refOf(d * 10 + 5, lead - 15);
    const RefNumber b = refParse(base);
    // With a negative p the target is 1, and the power of the base moves to the other side below.
    RefNumber target = p >= 0 ? raised(b, static_cast<std::uint64_t>(p)) : refOf(1);
    RefNumber lowPower = raised(low, q);
    RefNumber highPower = raised(high, q);
    // RefNumber has no division, so both ends are multiplied by |base|^-p instead. That factor is
    // positive for a non-zero base and keeps the order. For 2^-1 shown as 0.5, the ends
    // 0.4999999999999995 and 0.5000000000000005 double to values on either side of 1.
    if (p < 0) {
        const RefNumber inverse = raised(b, static_cast<std::uint64_t>(-p));
        lowPower = times(lowPower, inverse);
        highPower = times(highPower, inverse);
    }
    const int below = compareRef(lowPower, target);
    const int above = compareRef(target, highPower);
    // Matters only for a true value exactly on an end. 1.5^13 is 194.6195068359375, which is the
    // low end of 194.619506835938 and the high end of 194.619506835937; the even last digit makes
    // the first one right.
    const bool even = d % 2 == 0;
    if ((below < 0 || (below == 0 && even)) && (above < 0 || (above == 0 && even)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << shown << " is not " << base << "^(" << p << "/" << q << ") rounded to 15 digits"
           << (below > 0 ? " (too large)" : "") << (above > 0 ? " (too small)" : "");
}

// ---------------------------------------------------------------------------
// Results against true values computed to 200 digits.

struct PowerCase {
    const char* name;
    // A std::string, because some operands are built at run run time and reach half a million
    // digits.
    std::string base;
    char operation; // '/' raising, '\\' root
    std::string exponent;
    const char* expected; // in scientific(), or nullptr for no finite result
};

class PowerValueTest : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerValueTest, ShowsTheTrueValueRounded) {
    const PowerCase& c = GetParam();
    const std::optional<std::string> shown = power(c.base, c.operation, c.exponent);
    if (c.expected == nullptr) {
        // The message is streamed only when the check fails, so the empty optional is not read in
        // the expected case.
        EXPECT_FALSE(shown.has_value()) << *shown;
        return;
    }
    // Ends the test here if there is no result, since the next line reads it.
    ASSERT_TRUE(shown.has_value());
    // Compares sign, digits and power of ten; how the plain text is laid out is left to
    // PowerTextTest.
    EXPECT_EQ(scientific(*shown), c.expected) << *shown;
}

// The two ends of the range behave differently. 2^16383 still has digits and 2^16384 has no
// result, while 0.5^16445 has digits and 2^-16446 is plain 0. Operands may lie far outside that
// range as long as the result does not: 10^-100000 to the power 0.01 is 10^-1000. The sign for -1
// to 123456789012345678901 depends on the parity of an exponent that does not fit in 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Raisings, PowerValueTest,
    ::testing::Values(
        // x87's own powl is off in the 15th digit here.
        PowerCase{"large_whole_power", "2.38", '/', "100", "4.54669378221018e37"},
        // The true value is ...198.4998: MinGW's powl shows ...199.
        PowerCase{"fraction_power_near_midpoint", "91.67", '/', "7.64", "9.80428771531198e14"},
        // 194.6195068359375 exactly: the tie goes to the even digit.
        PowerCase{"exact_tie", "1.5", '/', "13", "1.94619506835938e2"},
        PowerCase{"square_root_as_power", "2", '/', "0.5", "1.4142135623731e0"},
        PowerCase{"tenth_power", "2", '/', "0.1", "1.07177346253629e0"},
        PowerCase{"base_close_to_one", "1.0000001", '/', "100000000", "2.20264547815773e4"},
        PowerCase{"negative_whole_exponent", "2", '/', "-1", "5e-1"},
        PowerCase{"beyond_double_precision", "2", '/', "64", "1.84467440737096e19"},
        PowerCase{"negative_base_odd_power", "-3", '/', "41", "-3.64729963771708e19"},
        PowerCase{"negative_base_even_power", "-3", '/', "2", "9e0"},
        PowerCase{"negative_base_negative_power", "-1.5", '/', "-3", "-2.96296296296296e-1"},
        PowerCase{"negative_base_to_ten", "-1", '/', "10", "1e0"},
        PowerCase{"large_fraction_power", "1.5", '/', "1000.5", "1.51113994317557e176"},
        PowerCase{"beyond_double_range", "1.1", '/', "100000", "1.85573441754682e4139"},
        PowerCase{"near_the_top_of_the_range", "2", '/', "16383", "5.94865747678616e4931"},
        PowerCase{"huge_by_a_negative_power", "0.999", '/', "-11000000", "4.26102610214103e4779"},
        PowerCase{"smallest_subnormal", "0.5", '/', "16445", "3.64519953188247e-4951"},
        PowerCase{"tiny_power_of_ten", "10", '/', "-4950", "1e-4950"},
        PowerCase{"thousandth_power", "123456.789", '/', "0.001", "1.01179263777689e0"},
        PowerCase{"zero_to_zero", "0", '/', "0", "1e0"},
        PowerCase{"negative_to_zero", "-7.5", '/', "0", "1e0"},
        PowerCase{"zero_to_positive", "0", '/', "3.5", "0"},
        PowerCase{"one_to_huge", "1", '/', "123456789012345678901234567890", "1e0"},
        PowerCase{"minus_one_to_huge_odd", "-1", '/', "123456789012345678901", "-1e0"},
        PowerCase{"below_half_the_smallest_subnormal", "2", '/', "-16446", "0"},
        PowerCase{"far_below_the_range", "0.1", '/', "100000", "0"},
        PowerCase{"zero_to_negative", "0", '/', "-1", nullptr},
        PowerCase{"negative_to_fraction", "-8", '/', "0.5", nullptr},
        PowerCase{"beyond_the_range", "2", '/', "16384", nullptr},
        PowerCase{"ten_beyond_the_range", "10", '/', "5000", nullptr},
        PowerCase{"huge_exponent", "1.0000000001", '/', "1000000000000000000000000000000", nullptr},
        // (1 + 10^-4000)^(10^4000) = e^(1 - 10^-4000 / 2 + ...)
        PowerCase{"long_base_to_a_long_power", "1." + std::string(3999, '0') + "1", '/',
                  "1" + std::string(4000, '0'), "2.71828182845905e0"},
        PowerCase{"half_a_million_digits", "1." + std::string(500000, '3'), '/', "2.5",
                  "2.05280095711867e0"},
        PowerCase{"tiny_base_to_a_small_power", "0." + std::string(99999, '0') + "1", '/', "0.01",
                  "1e-1000"},
        PowerCase{"tiny_exponent", "2", '/', "0." + std::string(100000, '0') + "1", "1e0"}),
    test::caseName);

// The exponent field holds the index, so the true value is base^(1/index): 4 with 0.5 is 4^2 = 16,
// and 27 with -3 is 1/3. No result is expected for index 0, for a negative index of zero, for the
// square root of a negative base, or where the power is too large, as in 2 with 0.00001, which is
// 2^100000.
INSTANTIATE_TEST_SUITE_P(
    Roots, PowerValueTest,
    ::testing::Values(PowerCase{"exact_cube_root", "8", '\\', "3", "2e0"},
                      PowerCase{"exact_square_root", "2.25", '\\', "2", "1.5e0"},
                      PowerCase{"cube_root", "7", '\\', "3", "1.91293118277239e0"},
                      PowerCase{"cube_root_of_two", "2", '\\', "3", "1.25992104989487e0"},
                      PowerCase{"negative_index", "27", '\\', "-3", "3.33333333333333e-1"},
                      PowerCase{"fraction_index", "2", '\\', "0.3", "1.0079368399159e1"},
                      PowerCase{"index_a_half", "4", '\\', "0.5", "1.6e1"},
                      PowerCase{"long_base", "12345678901234567890", '\\', "7",
                                "5.33776294499615e2"},
                      PowerCase{"tiny_index", "1.000000000000000000000001", '\\',
                                "0.000000000000000000001", "1.00100050016671e0"},
                      PowerCase{"root_of_zero", "0", '\\', "2", "0"},
                      PowerCase{"root_of_one", "1", '\\', "0.001", "1e0"},
                      PowerCase{"zeroth_root", "4", '\\', "0", nullptr},
                      PowerCase{"negative_root_of_zero", "0", '\\', "-2", nullptr},
                      PowerCase{"root_of_negative", "-4", '\\', "2", nullptr},
                      PowerCase{"root_beyond_the_range", "2", '\\', "0.00001", nullptr}),
    test::caseName);

// ---------------------------------------------------------------------------
// The plain form of the text.

struct TextCase {
    const char* name;
    const char* base;
    char operation;
    const char* exponent;
    const char* text;
};

class PowerTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PowerTextTest, WritesPlainDigits) {
    const TextCase& c = GetParam();
    // Compares two optionals, so a missing result fails the check without being read.
    EXPECT_EQ(power(c.base, c.operation, c.exponent), std::optional<std::string>(c.text));
}

// Only 15 digits are significant, and zeros fill the places up to the point: 2^100 =
// 1267650600228229401496703205376 is shown as 126765060022823 and sixteen zeros. Zeros after the
// last significant fraction digit are not written. The odd power of -0.1 is too small to show and
// must come out as "0", without the minus its sign rule would give.
INSTANTIATE_TEST_SUITE_P(
    Texts, PowerTextTest,
    ::testing::Values(
        TextCase{"fraction", "2.5", '/', "1", "2.5"},
        TextCase{"small_fraction", "0.5", '/', "3", "0.125"},
        TextCase{"negative_small_fraction", "-0.5", '/', "3", "-0.125"},
        TextCase{"whole", "9", '\\', "2", "3"},
        TextCase{"zeros_after_fifteen_digits", "2", '/', "100", "1267650600228230000000000000000"},
        TextCase{"rounded_to_fifteen_digits", "7", '/', "-1", "0.142857142857143"},
        TextCase{"third", "3", '/', "-1", "0.333333333333333"},
        TextCase{"rounding_carries_into_a_new_digit", "9.9999999999999999", '/', "1", "10"},
        TextCase{"trailing_zeros_of_the_operand", "1.500", '/', "2.000", "2.25"},
        TextCase{"zero_result_has_no_sign", "-0.1", '/', "100001", "0"},
        TextCase{"ten_thousandth", "0.01", '/', "2", "0.0001"}),
    test::caseName);

// No result may switch to an exponent form, however long it gets: 10^4932 takes 4933 digits, and
// 10^-4950 has 4949 zeros between the point and its 1.
TEST(PowerTextTest, WritesEveryDigitOfTheLargestResults) {
    const std::optional<std::string> top = power("10", '/', "4932");
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(*top, "1" + std::string(4932, '0'));
    const std::optional<std::string> tiny = power("10", '/', "-4950");
    ASSERT_TRUE(tiny.has_value());
    EXPECT_EQ(*tiny, "0." + std::string(4949, '0') + "1");
}

// ---------------------------------------------------------------------------
// Reading the operands.

struct ReadCase {
    const char* name;
    std::string numeral;
    bool readable;
    bool negative;
};

class ReadExactDecimalTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadExactDecimalTest, ReadsDecimalNumeralsWithinTheRange) {
    const ReadCase& c = GetParam();
    const std::optional<ExactDecimal> read = readExactDecimal(T(c.numeral));
    ASSERT_EQ(read.has_value(), c.readable);
    // The sign is compared only for a numeral that was read; in unreadable rows the negative field
    // has no effect.
    if (read) {
        EXPECT_EQ(read->isNegative(), c.negative);
    }
}

// A point needs a digit on both sides. The upper limit goes by value, not by length: 5000 leading
// zeros are fine, while 1189731495357231766 followed by 4914 zeros is too large, with a minus as
// well. There is no such limit towards zero, so a numeral with 6000 zeros after the point is still
// read.
INSTANTIATE_TEST_SUITE_P(
    Numerals, ReadExactDecimalTest,
    ::testing::Values(
        ReadCase{"signed_fraction", "+12.5", true, false},
        ReadCase{"negative_fraction", "-0.25", true, true},
        ReadCase{"unsigned_whole", "7", true, false},
        ReadCase{"negative_zero_is_not_negative", "-0.000", true, false},
        ReadCase{"point_at_the_end", "1.", false, false},
        ReadCase{"point_first", ".5", false, false}, ReadCase{"two_points", "1.2.3", false, false},
        ReadCase{"empty", "", false, false}, ReadCase{"sign_alone", "-", false, false},
        ReadCase{"exponent_letter", "1e5", false, false}, ReadCase{"comma", "1,5", false, false},
        ReadCase{"largest_power_of_ten", "1" + std::string(4932, '0'), true, false},
        ReadCase{"just_below_the_top", "1189731495357231765" + std::string(4914, '0'), true, false},
        ReadCase{"just_above_the_top", "-1189731495357231766" + std::string(4914, '0'), false,
                 false},
        ReadCase{"beyond_the_range", "1" + std::string(4933, '0'), false, false},
        ReadCase{"leading_zeros_do_not_count", std::string(5000, '0') + "1", true, false},
        ReadCase{"tiny", "0." + std::string(6000, '0') + "1", true, false}),
    test::caseName);

// ---------------------------------------------------------------------------
// Thousands of random raisings and roots against the exact reference.

struct RandomFamily {
    const char* name;
    int count;
    // A fixed seed repeats the same cases on each run with one standard library. The distributions
    // may draw differently in another one.
    std::uint64_t seed;
    // Draws one case: base numeral, exponent numeral, operation and the exponent as
    // p/q of the true value |base|^(p/q).
    void (*draw)(std::mt19937_64&, std::string&, std::string&, char&, std::int64_t&,
                 std::uint64_t&);
};

// A numeral with 1 to `digits` significant digits and up to `fraction` of them
// after the point.
std::string randomNumeral(std::mt19937_64& random, int digits, int fraction) {
    std::uniform_int_distribution<int> count(1, digits);
    std::uniform_int_distribution<int> digit(0, 9);
    // The first digit is never 0, so the numeral is never zero and its logarithm is finite.
    std::string text = std::to_string(std::uniform_int_distribution<int>(1, 9)(random));
    for (int i = count(random) - 1; i > 0; --i)
        text.push_back(static_cast<char>('0' + digit(random)));
    const int places = std::uniform_int_distribution<int>(0, fraction)(random);
    if (places > 0) {
        // Gives the point a digit in front, which readExactDecimal requires: "7" with 3 places
        // becomes "0007" and then "0.007".
        if (static_cast<int>(text.size()) <= places)
            text.insert(0, static_cast<std::size_t>(places) - text.size() + 1, '0');
        text.insert(text.size() - static_cast<std::size_t>(places), ".");
    }
    return text;
}

// Euclid's algorithm. The remainder is taken before exchange() overwrites b. A negative operand
// can leave a negative result, as -150 and 100 end at -50, so the magnitude is returned and
// dividing by it keeps the sign of p.
std::int64_t greatestCommonDivisor(std::int64_t a, std::int64_t b) {
    while (b != 0)
        a = std::exchange(b, a % b);
    return a < 0 ? -a : a;
}

std::string decimalOf(std::int64_t hundredths) {
    // The sign is written separately because -50 / 100 is 0 and would lose it: -50 has to give
    // "-0.50".
    std::string sign = hundredths < 0 ? "-" : "";
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    std::string fraction = std::to_string(magnitude % 100);
    // Keeps hundredths below ten in their place: 1205 gives "12.05", not "12.5".
    if (fraction.size() < 2)
        fraction.insert(0, "0");
    return sign + std::to_string(magnitude / 100) + "." + fraction;
}

void drawWholePower(std::mt19937_64& random, std::string& base, std::string& exponent,
                    char& operation, std::int64_t& p, std::uint64_t& q) {
    base = randomNumeral(random, 7, 6);
    // About one base in four is negative. That works here because the exponent is whole, so the
    // sign of the result follows from the parity of p.
    if (random() % 4 == 0)
        base.insert(0, "-");
    p = std::uniform_int_distribution<std::int64_t>(-300, 300)(random);
    exponent = std::to_string(p);
    operation = '/';
    q = 1;
}

void drawRoot(std::mt19937_64& random, std::string& base, std::string& exponent, char& operation,
              std::int64_t& p, std::uint64_t& q) {
    base = randomNumeral(random, 9, 8);
    const auto index = std::uniform_int_distribution<std::int64_t>(2, 40)(random);
    const bool negative = random() % 5 == 0;
    exponent = (negative ? "-" : "") + std::to_string(index);
    operation = '\\';
    // A negative index turns the root into its reciprocal: index -3 gives p = -1 and q = 3. The
    // sign stays in p because q is unsigned.
    p = negative ? -1 : 1;
    q = static_cast<std::uint64_t>(index);
}

// Square roots of bases up to fifteen significant digits, from far below one to far above.
void drawSquareRoot(std::mt19937_64& random, std::string& base, std::string& exponent,
                    char& operation, std::int64_t& p, std::uint64_t& q) {
    base = randomNumeral(random, 15, 14);
    const auto zeros = std::uniform_int_distribution<int>(0, 30)(random);
    // Appended zeros enlarge only a base without a point; after a point they leave the value as it
    // is. The other branch likewise moves only whole numerals below one: "25" with three zeros
    // becomes "0.00025".
    if (random() % 2 == 0)
        base.append(static_cast<std::size_t>(zeros), '0');
    else if (base.find('.') == std::string::npos)
        base = "0." + std::string(static_cast<std::size_t>(zeros), '0') + base;
    exponent = "2";
    operation = '\\';
    p = 1;
    q = 2;
}

void drawFractionPower(std::mt19937_64& random, std::string& base, std::string& exponent,
                       char& operation, std::int64_t& p, std::uint64_t& q) {
    base = randomNumeral(random, 4, 2);
    std::int64_t hundredths = 0;
    // Starts at 0 so that at least one draw is made, and repeats while the exponent is whole, zero
    // included; drawWholePower covers those.
    while (hundredths % 100 == 0)
        hundredths = std::uniform_int_distribution<std::int64_t>(-1500, 1500)(random);
    exponent = decimalOf(hundredths);
    operation = '/';
    // Reducing the fraction keeps the powers of the reference small: -150 hundredths give divisor
    // 50, so p = -3 and q = 2 instead of -150 and 100.
    const std::int64_t divisor = greatestCommonDivisor(hundredths, 100);
    p = hundredths / divisor;
    q = static_cast<std::uint64_t>(100 / divisor);
}

void drawFractionRoot(std::mt19937_64& random, std::string& base, std::string& exponent,
                      char& operation, std::int64_t& p, std::uint64_t& q) {
    base = randomNumeral(random, 5, 3);
    std::int64_t tenths = 0;
    while (tenths % 10 == 0)
        tenths = std::uniform_int_distribution<std::int64_t>(1, 80)(random);
    exponent = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    operation = '\\';
    // base^(1 / (t/10)) = base^(10/t)
    const std::int64_t divisor = greatestCommonDivisor(10, tenths);
    p = 10 / divisor;
    q = static_cast<std::uint64_t>(tenths / divisor);
}

class PowerReferenceTest : public ::testing::TestWithParam<RandomFamily> {};

TEST_P(PowerReferenceTest, ShownDigitsAreTheCorrectlyRoundedTrueValue) {
    const RandomFamily& family = GetParam();
    std::mt19937_64 random(family.seed);
    int checked = 0;
    for (int i = 0; i < family.count; ++i) {
        std::string base;
        std::string exponent;
        char operation = '/';
        std::int64_t p = 0;
        std::uint64_t q = 1;
        family.draw(random, base, exponent, operation, p, q);
        // The reference works on magnitudes, so the sign is taken off here and checked separately
        // below.
        const bool negativeBase = base[0] == '-';
        const std::string magnitude = negativeBase ? base.substr(1) : base;
        const double log10Result =
            std::log10(std::stod(magnitude)) * static_cast<double>(p) / static_cast<double>(q);
        // A rough logarithm is enough, since 4900 keeps clear of both ends of the range, where a
        // result may be missing or shown as 0.
        if (std::abs(log10Result) > 4900)
            continue; // the ends of the range have cases of their own
        const std::optional<std::string> shown = power(base, operation, exponent);
        // A missing result ends the whole family, because the lines below read it.
        ASSERT_TRUE(shown.has_value()) << base << operation << exponent;
        // Comparing with 0 rather than 1 also covers a negative odd p, whose remainder is -1.
        const bool negativeResult = negativeBase && (p % 2 != 0);
        EXPECT_EQ((*shown)[0] == '-', negativeResult) << base << operation << exponent;
        const std::string shownMagnitude = negativeResult ? shown->substr(1) : *shown;
        EXPECT_TRUE(correctlyRounded(magnitude, p, q, shownMagnitude))
            << base << operation << exponent;
        ++checked;
    }
    // Guards against a family that passes because nearly all its draws were skipped: of 1500 cases
    // more than 1350 must have been compared.
    EXPECT_GT(checked, family.count * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Random, PowerReferenceTest,
    ::testing::Values(RandomFamily{"whole_powers", 1500, 11, drawWholePower},
                      RandomFamily{"roots", 1000, 12, drawRoot},
                      RandomFamily{"square_roots", 1500, 15, drawSquareRoot},
                      RandomFamily{"fraction_powers", 600, 13, drawFractionPower},
                      RandomFamily{"fraction_roots", 600, 14, drawFractionRoot}),
    test::caseName);

// The reference itself must tell a wrong digit from the right one.
TEST(PowerReferenceTest, ReferenceRejectsANeighbouringValue) {
    // Each wrong neighbour is one unit off in the 15th digit. 2.38^100 and the cube root of 2 are
    // tried one unit too high, and 91.67^7.64 lies just below the midpoint between ...198 and
    // ...199. The fraction 764/100 need not be reduced.
    EXPECT_TRUE(correctlyRounded("2.38", 100, 1, "45466937822101800000000000000000000000"));
    EXPECT_FALSE(correctlyRounded("2.38", 100, 1, "45466937822101900000000000000000000000"));
    EXPECT_FALSE(correctlyRounded("91.67", 764, 100, "980428771531199"));
    EXPECT_TRUE(correctlyRounded("91.67", 764, 100, "980428771531198"));
    EXPECT_TRUE(correctlyRounded("1.5", 13, 1, "194.619506835938"));
    // The true value lies exactly on the upper end of this interval, so only the odd last digit
    // makes it wrong.
    EXPECT_FALSE(correctlyRounded("1.5", 13, 1, "194.619506835937"));
    EXPECT_FALSE(correctlyRounded("2", 1, 3, "1.25992104989488"));
}

} // namespace
} // namespace tvime
