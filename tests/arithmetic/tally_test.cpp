/*
 * Checks sums, differences and products that are worked out with tally marks: the operands are
 * written as rows of marks, combined, and the marks left are counted back to a numeral. An
 * expected text starts with the signed result, then a space and the written working. Each row is
 * used twice, once for the whole text and once for a run without working, whose result must match
 * the part before the space.
 */
#include <string>

#include "arithmetic/tally.h"
#include "reference/calculation_texts.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using reference::tallyDigitOperationText;

/// `n` tally marks.
std::string I(int n) {
    // `n` must not be negative: the cast would turn -1 into an enormous length.
    return std::string(static_cast<std::size_t>(n), 'I');
}

struct TallyCase {
    const char* name;
    const char* first;
    const char* operation;
    const char* second;
    // Owned as a std::string because many rows are joined from pieces at run time with `I(n)`.
    // Lines of the working are separated by "=#" and the text ends in "##".
    std::string expected;
};

class TallyDigitOperation : public ::testing::TestWithParam<TallyCase> {};

TEST_P(TallyDigitOperation, WritesEveryLine) {
    const TallyCase& c = GetParam();
    EXPECT_EQ(U8(tallyDigitOperationText(T(c.first), T(c.operation), T(c.second))), c.expected);
}

// Without a working the sign and value are the same as with one.
TEST_P(TallyDigitOperation, ValueWithoutWorkingAgrees) {
    const TallyCase& c = GetParam();
    // The null last argument asks for the result without any working.
    TallyResult quiet = tallyDigitOperation(T(c.first), T(c.operation), T(c.second), nullptr);
    // For "+18 #+(+(9)..." this keeps "+18".
    std::string head = c.expected.substr(0, c.expected.find(' '));
    // The narrowing cast of the sign loses nothing for the plus and minus that the rows expect.
    EXPECT_EQ(std::string(1, static_cast<char>(quiet.sign)) + U8(quiet.value), head);
}

// Letters continue the digits after 9, so A is 10 marks, B is 11 and K is 18. Nine and nine
// therefore give K under "+", but 18 under the addition inside a multiplication. For 7 - 9 the
// operands swap and the minus moves outside: 9 marks less 7 leave II, hence -2. No marks are
// written as 0, and the sign survives, so -1 + 1 gives -0. A product is rewritten as repeated
// addition: 3·4 becomes four groups of III.
INSTANTIATE_TEST_SUITE_P(
    Cases, TallyDigitOperation,
    ::testing::Values(
        TallyCase{"complete_example", "+5", "+", "+1",
                  "+6 #+(+(5)++(1))=#+(+(IIIII)++(I))=#++(IIIIII)=#++(6)=#+(6)##"},
        TallyCase{"nine_and_nine_count_back_to_a_letter", "+9", "+", "+9",
                  "+K #+(+(9)++(9))=#+(+(" + I(9) + ")++(" + I(9) + "))=#++(" + I(18) +
                      ")=#++(K)=#+(K)##"},
        TallyCase{"addition_within_a_multiplication_is_decimal", "+9", "tilleggjingvedgonging",
                  "+9",
                  "+18 #+(+(9)++(9))=#+(+(" + I(9) + ")++(" + I(9) + "))=#++(" + I(18) +
                      ")=#++(18)=#+(18)##"},
        TallyCase{"column_sum_less_the_base_writes_the_rule_line", "+K", "-", "+A",
                  "+8 #+(+(K)-+(A))=#+(+(K)-+(A))=#+(+(" + I(18) + ")-+(" + I(10) + "))=#++(" +
                      I(8) + ")=#++(8)=#+(8)##"},
        TallyCase{"letter_operand_differs_from_its_value", "+A", "+", "+1",
                  "+B #+(+(A)++(1))=#+(+(A)++(1))=#+(+(" + I(10) + ")++(I))=#++(" + I(11) +
                      ")=#++(B)=#+(B)##"},
        TallyCase{"equal_digits_leave_no_marks", "+5", "-", "+5",
                  "+0 #+(+(5)-+(5))=#+(+(IIIII)-+(IIIII))=#++(0)=#+(0)##"},
        TallyCase{"order_after_minus_one_is_negative_zero", "-1", "+", "+1",
                  "-0 #+(-(1)++(1))=#-(+(1)-+(1))=#-(+(I)-+(I))=#-+(0)=#-(0)##"},
        TallyCase{"larger_second_operand_swaps", "+7", "-", "+9",
                  "-2 #+(+(7)-+(9))=#-(+(9)-+(7))=#-(+(" + I(9) + ")-+(" + I(7) +
                      "))=#-+(II)=#-+(2)=#-(2)##"},
        TallyCase{"decimal_operand_writes_a_value_line", "+19", "+", "+1",
                  "+20 #+(+(19)++(1))=#+(+(19)++(1))=#+(+(" + I(19) + ")++(I))=#++(" + I(20) +
                      ")=#++(20)=#+(20)##"},
        TallyCase{"letter_beside_decimal_keeps_its_value", "+A", "+", "+19",
                  "+29 #+(+(A)++(19))=#+(+(10)++(19))=#+(+(" + I(10) + ")++(" + I(19) + "))=#++(" +
                      I(29) + ")=#++(29)=#+(29)##"},
        TallyCase{"times_zero_has_no_repeated_addition", "+3", "·", "+0",
                  "+0 #+(+(3)·+(0))=#+(+(III)·+(0))=#++(0)=#+(0)##"},
        TallyCase{"zero_times_a_digit", "+0", "·", "+4",
                  "+0 #+(+(0)·+(4))=#+(+(0)·+(IIII))=#++(0)=#+(0)##"},
        TallyCase{"product_is_repeated_addition", "+3", "·", "+4",
                  "+12 #+(+(3)·+(4))=#+(+(III)·+(IIII))=#+(+(III)++(III)++(III)++(III))=#++(" +
                      I(12) + ")=#++(12)=#+(12)##"},
        TallyCase{"negative_order_plus_positive_order", "-3", "+", "+1",
                  "-2 #+(-(3)++(1))=#-(+(3)-+(1))=#-(+(III)-+(I))=#-+(II)=#-+(2)=#-(2)##"},
        TallyCase{"negative_zero_order_plus_one", "-0", "+", "+1",
                  "+1 #+(-(0)++(1))=#+(+(1)-+(0))=#+(+(I)-+(0))=#++(I)=#++(1)=#+(1)##"}),
    test::caseName);

} // namespace
} // namespace tvime
