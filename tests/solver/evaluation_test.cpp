#include "solver/evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "approximation/division.h"
#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "expanded/expanded_operations.h"
#include "notation/character_sets.h"
#include "notation/messages.h"
#include "solver/isolation.h"
#include "support/case_name.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::PrintTo;

using test::T;
using test::U8;

// Working switches off: the list holds only the states of the other side.
OptionTable quietOptions() {
    OptionTable options;
    // Just the expanded and tally switches are cleared. The approximation switch, checkBox10,
    // keeps its start-up value, under which a division adds no working to the list either; the
    // test that wants that working turns it on itself.
    options.checkBox3 = u"0";
    options.checkBox7 = u"0";
    return options;
}

// Skips the isolation step: the other fields keep their defaults, so no refusal is set and the
// evaluation starts from exactly this text.
Isolation finalFormOnly(const char* form) {
    Isolation r;
    r.finalForm = T(form);
    return r;
}

// The digit settings travel as text inside the options, so a malformed one shows up as a refusal
// of the evaluation, not as an error here.
Evaluation evaluateForm(const char* form, const SolveOptions& options) {
    return evaluateOtherSide(finalFormOnly(form), options);
}

// A refusal from the isolation needs no check here, because the evaluation hands it on. The row
// "isolation_refused" depends on that: its message comes from the isolation step.
Evaluation solveCanonical(const char* canonical, const SolveOptions& options) {
    return evaluateOtherSide(isolateUnknown(T(canonical)), options);
}

TEST(Evaluation, DifferenceWithStartupSettingsListsEveryLine) {
    const OptionTable options;
    const Evaluation e = evaluateForm("+(x)=+(+(5)-+(2))", options);
    ASSERT_FALSE(e.refusal);
    // The working between the lines is the subtraction's own.
    Text working;
    const Text value = subtractExpanded({u"+5", u"+2", u'+', {true, true}, u'A'}, working);
    EXPECT_EQ(value.substr(0, 2), u"+3");
    const Text expected = u"+(x)=#+(+(5)-+(2))=##Fråtrekkjing:#+(+(5)-+(2))=#" + working +
                          u"+(3.000)##++(3.000)=#+(3.000)#";
    EXPECT_EQ(U8(e.calculationList), U8(expected));
    EXPECT_EQ(e.calculationCount, 2);
    EXPECT_EQ(U8(e.resultLine), "+(x)=+(3.000)");
}

// The final form alone, evaluated with the working off.
Evaluation evaluateQuietly(const char* form) {
    // Has the same signature as solveTyped, so that a table row can name either one as its way in.
    return evaluateForm(form, quietOptions());
}

// A typed equation through the check, the canonical form, the isolation and the evaluation,
// with the working off. A refused check fails the test and leaves the evaluation empty.
Evaluation solveTyped(const char* equation) {
    const CheckOutcome checked = checkEquation(T(equation));
    if (checked.refusal) {
        // ADD_FAILURE records the failure and carries on. The fatal ASSERT macros return without a
        // value, so they cannot be used in a function that returns an Evaluation.
        ADD_FAILURE() << equation << ": " << U8(*checked.refusal);
        return Evaluation();
    }
    return evaluateOtherSide(isolateUnknown(canonicalForm(checked.checkedText)), quietOptions());
}

// Every state the evaluation writes, its count and the result line, from a final form or from
// a typed equation.
struct ListCase {
    const char* name;
    // The route to the evaluation, chosen per row: evaluateQuietly takes a final form and
    // solveTyped takes a typed equation, so one test body serves both tables.
    Evaluation (*evaluate)(const char*);
    const char* input;
    const char* list;
    // Steps taken, not lines written: "+(5)" is finished from the start and counts 0, though the
    // list still shows it.
    std::int64_t count;
    const char* resultLine;
};

class QuietEvaluation : public testing::TestWithParam<ListCase> {};

TEST_P(QuietEvaluation, WritesEveryStateOfTheOtherSide) {
    const ListCase& c = GetParam();
    const Evaluation e = c.evaluate(c.input);
    // The text after << is built only when the assertion fails, so the refusal is dereferenced
    // only when there is one. The same pattern is used in the tests below.
    ASSERT_FALSE(e.refusal) << U8(*e.refusal);
    EXPECT_EQ(U8(e.calculationList), c.list);
    EXPECT_EQ(e.calculationCount, c.count);
    EXPECT_EQ(U8(e.resultLine), c.resultLine);
}

// The count follows from the states. In (1+2)·4 the sum gives "++(3.000)", the signs merge, the
// product gives "++(12.000)" and the signs merge again: 4 steps. In 2+3+4 the first result, 5,
// stays inside its group and leaves no double sign, so there are just 3.
INSTANTIATE_TEST_SUITE_P(
    States, QuietEvaluation,
    testing::Values(
        ListCase{"difference", evaluateQuietly, "+(x)=+(+(5)-+(2))",
                 "+(x)=#+(+(5)-+(2))=#++(3.000)=#+(3.000)#", 2, "+(x)=+(3.000)"},
        ListCase{"one_layer", evaluateQuietly, "+(x)=+(5)", "+(x)=#+(5)#", 0, "+(x)=+(5)"},
        ListCase{"three_term_sum", evaluateQuietly, "+(x)=+(+(2)++(3)++(4))",
                 "+(x)=#+(+(2)++(3)++(4))=#+(+(5)++(4))=#++(9.000)=#+(9.000)#", 3, "+(x)=+(9.000)"},
        ListCase{"negative_result", evaluateQuietly, "+(x)=+(+(2)-+(5))",
                 "+(x)=#+(+(2)-+(5))=#+-(3.000)=#-(3.000)#", 2, "+(x)=-(3.000)"},
        ListCase{"negative_group", evaluateQuietly, "+(x)=-(+(2)++(5))",
                 "+(x)=#-(+(2)++(5))=#-+(7.000)=#-(7.000)#", 2, "+(x)=-(7.000)"},
        ListCase{"nested_sum", evaluateQuietly, "+(x)=+(+(+(1)++(2))·+(4))",
                 "+(x)=#+(+(+(1)++(2))·+(4))=#+(++(3.000)·+(4))=#+(+(3.000)·+(4))=#"
                 "++(12.000)=#+(12.000)#",
                 4, "+(x)=+(12.000)"},
        // A number in its own parentheses beside a group is passed over.
        ListCase{"number_before_group", evaluateQuietly, "+(x)=+(+(1)·+(+(2)++(3)))",
                 "+(x)=#+(+(1)·+(+(2)++(3)))=#+(+(1)·++(5.000))=#+(+(1)·+(5.000))=#"
                 "++(5.000)=#+(5.000)#",
                 4, "+(x)=+(5.000)"},
        ListCase{"power", evaluateQuietly, "+(x)=+(+(9)\\+(2))",
                 "+(x)=#+(+(9)\\+(2))=#++(3.000)=#+(3.000)#", 2, "+(x)=+(3.000)"}),
    test::caseName);

