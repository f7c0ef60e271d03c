// Number texts: the cutting of results.

#include <cstdint>

#include <gtest/gtest.h>

#include "arithmetic/result_cutting.h"
#include "support/table_test.h"

namespace tvime {
namespace {

/// Which cut a row asks for.
enum class Cut {
    intermediate, ///< a value within the working: cut, never rounded or padded
    final,        ///< the result: cut and padded to the digits
    finalRounded, ///< the result: rounded half up, then padded
    evaluator,    ///< a value of the approximation's evaluator: as final, its zero keeps its sign
};

struct CutCase {
    const char* name;
    Cut how;
    const char* value;
    std::int64_t digits;
    const char* cut;
};

Text cutBy(const CutCase& c) {
    switch (c.how) {
    case Cut::intermediate:
        return cutIntermediateResult(T(c.value), c.digits);
    case Cut::final:
        return cutFinalResult(T(c.value), c.digits, false);
    case Cut::finalRounded:
        return cutFinalResult(T(c.value), c.digits, true);
    case Cut::evaluator:
        return cutEvaluatorValue(T(c.value), c.digits);
    }
    return {};
}

class ResultCutting : public testing::TestWithParam<CutCase> {};

// Results are cut, rounded and padded; a zero loses its minus. The approximation's evaluator
// shapes its values the same way, but keeps the sign a calculation gave its zero: its working
// lines show the "-0" of the digit operations.
TEST_P(ResultCutting, CutsRoundsAndPads) {
    EXPECT_EQ(U8(cutBy(GetParam())), GetParam().cut);
}

const CutCase cutCases[] = {
    {"intermediate_cut", Cut::intermediate, "+3.14159", 3, "+3.141"},
    {"intermediate_no_point_for_zero_digits", Cut::intermediate, "+3.9", 0, "+3"},
    {"intermediate_keeps_short_fraction", Cut::intermediate, "+2.5", 3, "+2.5"},
    {"leading_zeros_go", Cut::intermediate, "+003.14159", 3, "+3.141"},
    {"one_zero_stays_before_the_point", Cut::intermediate, "-00.5", 3, "-0.5"},
    {"leading_zeros_of_a_whole_number", Cut::intermediate, "+0070", 3, "+70"},
    {"short_result_untouched", Cut::intermediate, "+0", 3, "+0"},
    {"final_padded", Cut::final, "+3", 3, "+3.000"},
    {"final_cut_and_padded", Cut::final, "+3.1", 3, "+3.100"},
    {"final_no_point_for_zero_digits", Cut::final, "+3.999", 0, "+3"},
    {"final_rounded_half_up", Cut::finalRounded, "+2.335", 2, "+2.34"},
    {"final_rounded_down", Cut::finalRounded, "+2.3349", 2, "+2.33"},
    {"final_rounded_carry", Cut::finalRounded, "+9.996", 2, "+10.00"},
    {"final_rounded_to_whole", Cut::finalRounded, "+2.5", 0, "+3"},
    {"final_too_short_to_round", Cut::finalRounded, "+2.5", 3, "+2.500"},
    {"zero_loses_its_minus_when_padded", Cut::final, "-0", 3, "+0.000"},
    {"zero_loses_its_minus_within_a_group", Cut::intermediate, "-0.000", 3, "+0.000"},
    {"value_cut_to_zero_loses_its_minus", Cut::intermediate, "-0.0004", 3, "+0.000"},
    {"final_value_cut_to_zero_loses_its_minus", Cut::final, "-0.0004", 3, "+0.000"},
    {"final_value_rounded_to_zero_loses_its_minus", Cut::finalRounded, "-0.0004", 3, "+0.000"},
    {"whole_zero_loses_its_minus", Cut::final, "-000", 0, "+0"},
    {"negative_value_keeps_its_minus", Cut::final, "-0.0015", 3, "-0.001"},
    {"short_negative_zero", Cut::intermediate, "-0", 3, "+0"},
    {"final_fills_fraction", Cut::final, "+3.5", 3, "+3.500"},
    {"final_adds_point", Cut::final, "+3", 3, "+3.000"},
    {"final_no_fraction_digits_drops_point", Cut::final, "+3.5", 0, "+3"},
    {"final_cuts_without_rounding", Cut::final, "+1.23456", 3, "+1.234"},
    {"final_leading_zeros_before_point", Cut::final, "+007.5", 1, "+7.5"},
    {"final_keeps_one_zero_before_point", Cut::final, "+00.5", 1, "+0.5"},
    {"final_whole_zeros_keep_one", Cut::final, "+000", 0, "+0"},
    {"final_zero_in_the_middle_stays", Cut::final, "+105.0", 2, "+105.00"},
    {"final_two_characters_stay", Cut::final, "+0", 0, "+0"},
    {"final_carried_order_kept", Cut::final, "+10.00", 2, "+10.00"},
    {"evaluator_fills_fraction", Cut::evaluator, "+3.5", 3, "+3.500"},
    {"evaluator_negative_tiny_value", Cut::evaluator, "-0.0005", 3, "-0.000"},
    {"evaluator_negative_zero", Cut::evaluator, "-0", 3, "-0.000"},
    {"evaluator_leading_zeros_go", Cut::evaluator, "+007.5", 1, "+7.5"},
    {"evaluator_no_point_for_zero_digits", Cut::evaluator, "+3.5", 0, "+3"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResultCutting, testing::ValuesIn(cutCases), test::caseName);

} // namespace
} // namespace tvime
