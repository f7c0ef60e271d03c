/*
 * Checks how an expression is reduced, innermost group first, to a signed number in brackets, with
 * the lines written on the way and the steps counted. Expected texts are built from the
 * evaluator's own lines, spelled out literally, plus the working that the calculation itself
 * produces for the same operands, sign and switches. The first tests follow whole workings under
 * different switches, and the table at the end turns both switches off to isolate the reduction.
 * In these texts `#` ends a line, so `##` leaves an empty one.
 */
#include "approximation/expression_evaluator.h"
#include "reference/calculation_texts.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using reference::evaluateExpressionText;

// The two flags stand side by side with the same type, so a call that swaps them still compiles:
// expanded comes first, tally second.
EvaluatorSettings settingsWith(std::int64_t fractionDigits, bool expanded, bool tally) {
    EvaluatorSettings settings;
    settings.fractionDigits = fractionDigits;
    settings.switches = {expanded, tally};
    return settings;
}

/// The working the expanded operation itself writes for one calculation.
Text operationWorking(char16_t operation, const char* first, const char* second, char16_t sign,
                      WorkingSwitches switches) {
    Text a = T(first);
    Text b = T(second);
    ExpandedCall call{a, b, sign, switches, u'A'};
    Text working;
    // Taking this part from the calculation keeps its layout out of the expectations; the tests
    // pin where it stands and which operands, sign and switches it was given.
    calculateExpanded(operation, call, working);
    return working;
}

TEST(ExpressionEvaluator, WorkedExampleLineForLine) {
    EvaluatorSettings settings = settingsWith(3, true, false);
    Text working;
    ReducedExpression result =
        evaluateExpression(T("+(y)=+(+(+(100)·+(2))-+(7))"), settings, working);

    Text expected = T("+(y)=#+(+(+(100)·+(2))-+(7))=##+(+(100)·+(2))=#");
    expected += operationWorking(u'·', "+100", "+2", u'+', settings.switches);
    // The value takes the place of its group behind the sign already there, giving `++(200.000)`,
    // and the next line merges the two signs into one.
    expected += T("+200.000##+(++(200.000)-+(7))=#+(+(200.000)-+(7))=##+(+(200.000)-+(7))=#");
    expected += operationWorking(u'-', "+200.000", "+7", u'+', settings.switches);
    expected += T("+193.000##++(193.000)=#+(193.000)#");

    EXPECT_EQ(U8(working), U8(expected));
    EXPECT_EQ(U8(result.side), "+(193.000)");
    // Two calculations, each counting two steps: the value put in place and the merge of the
    // signs.
    EXPECT_EQ(result.stepCount, 4);
    EXPECT_EQ(U8(evaluateExpressionText(T("+(y)=+(+(+(100)·+(2))-+(7))"), settings)),
              "+(193.000) " + U8(expected) + " 4");
}

// The expanded switch governs the evaluator's own operation and value lines; both switches
// reach the calculations, whose working stands between those lines.
TEST(ExpressionEvaluator, SwitchesDecideWhichLinesAreWritten) {
    for (bool expanded : {false, true}) {
        for (bool tally : {false, true}) {
            SCOPED_TRACE(std::string("expanded ") + (expanded ? "on" : "off") + ", tally " +
                         (tally ? "on" : "off"));
            EvaluatorSettings settings = settingsWith(2, expanded, tally);
            Text working;
            ReducedExpression result =
                evaluateExpression(T("+(y)=+(+(+(12)·+(3))-+(40))"), settings, working);
            // A line the expanded switch alone decides on.
            auto whenExpanded = [expanded](const char* line) {
                // An empty text when the switch is off lets one expected text serve all four
                // combinations.
                return expanded ? T(line) : Text();
            };
            Text expected = T("+(y)=#+(+(+(12)·+(3))-+(40))=#");
            expected += whenExpanded("#+(+(12)·+(3))=#");
            // Added even with expanded off, because the tally switch reaches the calculation too.
            expected += operationWorking(u'·', "+12", "+3", u'+', settings.switches);
            expected += whenExpanded("+36.00##");
            expected += T("+(++(36.00)-+(40))=#+(+(36.00)-+(40))=#");
            // 36 - 40 would be negative, so the operands change places and the sign moves outside:
            // -(40 - 36), which gives -4.00.
            expected += whenExpanded("#+(+(36.00)-+(40))=#-(+(40)-+(36.00))=#");
            expected += operationWorking(u'-', "+40", "+36.00", u'-', settings.switches);
            expected += whenExpanded("-4.00##");
            expected += T("+-(4.00)=#-(4.00)#");
            EXPECT_EQ(U8(working), U8(expected));
            EXPECT_EQ(U8(result.side), "-(4.00)");
            EXPECT_EQ(result.stepCount, 4);
        }
    }
}

