/*
 * Checks the rule that turns two signed numerals and an operation into two magnitudes, the
 * operation to carry out on them and the sign of the result. The table goes through the text form,
 * where the four parts are joined with "#", and a later test reads the same parts from the
 * structured form. The remaining tests sweep many sign and size combinations for the order of a
 * subtraction, and try empty operands.
 */
#include "arithmetic/digit_values.h"
#include "arithmetic/sign_rule.h"
#include "reference/calculation_texts.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using reference::signRule;

// Example: "+5" - "+12" is worked as 12 - 5 with a minus on the result, so `expected` is
// "+12#+5#-#-#".
struct SignRuleCase {
    const char* name;
    const char* first;
    const char* operation;
    const char* second;
    // With a known operation both magnitudes are written with a plus. An unknown one leaves them
    // bare and the sign empty, as in "3#2#/##".
    const char* expected; ///< first#second#operation#sign#
};

class SignRule : public testing::TestWithParam<SignRuleCase> {};

TEST_P(SignRule, GivesMagnitudesOperationAndResultSign) {
    const SignRuleCase& c = GetParam();
    EXPECT_EQ(U8(signRule(T(c.first), T(c.operation), T(c.second))), c.expected);
}

// Every row of the rule for "+" and "-", once with the first magnitude at least the second
// and once below it, then the products and quotients.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignRule,
    testing::Values(SignRuleCase{"add_plus_plus", "+7", "+", "+2", "+7#+2#+#+#"},
                    SignRuleCase{"add_plus_plus_smaller_first", "+2", "+", "+7", "+2#+7#+#+#"},
                    SignRuleCase{"add_plus_minus", "+7", "+", "-2", "+7#+2#-#+#"},
                    SignRuleCase{"add_plus_minus_swaps", "+2", "+", "-7", "+7#+2#-#-#"},
                    SignRuleCase{"add_minus_plus", "-7", "+", "+2", "+7#+2#-#-#"},
                    SignRuleCase{"add_minus_plus_swaps", "-2", "+", "+7", "+7#+2#-#+#"},
                    SignRuleCase{"add_opposites_keep_first_sign", "-7", "+", "+7", "+7#+7#-#-#"},
                    SignRuleCase{"add_minus_minus", "-2", "+", "-7", "+2#+7#+#-#"},
                    SignRuleCase{"subtract_plus_plus", "+12", "-", "+5", "+12#+5#-#+#"},
                    SignRuleCase{"subtract_plus_plus_swaps", "+5", "-", "+12", "+12#+5#-#-#"},
                    SignRuleCase{"subtract_plus_minus", "+5", "-", "-12", "+5#+12#+#+#"},
                    SignRuleCase{"subtract_minus_plus", "-5", "-", "+12", "+5#+12#+#-#"},
                    SignRuleCase{"subtract_minus_minus", "-12", "-", "-5", "+12#+5#-#-#"},
                    SignRuleCase{"subtract_minus_minus_swaps", "-5", "-", "-12", "+12#+5#-#+#"},
                    SignRuleCase{"subtract_equal_magnitudes", "+3.0", "-", "+3", "+3.0#+3#-#+#"},
                    SignRuleCase{"subtract_by_value_not_length", "+9", "-", "+10.5",
                                 "+10.5#+9#-#-#"},
                    SignRuleCase{"multiply_equal_signs", "-4", "·", "-6", "+4#+6#·#+#"},
                    SignRuleCase{"multiply_plus_plus", "+4", "·", "+6", "+4#+6#·#+#"},
                    SignRuleCase{"multiply_different_signs", "+4", "·", "-6", "+4#+6#·#-#"},
                    SignRuleCase{"divide_zero_by_negative", "+0", ":", "-2", "+0#+2#:#-#"},
                    SignRuleCase{"divide_equal_signs", "-8", ":", "-2", "+8#+2#:#+#"},
                    SignRuleCase{"divide_smaller_first_keeps_order", "+1", ":", "+4", "+1#+4#:#+#"},
                    SignRuleCase{"unknown_operation_bare_magnitudes", "+3", "/", "-2", "3#2#/##"},
                    SignRuleCase{"empty_operation_bare_magnitudes", "+3", "", "-2", "3#2###"}),
    test::caseName);

TEST(SignRule, StructuredFormMatchesTheTextForm) {
    SignRuleResult result = applySignRule(T("+5"), u'-', T("+12"));
    EXPECT_EQ(result.first, T("+12"));
    EXPECT_EQ(result.second, T("+5"));
    EXPECT_EQ(result.operation, u'-');
    EXPECT_EQ(result.resultSign, u'-');
    // `noChar` is the structured counterpart of the empty sign field in the text form.
    EXPECT_EQ(applySignRule(T("+5"), u'/', T("+2")).resultSign, noChar);
}

TEST(SignRule, SubtractionAlwaysPutsTheLargerMagnitudeFirst) {
    // The values include both signed zeros and a pair where length misleads: 12.3 is larger than
    // 12.25 although it has fewer digits.
    const char* values[] = {"+0", "-0", "+3", "-3", "+0.5", "-12.25", "+12.3", "-100"};
    for (const char* a : values)
        for (const char* b : values)
            for (const char* op : {"+", "-"}) {
                SignRuleResult r = applySignRule(T(a), T(op)[0], T(b));
                // An addition keeps its operands in the given order, as "+2" + "+7" does in the
                // table, so the size check applies to subtractions alone. The resulting operation
                // counts, not the one passed in: "+3" + "-100" becomes 100 - 3.
                if (r.operation != u'-')
                    continue;
                // Zero is allowed because equal magnitudes, as in "+3" + "-3", have no larger one.
                EXPECT_GE(compareNumeralValues(r.first, r.second), 0) << a << op << b;
            }
}

// An empty operand counts as positive with an empty magnitude, which leaves just the plus in its
// field.
TEST(SignRule, EmptyOperandsDoNotFail) {
    EXPECT_EQ(U8(signRule(T(""), T("+"), T(""))), "+#+#+#+#");
}

} // namespace
} // namespace tvime
