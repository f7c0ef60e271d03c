// Number texts: the cutting of results.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "arithmetic/result_cutting.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::T;
using test::U8;

struct CutCase {
    const char* name;
    const char* value;
    std::int64_t digits;
    bool final;
    bool round;
    const char* cut;
};

TEST(ResultCutting, CutsRoundsAndPads) {
    const CutCase cases[] = {
        {"intermediate_cut", "+3.14159", 3, false, false, "+3.141"},
        {"intermediate_no_point_for_zero_digits", "+3.9", 0, false, false, "+3"},
        {"intermediate_keeps_short_fraction", "+2.5", 3, false, false, "+2.5"},
        {"leading_zeros_go", "+003.14159", 3, false, false, "+3.141"},
        {"one_zero_stays_before_the_point", "-00.5", 3, false, false, "-0.5"},
        {"leading_zeros_of_a_whole_number", "+0070", 3, false, false, "+70"},
        {"short_result_untouched", "+0", 3, false, false, "+0"},
        {"final_padded", "+3", 3, true, false, "+3.000"},
        {"final_cut_and_padded", "+3.1", 3, true, false, "+3.100"},
        {"final_no_point_for_zero_digits", "+3.999", 0, true, false, "+3"},
        {"final_rounded_half_up", "+2.335", 2, true, true, "+2.34"},
        {"final_rounded_down", "+2.3349", 2, true, true, "+2.33"},
        {"final_rounded_carry", "+9.996", 2, true, true, "+10.00"},
        {"final_rounded_to_whole", "+2.5", 0, true, true, "+3"},
        {"final_too_short_to_round", "+2.5", 3, true, true, "+2.500"},
        {"signed_zero_padded", "-0", 3, true, false, "-0.000"},
    };
    for (const CutCase& c : cases) {
        const Text cut = c.final ? cutFinalResult(T(c.value), c.digits, c.round)
                                 : cutIntermediateResult(T(c.value), c.digits);
        EXPECT_EQ(U8(cut), c.cut) << c.name;
    }
}

struct ShapeCase {
    const char* name;
    const char* value;
    std::int64_t fractionDigits;
    const char* expected;
};

// A value of the evaluator is cut, not rounded, like a final result without rounding.
class ShapeValue : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeValue, CutsStripsAndFills) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(U8(cutFinalResult(T(c.value), c.fractionDigits, false)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeValue,
    testing::Values(ShapeCase{"fills_fraction", "+3.5", 3, "+3.500"},
                    ShapeCase{"adds_point", "+3", 3, "+3.000"},
                    ShapeCase{"no_fraction_digits_drops_point", "+3.5", 0, "+3"},
                    ShapeCase{"cuts_without_rounding", "+1.23456", 3, "+1.234"},
                    ShapeCase{"leading_zeros_before_point", "+007.5", 1, "+7.5"},
                    ShapeCase{"keeps_one_zero_before_point", "+00.5", 1, "+0.5"},
                    ShapeCase{"whole_zeros_keep_one", "+000", 0, "+0"},
                    ShapeCase{"negative_tiny_value", "-0.0005", 3, "-0.000"},
                    ShapeCase{"zero_in_the_middle_stays", "+105.0", 2, "+105.00"},
                    ShapeCase{"two_characters_stay", "+0", 0, "+0"},
                    ShapeCase{"carried_order_kept", "+10.00", 2, "+10.00"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tvime