TEST(ExpressionEvaluator, SignRuleLineOnlyWhenTheRuleChangesSomething) {
    EvaluatorSettings settings = settingsWith(3, true, false);
    Text working;
    evaluateExpression(T("+(y)=+(+(7)-+(9))"), settings, working);
    Text expected = T("+(y)=#+(+(7)-+(9))=##+(+(7)-+(9))=#-(+(9)-+(7))=#");
    expected += operationWorking(u'-', "+9", "+7", u'-', settings.switches);
    expected += T("-2.000##+-(2.000)=#-(2.000)#");
    EXPECT_EQ(U8(working), U8(expected));

    // Emptied so that the searches below see only the second expression's lines.
    working.clear();
    evaluateExpression(T("+(y)=+(+(100)·+(2))"), settings, working);
    // A product of two positive numbers is left as it is by the sign rule, so its operation line
    // must not appear twice in a row.
    EXPECT_EQ(working.find(T("+(+(100)·+(2))=#+(+(100)·+(2))=#")), Text::npos);
    // Index 4 is just after `+(y)`, so the first match is the opening line of the working.
    EXPECT_EQ(working.find(T("=#+(+(100)·+(2))=#")), 4u);
}

struct EvaluationCase {
    const char* name;
    const char* expression;
    std::int64_t fractionDigits;
    // An expression that can't be reduced comes back here unchanged, without its `+(y)=`.
    const char* side;
    const char* working; ///< with every working switch off
    std::int64_t steps;
};

class Evaluations : public testing::TestWithParam<EvaluationCase> {};

TEST_P(Evaluations, ReduceToOneNumberWithTheirLinesAndSteps) {
    const EvaluationCase& c = GetParam();
    Text working;
    ReducedExpression result =
        evaluateExpression(T(c.expression), settingsWith(c.fractionDigits, false, false), working);
    EXPECT_EQ(U8(result.side), c.side);
    EXPECT_EQ(U8(working), c.working);
    EXPECT_EQ(result.stepCount, c.steps);
}

// Values are cut, not rounded: 0.999 · 0.9 = 0.8991 gives 0.89 with two digits, and 7 · 0.5 gives
// 3 with none. In `+(1)--(+(2)-+(5))` the group is worth -3, so three minus signs meet; the first
// stays as the operation and the other two merge to plus, leaving 1 - 3 = -2. A division or a
// group of three operands passes through with no steps.
INSTANTIATE_TEST_SUITE_P(
    Cases, Evaluations,
    testing::Values(
        EvaluationCase{"single_number_group", "+(y)=+(5)", 3, "+(5)", "+(y)=#+(5)#", 0},
        EvaluationCase{"whole_values_without_point", "+(y)=+(+(7)·+(0.5))", 0, "+(3)",
                       "+(y)=#+(+(7)·+(0.5))=#++(3)=#+(3)#", 2},
        EvaluationCase{"fraction_is_cut_not_rounded", "+(y)=+(+(0.999)·+(0.9))", 2, "+(0.89)",
                       "+(y)=#+(+(0.999)·+(0.9))=#++(0.89)=#+(0.89)#", 2},
        EvaluationCase{"negative_intermediate_merges_signs", "+(y)=+(+(-(3)·+(100))++(7))", 3,
                       "-(293.000)",
                       "+(y)=#+(+(-(3)·+(100))++(7))=#+(+-(300.000)++(7))=#"
                       "+(-(300.000)++(7))=#+-(293.000)=#-(293.000)#",
                       4},
        EvaluationCase{"minus_before_a_negative_value", "+(y)=+(+(1)--(+(2)-+(5)))", 3, "-(2.000)",
                       "+(y)=#+(+(1)--(+(2)-+(5)))=#+(+(1)---(3.000))=#+(+(1)-+(3.000))=#"
                       "+-(2.000)=#-(2.000)#",
                       4},
        EvaluationCase{"two_groups_on_one_layer", "+(y)=+(+(+(1)·+(2))++(+(3)·+(4)))", 0, "+(14)",
                       "+(y)=#+(+(+(1)·+(2))++(+(3)·+(4)))=#+(++(2)++(+(3)·+(4)))=#"
                       "+(+(2)++(+(3)·+(4)))=#+(+(2)+++(12))=#+(+(2)++(12))=#++(14)=#+(14)#",
                       6},
        EvaluationCase{"zero_times_anything", "+(y)=+(+(0)·+(25))", 3, "+(0.000)",
                       "+(y)=#+(+(0)·+(25))=#++(0.000)=#+(0.000)#", 2},
        EvaluationCase{"division_is_not_reduced", "+(y)=+(+(8):+(2))", 3, "+(+(8):+(2))",
                       "+(y)=#+(+(8):+(2))#", 0},
        EvaluationCase{"three_operands_are_not_reduced", "+(y)=+(+(1)++(2)++(3))", 3,
                       "+(+(1)++(2)++(3))", "+(y)=#+(+(1)++(2)++(3))#", 0},
        EvaluationCase{"empty_expression", "", 3, "", "=##", 0}),
    test::caseName);

} // namespace
} // namespace tvime