TEST(Evaluation, FinalFractionDigitsZeroLeaveNoPoint) {
    OptionTable options;
    // edit2 is the number of fraction digits in the final result. At zero the point has to go with
    // the digits, so 5-2 ends as "3" and not as "3.".
    options.edit2 = u"0";
    const Evaluation e = evaluateForm("+(x)=+(+(5)-+(2))", options);
    ASSERT_FALSE(e.refusal);
    EXPECT_EQ(U8(e.resultLine), "+(x)=+(3)");
}

TEST(Evaluation, NestedDivisionCountsTheDivisionSteps) {
    const Evaluation e = evaluateForm("+(x)=+(+(+(8):+(2))-+(1))", quietOptions());
    ASSERT_FALSE(e.refusal);
    // Although no division working is shown, the division still adds its own steps to the count,
    // so the list alone does not explain the total.
    EXPECT_EQ(U8(e.calculationList), "+(x)=#+(+(+(8):+(2))-+(1))=#+(++(4.000)-+(1))=#"
                                     "+(+(4.000)-+(1))=#++(3.000)=#+(3.000)#");
    Text scratch;
    DivisionSettings settings;
    settings.switches = {false, false};
    // Runs the same division, 8:2, apart from the evaluation to learn its step count. The text it
    // writes goes to scratch and is not looked at.
    const DivisionOutcome division =
        divideByApproximation(u"+8", u"+2", u'+', settings, 0, scratch);
    // The 4 are the state changes seen in the list: quotient written back, signs merged,
    // difference written back, signs merged. The rest comes from inside the division.
    EXPECT_EQ(e.calculationCount, 4 + division.stepCount);
    EXPECT_EQ(U8(e.resultLine), "+(x)=+(3.000)");
}

TEST(Evaluation, ApproximationWorkingShowsTheDivision) {
    OptionTable options = quietOptions();
    options.checkBox10 = u"1";
    const Evaluation e = evaluateForm("+(x)=+(-(7):+(2))", options);
    ASSERT_FALSE(e.refusal);
    const Text& list = e.calculationList;
    // The division takes the sign out first: -7:2 is rewritten as -(7:2), so that the
    // approximation works on positive numbers.
    const Text opening = u"+(x)=#+(-(7):+(2))=##Deling:#+(-(7):+(2))=#-(+(7):+(2))=#";
    EXPECT_EQ(U8(list.substr(0, opening.size())), U8(opening));
    // Only the opening and the end are pinned; the approximation steps between them are left free.
    // The quotient -3.500 is put back behind the group's "+", giving "+-", which then merges to
    // "-".
    EXPECT_TRUE(list.ends_with(u"#-(3.500)##+-(3.500)=#-(3.500)#")) << U8(list);
    EXPECT_EQ(U8(e.resultLine), "+(x)=-(3.500)");
}

struct NoResultCase {
    const char* name;
    const char* form;
};

class DivisionByZero : public testing::TestWithParam<NoResultCase> {};

TEST_P(DivisionByZero, EndsInNoResult) {
    const Evaluation e = evaluateForm(GetParam().form, OptionTable());
    // Division by zero is an answer, not a refusal: the evaluation completes, and its result line
    // says that there is no result.
    ASSERT_FALSE(e.refusal);
    EXPECT_EQ(U8(e.resultLine), "+(x)=Ingen utfall.");
    EXPECT_TRUE(e.calculationList.ends_with(u"#Ingen utfall.#"));
}

// The zero divisor need not be in the outermost group. In 2·(3+(1:0)) the innermost group ends the
// whole evaluation, and in 1:0:2 the operand after the zero does not change the outcome.
INSTANTIATE_TEST_SUITE_P(NoResult, DivisionByZero,
                         testing::Values(NoResultCase{"outer_group", "+(x)=+(+(5):+(0))"},
                                         NoResultCase{"deep_inside",
                                                      "+(x)=+(+(2)·+(+(3)++(+(1):+(0))))"},
                                         NoResultCase{"further_operands", "+(x)=+(+(1):+(0):+(2))"},
                                         NoResultCase{"zero_by_zero", "+(x)=+(+(0):+(0))"}),
                         test::caseName);

struct StopCase {
    const char* name;
    const char* form;
    TextView message;
};

class EvaluationStop : public testing::TestWithParam<StopCase> {};

TEST_P(EvaluationStop, StopsWithItsMessage) {
    const StopCase& c = GetParam();
    const Evaluation e = evaluateForm(c.form, OptionTable());
    // Should a value come out where a stop is expected, the failure shows that value.
    ASSERT_TRUE(e.refusal) << U8(e.resultLine);
    EXPECT_EQ(*e.refusal, c.message);
}

