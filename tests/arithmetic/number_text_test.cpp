// Number texts: the cutting of results.

#include <cstdint>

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
        // The evaluator's values are cut this way too.
        {"final_fills_fraction", "+3.5", 3, true, false, "+3.500"},
        {"final_adds_point", "+3", 3, true, false, "+3.000"},
        {"final_no_fraction_digits_drops_point", "+3.5", 0, true, false, "+3"},
        {"final_cuts_without_rounding", "+1.23456", 3, true, false, "+1.234"},
        {"final_leading_zeros_before_point", "+007.5", 1, true, false, "+7.5"},
        {"final_keeps_one_zero_before_point", "+00.5", 1, true, false, "+0.5"},
        {"final_whole_zeros_keep_one", "+000", 0, true, false, "+0"},
        {"final_negative_tiny_value", "-0.0005", 3, true, false, "-0.000"},
        {"final_zero_in_the_middle_stays", "+105.0", 2, true, false, "+105.00"},
        {"final_two_characters_stay", "+0", 0, true, false, "+0"},
        {"final_carried_order_kept", "+10.00", 2, true, false, "+10.00"},
    };
    for (const CutCase& c : cases) {
        const Text cut = c.final ? cutFinalResult(T(c.value), c.digits, c.round)
                                 : cutIntermediateResult(T(c.value), c.digits);
        EXPECT_EQ(U8(cut), c.cut) << c.name;
    }
}

} // namespace
} // namespace tvime
