// One calculation of the evaluation on its own: its value, the fraction digits it is cut to,
// its refusals and what it writes into the calculation list.

#include "solver/calculation.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "notation/messages.h"
#include "solver/limits.h"
#include "support/case_name.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::PrintTo;
using test::T;
using test::U8;

// Switches off the three working boxes, which a default table leaves on, so the value cases can
// also demand an empty list. The digit fields keep their defaults until a test sets them.
OptionTable withoutWorking() {
    OptionTable options;
    options.checkBox3 = u"0";
    options.checkBox7 = u"0";
    options.checkBox10 = u"0";
    return options;
}

// The list and the count sit beside the value because calculate writes them through the output
// argument instead of returning them.
struct Calculated {
    CalculatedValue value;
    Text list;
    std::int64_t count = 0;
};

// Each call starts from an empty list, a count of 0 and no characters counted elsewhere, so
// whatever is found afterwards comes from this one calculation.
Calculated run(const Calculation& c, const SolveOptions& options) {
    Calculated out;
    out.value = calculate(c, options, {out.list, out.count, 0});
    return out;
}

// The first flag marks an undone root, the second an undone division.
constexpr UndoneOperation plain{};
constexpr UndoneOperation undoneRoot{true, false};
constexpr UndoneOperation undoneDivision{false, true};

struct ValueCase {
    const char* name;
    const char* first;
    // The first operand is the number worked on: "-4" with the backslash and "+2" is the square
    // root of -4, while "-2" with "/" and "+2" is -2 squared, +4.
    char16_t operation;
    const char* second;
    // Chooses the digit field that applies: with 3 final and 1 intermediate digits, 1.29+1 gives
    // "+2.290" when true and "+2.2" when false. The latter is cut, since rounding would give 2.3.
    bool final;
    // Can change the outcome for the same kind of operands: -2 squared is +4 on its own, but is
    // refused when it undoes a root.
    UndoneOperation undoes;
    const char* finalDigits;        // Edit2
    const char* intermediateDigits; // Edit6
    std::string value;              // or the refusal's message
    // False for "Ingen utfall." too: a division by zero hands that text back as its value and is
    // no refusal.
    bool refused;
};

class CalculationValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CalculationValue, GivesTheCutValueOrTheRefusal) {
    const ValueCase& v = GetParam();
    OptionTable options = withoutWorking();
    options.edit2 = T(v.finalDigits);
    options.edit6 = T(v.intermediateDigits);
    const Calculation c = makeCalculation(T(v.first), v.operation, T(v.second), v.final, v.undoes);
    const Calculated out = run(c, options);
    // Stops here on a mismatch, since the comparison below picks the message or the value text by
    // the expected outcome.
    ASSERT_EQ(static_cast<bool>(out.value.refusal), v.refused)
        << (out.value.refusal ? U8(out.value.refusal.message()) : U8(out.value.text));
    if (v.refused && v.value.empty()) // a composed message: it names the field it refuses
        EXPECT_EQ(U8(out.value.refusal.message()).rfind(U8(messages::fieldFinalFractionDigits), 0),
                  0u);
    else
        EXPECT_EQ(U8(v.refused ? out.value.refusal.message() : out.value.text), v.value);
    // Without working nothing is written, whatever the outcome.
    EXPECT_EQ(U8(out.list), "");
}

// One digit over each bound, the sign not counted. The cases keep only pointers into these
// strings, so they have to outlive the table.
const std::string tooManyDigits = "+" + std::string(maxNumberDigits + 1, '7');
const std::string tooLongDivisor = "+" + std::string(maxDivisionDigits + 1, '3');