// The root check also applies to calculated values: 1-5 gives -4, whose root is refused. The
// not-finite rows reach that state in different ways: a zeroth root needs 1/0 as exponent, 10 to
// the power 5000 exceeds even an 80-bit long double, and -8 to the power 0.5 is not a real number.
INSTANTIATE_TEST_SUITE_P(
    Stops, EvaluationStop,
    testing::Values(
        StopCase{"root_of_negative", "+(x)=+(-(4)\\+(2))", messages::rootOfNegative},
        StopCase{"root_of_negative_result", "+(x)=+(+(+(1)-+(5))\\+(2))", messages::rootOfNegative},
        StopCase{"zeroth_root", "+(x)=+(+(4)\\+(0))", messages::resultNotFinite},
        StopCase{"overflow", "+(x)=+(+(10)/+(5000))", messages::resultNotFinite},
        StopCase{"negative_to_fraction", "+(x)=+(-(8)/+(0.5))", messages::resultNotFinite},
        StopCase{"zero_to_negative", "+(x)=+(+(0)/-(1))", messages::resultNotFinite},
        StopCase{"term_that_is_no_number", "+(x)=+(+(1)++(2x))", messages::noStepForForm},
        StopCase{"no_equals_sign", "+(x)", messages::noStepForForm}),
    test::caseName);

TEST(Evaluation, RefusesFractionDigitSettingsThatAreNoWholeNumbers) {
    for (const char* text : {"abc", "-1", "", "2.5"}) {
        // A fresh table for each of the two settings, so that a refusal can be traced to the one
        // that was changed.
        OptionTable finalDigits;
        finalDigits.edit2 = T(text);
        const Evaluation e = evaluateForm("+(x)=+(+(5)-+(2))", finalDigits);
        ASSERT_TRUE(e.refusal) << text;
        EXPECT_NE(e.refusal.message().find(u"Mengde tidelingar"), Text::npos);

        // The intermediate setting is read where a result stays inside its group.
        OptionTable intermediate;
        intermediate.edit6 = T(text);
        // 5-2 fills its whole group, so its value is final and the bad intermediate setting is not
        // read. In 5-2-1 the 3 stays beside a further term, which makes the evaluation read the
        // setting and refuse.
        EXPECT_FALSE(evaluateForm("+(x)=+(+(5)-+(2))", intermediate).refusal);
        EXPECT_TRUE(evaluateForm("+(x)=+(+(5)-+(2)-+(1))", intermediate).refusal) << text;
    }
}

struct RoundingCase {
    const char* name;
    const char* form;
    const char* finalDigits;
    bool round;
    const char* resultLine;
};

class FinalRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(FinalRounding, CutsOrRoundsTheFinalResult) {
    const RoundingCase& c = GetParam();
    OptionTable options = quietOptions();
    options.edit2 = T(c.finalDigits);
    // checkBox12 chooses between rounding and cutting the final result.
    options.checkBox12 = c.round ? u"1" : u"0";
    const Evaluation e = evaluateForm(c.form, options);
    ASSERT_FALSE(e.refusal) << U8(*e.refusal);
    EXPECT_EQ(U8(e.resultLine), c.resultLine);
}

// 1.2345+1 is 2.2345: cut to three digits it gives 2.234, rounded 2.235, since the next digit is
// 5. 7:4 has just two fraction digits, so there is nothing to round and a zero fills the third
// place.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FinalRounding,
    testing::Values(
        RoundingCase{"cut_by_default", "+(x)=+(+(1.2345)++(1))", "3", false, "+(x)=+(2.234)"},
        RoundingCase{"rounded_half_up", "+(x)=+(+(1.2345)++(1))", "3", true, "+(x)=+(2.235)"},
        RoundingCase{"quotient_rounded", "+(x)=+(+(2):+(3))", "2", true, "+(x)=+(0.67)"},
        RoundingCase{"quotient_cut", "+(x)=+(+(2):+(3))", "2", false, "+(x)=+(0.66)"},
        RoundingCase{"too_few_digits_to_round", "+(x)=+(+(7):+(4))", "3", true, "+(x)=+(1.750)"},
        RoundingCase{"rounded_to_whole", "+(x)=+(+(2)++(0.5))", "0", true, "+(x)=+(3)"}),
    test::caseName);

// What an evaluation ends in: its result line, or the message of its refusal.
std::string outcomeOf(const Evaluation& e) {
    // One string for either ending lets a table mix solved and refused equations in a single
    // column. The refusal is looked at first.
    return e.refusal ? U8(*e.refusal) : U8(e.resultLine);
}

// Isolation and evaluation together, where signs, products on the other side, roots and
// groups of more than two items decide the value, or where no value is sound and the solve
// stops instead of giving a wrong one.
struct SoundCase {
    const char* name;
    const char* canonical;
    // Owns its text, unlike the other columns, because rows that take a message convert it with U8
    // when the table is built, and a bare pointer would outlive that temporary string.
    std::string outcome; ///< the result line, or the refusal message
};

class Sound : public testing::TestWithParam<SoundCase> {};

TEST_P(Sound, GivesTheRightValueOrStops) {
    const SoundCase& c = GetParam();
    EXPECT_EQ(outcomeOf(solveCanonical(c.canonical, quietOptions())), c.outcome);
}

// Chains undo from the outside in: for x/2/3=64 the third root of 64 is 4 and the square root of 4
// is 2. The sign check on a root sees the cut value: 1-1.0001 is -0.0001, cut to 0.000, so x is 0,
// whereas 1-4 stays negative and is refused.
INSTANTIATE_TEST_SUITE_P(
    Fixes, Sound,
    testing::Values(
        SoundCase{"carry_beside_negative_number", "+(+(x)++(2))=-(5)", "+(x)=-(7.000)"},
        SoundCase{"carry_beside_negative_product", "+(+(x)++(2))=-(+(3)·+(4))", "+(x)=-(14.000)"},
        SoundCase{"negative_product", "+(+(5)-+(+(2)·+(x)))=+(1)", "+(x)=+(2.000)"},
        SoundCase{"negative_quotient", "-(+(x):+(2))=+(3)", "+(x)=-(6.000)"},
        SoundCase{"factor_joins_negative_product", "+(+(x):+(2))=-(+(3)·+(4))", "+(x)=-(24.000)"},
        SoundCase{"dividend_after_equal_number", "+(2)=+(+(x):+(2))", "+(x)=+(4.000)"},
        SoundCase{"root_after_equal_number", "+(3)=+(+(x)\\+(3))", "+(x)=+(27.000)"},
        SoundCase{"deep_division_by_zero", "+(+(x)++(1))=+(+(2)·+(+(3)++(+(1):+(0))))",
                  "+(x)=Ingen utfall."},
        SoundCase{"three_item_quotient", "+(+(x):+(2):+(3))=+(1)", "+(x)=+(6.000)"},
        SoundCase{"three_item_quotient_unknown_inside", "+(+(2):+(x):+(4))=+(1)", "+(x)=+(0.500)"},
        SoundCase{"three_item_power", "+(+(x)/+(2)/+(3))=+(64)", "+(x)=+(2.000)"},
        // A root whose value is cut to zero is zero, not negative.
        SoundCase{"root_of_value_cut_to_zero", "+(+(x)\\+(2))=+(+(1)-+(1.0001))", "+(x)=+(0.000)"},
        SoundCase{"negative_power", "-(+(x)/+(2))=+(9)", U8(messages::rootOfNegative)},
        SoundCase{"root_equal_to_negative", "+(+(x)\\+(2))=-(3)",
                  U8(messages::noSolutionNegativeRoot)},
        SoundCase{"negative_root", "-(+(x)\\+(2))=+(3)", U8(messages::noSolutionNegativeRoot)},
        SoundCase{"root_equal_to_negative_result", "+(+(x)\\+(2))=+(+(1)-+(4))",
                  U8(messages::noSolutionNegativeRoot)},
        SoundCase{"isolation_refused", "+(+(2)/+(x))=+(8)", U8(messages::unknownAsExponent)}),
    test::caseName);

// Typed equations through the check, the canonical form, the isolation and the evaluation.
struct TypedCase {
    const char* equation;
    const char* resultLine; // or the refusal message
};

// The equations match rows of the table above but are written as a user types them, so the check
// and the canonical form must also keep their meaning. Refusal texts are spelled out here, which
// pins their wording as well.
TEST(SoundSolve, TypedEquationsGiveTheirTrueSolution) {
    const TypedCase cases[] = {
        {"x+2=-5", "+(x)=-(7.000)"},
        {"x+2=-(3·4)", "+(x)=-(14.000)"},
        {"5-(2·x)=1", "+(x)=+(2.000)"},
        {"-(x:2)=3", "+(x)=-(6.000)"},
        {"x:2=-(3·4)", "+(x)=-(24.000)"},
        {"-(x/2)=9", "I denne utgåva av tvimeforskrifta er det ikkje mogleg å nedhøgja mottal."},
        {"2=x:2", "+(x)=+(4.000)"},
        {"3=x\\3", "+(x)=+(27.000)"},
        {"x\\2=-3", "Tvimet har ikkje noko utfall: ei nedhøgjing kan aldri gje eit mottal."},
        {"x+1=2·(3+(1:0))", "+(x)=Ingen utfall."},
        {"x:2:3=1", "+(x)=+(6.000)"},
        {"2:x:4=1", "+(x)=+(0.500)"},
        {"x/2/3=64", "+(x)=+(2.000)"},
    };
    // A non-fatal comparison, so one wrong equation does not hide those after it; the equation is
    // printed because the rows have no names.
    for (const TypedCase& c : cases)
        EXPECT_EQ(outcomeOf(solveTyped(c.equation)), c.resultLine) << c.equation;
}

// Undoing a division by zero or a root of index zero gives a value that cannot satisfy the
// equation: such an equation has no solution, wherever the zero stands and however it comes
// about. A zero elsewhere, or a divisor that is no zero, keeps its value.
TEST(SoundSolve, AZeroDivisorOrRootIndexOfTheUnknownLeavesNoSolution) {
    const TypedCase cases[] = {
        {"x:0=1", "+(x)=Ingen utfall."},
        {"x:0=0", "+(x)=Ingen utfall."},
        {"1=x:0", "+(x)=Ingen utfall."},
        {"(x:0)+1=2", "+(x)=Ingen utfall."},
        {"x:(2-2)=5", "+(x)=Ingen utfall."},
        {"(x-1):0=4", "+(x)=Ingen utfall."},
        {"-(x:0)=1", "+(x)=Ingen utfall."},
        {"x:2:0=3", "+(x)=Ingen utfall."},
        {"2·3=x:0", "+(x)=Ingen utfall."},
        {"5:(x:0)=1", "+(x)=Ingen utfall."},
        {"x:(0.5-0.5)=-2", "+(x)=Ingen utfall."},
        {"x\\0=1", "+(x)=Ingen utfall."},
        {"x\\(1-1)=1", "+(x)=Ingen utfall."},
        {"(x+3)\\0=2", "+(x)=Ingen utfall."},
        // The negative other side is met first and keeps its message.
        {"x\\0=-1", "Tvimet har ikkje noko utfall: ei nedhøgjing kan aldri gje eit mottal."},
        {"x:0.5=1", "+(x)=+(0.500)"},
        {"x:(3-1)=0", "+(x)=+(0.000)"},
        {"x:2=0·5", "+(x)=+(0.000)"},
        {"x=5·0", "+(x)=+(0.000)"},
        {"x=2/0", "+(x)=+(1.000)"},
        {"x\\2=0", "+(x)=+(0.000)"},
    };
    for (const TypedCase& c : cases)
        EXPECT_EQ(outcomeOf(solveTyped(c.equation)), c.resultLine) << c.equation;
}