INSTANTIATE_TEST_SUITE_P(
    Calculation, CalculationValue,
    ::testing::Values(
        ValueCase{"last_of_group_keeps_final_digits", "+5", u'-', "+2", true, plain, "3", "1",
                  "+3.000", false},
        ValueCase{"inside_group_keeps_intermediate_digits_cut", "+1.29", u'+', "+1", false, plain,
                  "3", "1", "+2.2", false},
        ValueCase{"last_of_group_pads_to_final_digits", "+1.29", u'+', "+1", true, plain, "3", "1",
                  "+2.290", false},
        ValueCase{"sign_rule_applies_before_the_sum", "-5", u'+', "+2", true, plain, "0", "0", "-3",
                  false},
        ValueCase{"product", "+12", u'·', "+12", true, plain, "0", "0", "+144", false},
        ValueCase{"division_by_zero_has_no_result", "+1", u':', "+0", true, plain, "3", "3",
                  "Ingen utfall.", false},
        ValueCase{"root_of_a_negative_number", "-4", u'\\', "+2", true, plain, "3", "3",
                  U8(messages::rootOfNegative), true},
        ValueCase{"raising_a_negative_base", "-2", u'/', "+2", true, plain, "0", "0", "+4", false},
        ValueCase{"raising_that_undoes_a_root_of_a_negative_base", "-2", u'/', "+2", true,
                  undoneRoot, "0", "0", U8(messages::noSolutionNegativeRoot), true},
        ValueCase{"raising_that_undoes_a_root_of_index_zero", "+1", u'/', "+0.000", true,
                  undoneRoot, "3", "3", "Ingen utfall.", false},
        ValueCase{"raising_by_zero_that_undoes_nothing", "+7", u'/', "+0", true, plain, "0", "0",
                  "+1", false},
        ValueCase{"product_that_undoes_a_division_by_zero", "+5", u'·', "-0.00", false,
                  undoneDivision, "3", "3", "Ingen utfall.", false},
        ValueCase{"product_that_undoes_a_division_by_a_number", "-5", u'·', "+2", true,
                  undoneDivision, "0", "0", "-10", false},
        ValueCase{"product_by_zero_that_undoes_nothing", "+5", u'·', "+0", true, plain, "0", "0",
                  "+0", false},
        ValueCase{"final_digits_not_a_number", "+5", u'-', "+2", true, plain, "x", "3", "", true},
        ValueCase{"number_too_long", tooManyDigits.c_str(), u'+', "+1", true, plain, "0", "0",
                  U8(messages::numberTooLong), true},
        ValueCase{"divisor_too_long", "+1", u':', tooLongDivisor.c_str(), true, plain, "0", "0",
                  U8(messages::divisionNumberTooLong), true}));

TEST(CalculationList, WithWorkingTheValueLineAndAnEmptyLineCloseTheCalculation) {
    const OptionTable options; // every working shown
    const Calculated out = run(makeCalculation(u"+5", u'-', u"+2", true), options);
    ASSERT_FALSE(out.value.refusal);
    const std::string list = U8(out.list);
    EXPECT_EQ(list.rfind("#Fråtrekkjing:#+(+(5)-+(2))=#", 0), 0u) << list;
    // The sign moves in front of the parenthesis, so "+3" would close the list as "+(3)##".
    // Building the tail from the value keeps the test independent of the default digit count; the
    // fixed plus sign relies on 5-2 being positive.
    const std::string tail = "+(" + U8(out.value.text).substr(1) + ")##";
    // Without this a shorter list would wrap the unsigned subtraction below.
    ASSERT_GE(list.size(), tail.size());
    EXPECT_EQ(list.substr(list.size() - tail.size()), tail) << list;
}

// The first three calculations end in "Ingen utfall." and the last is refused for its length; none
// may close the list with a value line and an empty line.
TEST(CalculationList, ARefusalOrADivisionByZeroWritesNoValueLine) {
    OptionTable options;
    options.checkBox10 = u"1";
    for (const Calculation& c : {makeCalculation(u"+1", u':', u"+0", true),
                                 makeCalculation(u"+1", u'·', u"+0", true, undoneDivision),
                                 makeCalculation(u"+1", u'/', u"+0", true, undoneRoot),
                                 makeCalculation(T(tooManyDigits), u'+', u"+1", true)}) {
        const Calculated out = run(c, options);
        const std::string list = U8(out.list);
        // The search starts two characters before the end, so only a closing "##" is found and one
        // further up does no harm. A list shorter than two characters is searched from 0, which
        // keeps the start from wrapping.
        EXPECT_EQ(list.find("##", list.size() < 2 ? 0 : list.size() - 2), std::string::npos)
            << list;
    }
}

// Only a rise above 0 is asked of the division, so the test does not depend on how many steps 7:2
// takes.
TEST(CalculationList, TheDivisionCountsItsStepsTheOtherOperationsDoNot) {
    const OptionTable options;
    EXPECT_EQ(run(makeCalculation(u"+7", u'-', u"+2", true), options).count, 0);
    EXPECT_GT(run(makeCalculation(u"+7", u':', u"+2", true), options).count, 0);
}

TEST(CalculationList, StatesCountedButNotWrittenCountAgainstTheBound) {
    const OptionTable options;
    Text list;
    std::int64_t count = 0;
    const Calculation c = makeCalculation(u"+5", u'-', u"+2", true);
    EXPECT_FALSE(calculate(c, options, {list, count, 0}).refusal);
    // The list holds just the short working of the first call, so it is the third number, already
    // at the bound, that brings the refusal.
    const CalculatedValue full = calculate(c, options, {list, count, maxCalculationCharacters});
    ASSERT_TRUE(full.refusal);
    EXPECT_EQ(U8(full.refusal.message()), U8(messages::workingTooLong));
}

} // namespace
} // namespace tvime