// A zero is written back and shown as the result without a minus sign, however it came
// about: a sum, a product or quotient with a negative operand, a minus sign before a group
// that gives zero, or a zero with a minus sign from the start.
INSTANTIATE_TEST_SUITE_P(
    ZeroResults, QuietEvaluation,
    testing::Values(ListCase{"sum_of_opposites", solveTyped, "x=-0.5+0.5",
                             "+(x)=#+(-(0.5)++(0.5))=#++(0.000)=#+(0.000)#", 2, "+(x)=+(0.000)"},
                    ListCase{"whole_opposites", solveTyped, "x=-1+1",
                             "+(x)=#+(-(1)++(1))=#++(0.000)=#+(0.000)#", 2, "+(x)=+(0.000)"},
                    ListCase{"zero_by_negative", solveTyped, "x=0:-5",
                             "+(x)=#+(+(0):-(5))=#++(0.000)=#+(0.000)#", 2, "+(x)=+(0.000)"},
                    ListCase{"zero_times_negative", solveTyped, "x=0·-5",
                             "+(x)=#+(+(0)·-(5))=#++(0.000)=#+(0.000)#", 2, "+(x)=+(0.000)"},
                    ListCase{"minus_before_a_zero_group", solveTyped, "x=-(1-1)",
                             "+(x)=#-(+(1)-+(1))=#-+(0.000)=#+(0.000)#", 2, "+(x)=+(0.000)"},
                    ListCase{"negated_unknown_equal_to_zero", solveTyped, "-x=0",
                             "+(x)=#-(0)=#+(0)#", 1, "+(x)=+(0)"},
                    ListCase{"typed_negative_zero", solveTyped, "x=-0.00",
                             "+(x)=#-(0.00)=#+(0.00)#", 1, "+(x)=+(0.00)"},
                    ListCase{"zero_inside_a_longer_sum", solveTyped, "x=-0.5+0.5+2",
                             "+(x)=#+(-(0.5)++(0.5)++(2))=#+(+(0.0)++(2))=#++(2.000)=#+(2.000)#", 3,
                             "+(x)=+(2.000)"},
                    ListCase{"negative_value_keeps_its_sign", solveTyped, "x=-0.5+0.4",
                             "+(x)=#+(-(0.5)++(0.4))=#+-(0.100)=#-(0.100)#", 2, "+(x)=-(0.100)"}),
    test::caseName);

// An exact evaluation of a canonical other side with the start-up settings,
// written apart from the engine: values in thousandths, every calculated
// result cut toward zero to three fraction digits, a quotient found to three
// orders from its greatest one, raising and roots to fifteen significant digits.
class ExactOtherSide {
  public:
    using Wide = long long;

    // Keeps a view, not a copy, so the text must outlive this object. Reading moves a position
    // forward from the start, so one object gives one result.
    explicit ExactOtherSide(TextView text) : text_(text) {}

    std::string resultLine() {
        const Wide value = signedGroup();
        // The sign is taken off before splitting: for -500 thousandths the whole part is 0 and
        // would lose the minus sign, and the remainder would be negative.
        const Wide magnitude = value < 0 ? -value : value;
        const long long whole = static_cast<long long>(magnitude / 1000);
        const int fraction = static_cast<int>(magnitude % 1000);
        char buffer[64];
        // %03d keeps the leading zeros of the fraction, so 2005 thousandths print as 2.005. Zero
        // takes the plus sign, as the engine's results do.
        std::snprintf(buffer, sizeof buffer, "+(x)=%c(%lld.%03d)", value < 0 ? '-' : '+', whole,
                      fraction);
        return buffer;
    }

  private:
    // Reads a sign, "(", the contents and ")", and leaves the position just behind. Groups nest
    // through items(), which calls back here for its operands.
    Wide signedGroup() {
        const char16_t sign = text_[at_];
        at_ += 2; // the sign and "("
        // A sign right after "(" means that the contents are signed groups; otherwise they are a
        // bare number. Both readers stop at the closing parenthesis without passing it, which the
        // next line does for them.
        Wide value = text_[at_] == u'+' || text_[at_] == u'-' ? items() : number();
        ++at_; // ")"
        return sign == u'-' ? -value : value;
    }

    // Gives thousandths: 7.25 is gathered as 725 with two fraction digits, then multiplied by 10
    // once to give 7250. Numbers must have at most three fraction digits, since the scaling only
    // goes upward.
    Wide number() {
        Wide whole = 0;
        // -1 means that no point has been met yet, so digits of the whole part are not counted as
        // fraction digits.
        int fractionDigits = -1;
        for (; text_[at_] != u')'; ++at_) {
            if (text_[at_] == u'.') {
                fractionDigits = 0;
                continue;
            }
            whole = whole * 10 + (text_[at_] - u'0');
            if (fractionDigits >= 0)
                ++fractionDigits;
        }
        for (int d = fractionDigits < 0 ? 0 : fractionDigits; d < 3; ++d)
            whole *= 10;
        return whole;
    }

    // Works strictly from left to right with no precedence, since the canonical form gives an
    // inner product or quotient its own parentheses. 1.5·1.5·1.5 goes from 1500 to 2250 to 3375
    // thousandths.
    Wide items() {
        Wide value = signedGroup();
        while (text_[at_] != u')') {
            // The operation is read and passed in a statement of its own, so the position stands
            // on the operand's sign when signedGroup() is called.
            const char16_t op = text_[at_++];
            value = apply(value, op, signedGroup());
        }
        return value;
    }

    static Wide power10(int n) {
        Wide p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    }

    // Both operands are in thousandths, so that scale cancels in the quotient. The divisor must
    // not be zero, or the search for the greatest order would find no end.
    static Wide divide(Wide a, Wide b) {
        const bool negative = (a < 0) != (b < 0);
        if (a < 0)
            a = -a;
        if (b < 0)
            b = -b;
        // The greatest order k with 10^k · b <= a, then the quotient cut below order k - 2.
        int k = -2;
        // Testing order k+1 with both sides multiplied by 1000 keeps the powers of ten whole while
        // k is negative. For 7:3, 3000·1000 still fits into 7000·1000 but 3000·10000 does not, so
        // k stops at 0.
        while (b * power10(k + 3 + 1) <= a * 1000)
            ++k;
        const int lowest = k - 2;
        // Scales the divisor up for high orders and the dividend for low ones, so whole-number
        // division does the cutting. 7:3 has lowest order -2 and gives 700000/3000 = 233; 7777:2
        // has lowest order 1 and gives 388.
        const Wide digits = lowest >= 0 ? a / (b * power10(lowest)) : a * power10(-lowest) / b;
        // Turns the digits back into thousandths: 233 hundredths become 2330, or 2.330, and 388
        // tens become 3880000, or 3880.000.
        const Wide thousandths = lowest >= -3 ? digits * power10(lowest + 3) : digits;
        return negative ? -thousandths : thousandths;
    }

    static Wide floatResult(Wide a, char16_t op, Wide b) {
        const long double base = static_cast<long double>(a) / 1000;
        const long double exponent = static_cast<long double>(b) / 1000;
        // A root is raising to one over its degree, so one function serves both operations.
        const long double raw =
            op == u'/' ? std::pow(base, exponent) : std::pow(base, 1 / exponent);
        char buffer[64];
        // One digit before the point and 14 after it make fifteen significant digits. Without this
        // rounding, a cube root of 64 that came out slightly below 4 would be cut to 3.999 by the
        // cast at the end.
        std::snprintf(buffer, sizeof buffer, "%.14Le", raw);
        const long double rounded = std::strtold(buffer, nullptr);
        return static_cast<Wide>(rounded * 1000);
    }

    static Wide apply(Wide a, char16_t op, Wide b) {
        switch (op) {
        case u'+':
            return a + b;
        case u'-':
            return a - b;
        case u'·':
            // The product of two thousandths is in millionths, so it is divided by 1000, which
            // also cuts toward zero: 0.001·0.5 gives 500/1000, which is 0.
            return a * b / 1000;
        case u':':
            return divide(a, b);
        default:
            return floatResult(a, op, b);
        }
    }

    TextView text_;
    // The reading position, shared by the three mutually dependent readers; each leaves it where
    // its caller expects to go on.
    std::size_t at_ = 0;
};

struct ShapeCase {
    const char* name;
    const char* canonical;
    const char* resultLine;
};

class ResultOfEveryShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ResultOfEveryShape, MatchesAnExactEvaluation) {
    const ShapeCase& c = GetParam();
    const Isolation r = isolateUnknown(T(c.canonical));
    ASSERT_FALSE(r.refusal) << U8(*r.refusal);
    const Evaluation e = evaluateOtherSide(r, OptionTable());
    ASSERT_FALSE(e.refusal) << U8(*e.refusal);
    // The result is checked twice, against the written value and against the separate calculation,
    // so a mistake in a table row or in the calculator shows up as a disagreement between them.
    EXPECT_EQ(U8(e.resultLine), c.resultLine);
    // Kept in a named variable because the calculator only views the text. The calculation starts
    // from the isolated form, so a wrong isolation is caught by the written value and not by this
    // second check.
    const Text other = r.finalForm.substr(r.finalForm.find(u'=') + 1);
    EXPECT_EQ(U8(e.resultLine), ExactOtherSide(other).resultLine()) << U8(r.finalForm);
}

// Cut values are carried on, not repaired: 7:3 gives 2.330, so (7:3)·3 is 6.990 and not 7.
// Likewise 1-(1:3) is 1-0.333 = 0.667.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ResultOfEveryShape,
    testing::Values(
        ShapeCase{"sum", "+(+(x)++(2))=+(5)", "+(x)=+(3.000)"},
        ShapeCase{"product", "+(+(2)·+(x))=+(6)", "+(x)=+(3.000)"},
        ShapeCase{"dividend", "+(+(x):+(2))=+(3)", "+(x)=+(6.000)"},
        ShapeCase{"divisor", "+(+(6):+(x))=+(2)", "+(x)=+(3.000)"},
        ShapeCase{"power", "+(+(x)/+(2))=+(9)", "+(x)=+(3.000)"},
        ShapeCase{"root", "+(+(x)\\+(3))=+(2)", "+(x)=+(8.000)"},
        ShapeCase{"difference", "+(+(2)-+(x))=+(5)", "+(x)=-(3.000)"},
        ShapeCase{"sum_in_product", "+(+(+(x)++(1))·+(2))=+(8)", "+(x)=+(3.000)"},
        ShapeCase{"unknown_on_the_right", "+(5)=+(+(x)++(2))", "+(x)=+(3.000)"},
        ShapeCase{"fractions", "+(+(x)-+(7.25))=+(1.5)", "+(x)=+(8.750)"},
        ShapeCase{"three_factors", "+(+(3)·+(x)·+(4))=+(30)", "+(x)=+(2.500)"},
        ShapeCase{"negative_factor", "+(+(x)·-(4))=+(10)", "+(x)=-(2.500)"},
        ShapeCase{"negative_sum", "-(+(x)++(3))=+(10)", "+(x)=-(13.000)"},
        ShapeCase{"product_subtracted", "+(+(7)-+(+(x)·+(2)))=+(1)", "+(x)=+(3.000)"},
        ShapeCase{"difference_divided", "+(+(+(x)-+(1)):+(4))=+(2.5)", "+(x)=+(11.000)"},
        ShapeCase{"sum_as_divisor", "+(+(100):+(+(x)++(5)))=+(4)", "+(x)=+(20.000)"},
        ShapeCase{"two_products", "+(+(+(x)·+(3))++(+(2)·+(5)))=+(25)", "+(x)=+(5.000)"},
        ShapeCase{"product_as_divisor", "+(+(10):+(+(x)·+(2)))=+(2)", "+(x)=+(2.500)"},
        ShapeCase{"nested_other_side", "+(x)=+(+(2)·+(+(3)++(4)))", "+(x)=+(14.000)"},
        ShapeCase{"quotient_to_three_orders", "+(x)=+(+(7):+(3))", "+(x)=+(2.330)"},
        ShapeCase{"quotient_then_product", "+(x)=+(+(+(7):+(3))·+(3))", "+(x)=+(6.990)"},
        ShapeCase{"large_quotient", "+(x)=+(+(7777):+(2))", "+(x)=+(3880.000)"},
        ShapeCase{"raising", "+(x)=+(+(2)/+(10))", "+(x)=+(1024.000)"},
        ShapeCase{"irrational_power", "+(x)=+(+(2)/+(0.5))", "+(x)=+(1.414)"},
        ShapeCase{"cube_root", "+(x)=+(+(64)\\+(3))", "+(x)=+(4.000)"},
        ShapeCase{"three_factor_product", "+(x)=+(+(1.5)·+(1.5)·+(1.5))", "+(x)=+(3.375)"},
        ShapeCase{"product_cut_to_zero", "+(x)=+(+(0.001)·+(0.5))", "+(x)=+(0.000)"},
        ShapeCase{"minus_negative", "+(x)=-(+(2.5)--(1.25))", "+(x)=-(3.750)"},
        ShapeCase{"quotient_subtracted", "+(+(x)++(+(1):+(3)))=+(1)", "+(x)=+(0.667)"},
        ShapeCase{"fractional_divisor", "+(+(2.5)·+(x))=-(10)", "+(x)=-(4.000)"},
        ShapeCase{"negative_terms", "+(-(3)++(x))=+(-(2)·+(4))", "+(x)=-(5.000)"},
        ShapeCase{"root_of_sum", "+(+(x)\\+(2))=+(+(1)++(2))", "+(x)=+(9.000)"},
        ShapeCase{"power_in_difference", "+(+(+(x)/+(2))-+(7))=+(9)", "+(x)=+(4.000)"}),
    test::caseName);

// Long other sides whose states only a full report shows. Evaluated for a result only, the
// states are counted instead of written; the count, the result line and above all the point
// where the list grows beyond its bound must be those of the evaluation that writes them.
struct CountedStatesCase {
    const char* name;
    const char16_t* first; // the first term of the other side
    const char16_t* more;  // the operation and term repeated after it
    bool working;          // expanded and tally working shown
};

class CountedStates : public ::testing::TestWithParam<CountedStatesCase> {
  protected:
    // Three terms of the row "ones" give "x=1+1+1". A repeated piece may itself hold several
    // terms, as "-(-3)+(-2)" does, so the number counts repetitions and not operands.
    Text equation(std::size_t terms) const {
        Text text = u"x=";
        text.append(GetParam().first);
        for (std::size_t k = 1; k < terms; ++k)
            text.append(GetParam().more);
        return text;
    }

    OptionTable options() const {
        OptionTable o;
        o.checkBox3 = GetParam().working ? u"1" : u"0";
        o.checkBox7 = GetParam().working ? u"1" : u"0";
        return o;
    }

    Evaluation evaluate(std::size_t terms, EvaluationOutput output) const {
        const CheckOutcome checked = checkEquation(equation(terms));
        EXPECT_FALSE(checked.refusal) << terms << " terms";
        return evaluateOtherSide(isolateUnknown(canonicalForm(checked.checkedText)), options(),
                                 output);
    }

    // Both evaluations of `terms` terms agree; gives whether they were refused.
    bool expectTheSame(std::size_t terms) const {
        const Evaluation whole = evaluate(terms, EvaluationOutput::WholeList);
        const Evaluation counted = evaluate(terms, EvaluationOutput::ResultOnly);
        // An evaluation that was not refused stands as empty text here, so one comparison covers
        // both whether each was refused and with which message.
        EXPECT_EQ(U8(counted.refusal ? counted.refusal.message() : Text()),
                  U8(whole.refusal ? whole.refusal.message() : Text()))
            << terms << " terms";
        if (!whole.refusal) {
            EXPECT_EQ(counted.calculationCount, whole.calculationCount) << terms << " terms";
            EXPECT_EQ(U8(counted.resultLine), U8(whole.resultLine)) << terms << " terms";
        }
        return whole.refusal.has_value();
    }

    // The fewest terms the result-only evaluation refuses, between a count it takes and one it
    // refuses.
    std::size_t firstRefused(std::size_t taken, std::size_t refused) const {
        while (refused - taken > 1) {
            const std::size_t middle = taken + (refused - taken) / 2;
            // Counting the states instead of writing them keeps the search cheap: from 300 to
            // 40000 it takes at most 16 evaluations.
            if (evaluate(middle, EvaluationOutput::ResultOnly).refusal)
                refused = middle;
            else
                taken = middle;
        }
        return refused;
    }
};

TEST_P(CountedStates, AgreeWithTheWrittenStatesUpToTheBound) {
    EXPECT_FALSE(expectTheSame(2));
    // Also establishes the lower end of the search below: 300 repetitions must be accepted.
    EXPECT_FALSE(expectTheSame(300));
    const std::size_t bound = firstRefused(300, 40000);
    // Just below the bound both get through, at it both stop, with the same message.
    EXPECT_FALSE(expectTheSame(bound - 1));
    // Confirms the upper end too: if nothing up to 40000 were refused, the search would give 40000
    // itself and this line would fail.
    EXPECT_TRUE(expectTheSame(bound));
}

// The rows vary how the length of a state changes as terms are used up. 2500 less 1 again and
// again crosses zero and gains a minus sign; 0.5+0.0625 is 0.5625, cut to 0.562 before the next
// term; "(2·3)" must be worked out and written back inside the sum. Shown working brings the bound
// into play through its own text as well.
INSTANTIATE_TEST_SUITE_P(
    LongSides, CountedStates,
    ::testing::Values(CountedStatesCase{"ones", u"1", u"+1", false},
                      CountedStatesCase{"ones_with_working", u"1", u"+1", true},
                      CountedStatesCase{"differences_to_below_zero", u"2500", u"-1", false},
                      CountedStatesCase{"fractions_cut_in_between", u"0.5", u"+0.0625", false},
                      CountedStatesCase{"negative_terms_merging_signs", u"7", u"-(-3)+(-2)", false},
                      CountedStatesCase{"products_in_a_sum", u"1", u"+(2·3)", false}),
    test::caseName);

} // namespace
} // namespace tvime

namespace tvime {
namespace {

// Each pass evaluates the first group with items on the layer above the deepest one, found
// by walking the whole side from its start; the layers as the evaluation counts them, a
// parenthesis right after its partner staying on that one's layer.
struct GroupExtent {
    std::size_t open = 0;
    std::size_t close = 0;
};

std::optional<GroupExtent> groupOfNextPass(TextView side) {
    std::vector<std::int64_t> layers(side.size(), 0);
    std::int64_t layer = 0;
    std::int64_t deepest = 0;
    char16_t previous = noChar;
    for (std::size_t i = 0; i < side.size(); ++i) {
        const char16_t c = side[i];
        if (c != u'(' && c != u')')
            continue;
        if (c == u'(' && previous != u')')
            ++layer;
        else if (c == u')' && previous != u'(')
            --layer;
        previous = c;
        layers[i] = layer;
        deepest = std::max(deepest, layer);
    }
    for (std::size_t i = 0; i < side.size(); ++i) {
        if (side[i] != u'(' || layers[i] != deepest - 1)
            continue;
        // A group with items holds another group.
        std::size_t depth = 0;
        bool inner = false;
        for (std::size_t j = i; j < side.size(); ++j) {
            if (side[j] == u'(')
                inner |= ++depth > 1;
            else if (side[j] == u')' && --depth == 0) {
                if (inner)
                    return GroupExtent{i, j};
                break;
            }
        }
    }
    return std::nullopt;
}

// True when `after` is `before` with two neighbouring signs merged into one.
bool isOneSignMerged(TextView before, TextView after) {
    if (after.size() + 1 != before.size())
        return false;
    std::size_t i = 0;
    while (i < after.size() && before[i] == after[i])
        ++i;
    // The merged sign may equal the first of the two, so the pair starts at i or just before.
    for (std::size_t j = i == 0 ? 0 : i - 1; j <= i; ++j) {
        if (j + 1 >= before.size() || !isSign(before[j]) || !isSign(before[j + 1]))
            continue;
        if (before.substr(0, j) == after.substr(0, j) &&
            after[j] == mergedSign(before[j], before[j + 1]) &&
            before.substr(j + 2) == after.substr(j + 1))
            return true;
    }
    return false;
}

// A side of sums and products of small numbers, groups nested at random depths.
std::string randomGroups(std::mt19937& random, int depth) {
    std::uniform_int_distribution<int> count(2, depth > 1 ? 3 : 6);
    std::uniform_int_distribution<int> digit(1, 9);
    std::uniform_int_distribution<int> kind(0, 3);
    const char* operation = kind(random) == 0 ? "·" : "+";
    std::string out;
    const int items = count(random);
    for (int i = 0; i < items; ++i) {
        if (i > 0)
            out += operation;
        if (depth > 0 && kind(random) != 0)
            out += "(" + randomGroups(random, depth - 1) + ")";
        else
            out += std::to_string(digit(random));
    }
    return out;
}

// Every state a pass writes differs from the one before it only inside the group a walk
// from the start of the side picks, or by the merge of two signs: groups on one layer are
// evaluated from left to right, and a layer is finished before the one above it, however
// many separate groups the side holds.
TEST(EvaluationOrder, EachPassTakesTheFirstGroupOnTheLayerAboveTheDeepest) {
    std::mt19937 random(27);
    for (int round = 0; round < 400; ++round) {
        const std::string equation = "x=" + randomGroups(random, 1 + round % 5);
        const Evaluation e = solveTyped(equation.c_str());
        ASSERT_FALSE(e.refusal) << equation;
        // Counted instead of written, on a long side the part after the group being evaluated
        // kept apart: the same result and count.
        const Evaluation counted =
            evaluateOtherSide(isolateUnknown(canonicalForm(checkEquation(T(equation)).checkedText)),
                              quietOptions(), EvaluationOutput::ResultOnly);
        ASSERT_FALSE(counted.refusal) << equation;
        EXPECT_EQ(U8(counted.resultLine), U8(e.resultLine)) << equation;
        EXPECT_EQ(counted.calculationCount, e.calculationCount) << equation;
        std::vector<Text> states;
        TextView list = e.calculationList;
        list.remove_prefix(list.find(u'#') + 1);
        while (!list.empty()) {
            const std::size_t end = list.find(u'#');
            TextView line = list.substr(0, end);
            if (line.ends_with(u'='))
                line.remove_suffix(1);
            states.emplace_back(line);
            list.remove_prefix(end + 1);
        }
        // The last state is one signed number, the result.
        ASSERT_FALSE(states.empty()) << equation;
        EXPECT_FALSE(groupOfNextPass(states.back())) << equation << ": " << U8(states.back());
        EXPECT_EQ(U8(e.resultLine), "+(x)=" + U8(states.back())) << equation;
        for (std::size_t k = 0; k + 1 < states.size(); ++k) {
            const TextView before = states[k];
            const TextView after = states[k + 1];
            if (isOneSignMerged(before, after))
                continue;
            const auto group = groupOfNextPass(before);
            ASSERT_TRUE(group) << equation << ": " << U8(before);
            // The sign before the group may merge with the value's.
            const std::size_t from = group->open - 1;
            const TextView tail = before.substr(group->close + 1);
            EXPECT_TRUE(after.substr(0, from) == before.substr(0, from) && after.ends_with(tail))
                << equation << ": " << U8(before) << " -> " << U8(after);
        }
    }
}

} // namespace
} // namespace tvime
