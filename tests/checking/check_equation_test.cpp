/*
 * Checks the rules that a typed equation must meet before it is used. One table holds texts that
 * break a rule, with the message that must come back, and the other holds texts that must pass,
 * with the text that remains once blanks are gone. The rules are tested in a fixed order and the
 * first one broken decides the message, so many refused rows break several rules at once to hold
 * that order in place. Moving a rule in the checker can therefore fail rows that belong to a
 * different rule.
 */
#include "checking/check_equation.h"
#include "notation/messages.h"
#include "support/table_test.h"

namespace tvime {
namespace {

// A row may have more than one fault, and `message` belongs to the one found first. In "x*(2=1"
// both the star and the unclosed parenthesis are wrong, but characters are tested before balance,
// so the message is about characters. Likewise "2x=.5" is refused for its leading point and not
// for the unknown beside a digit. When adding a row, check which earlier rules its text also
// breaks.
struct RefusalCase {
    const char* name;
    // The text as a user would type it, blanks included. A doubled backslash in the source is one
    // character, the root operation. Only the ordinary space counts as a blank: a tab or a
    // no-break space is refused as a character outside the alphabet. One row has a character that
    // takes two UTF-16 units, which must be refused in the same way.
    const char* typed;
    // Rows name a constant from `messages` instead of repeating its words, so they fix which rule
    // refuses a text and not how the refusal is phrased.
    TextView message;
};

// Prints the name and the typed text when a row fails. GoogleTest looks for the function in the
// namespace of the struct, so the two must stay together.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name << ": " << c.typed;
}

// Order matters within a rule as well. Terms are tested from the left, so "x=5.+.5" is refused for
// the point that ends 5. and not for the one that starts .5. Mixed operations are looked for in
// the deepest group first: "x+2·(3:4/5)=1" mixes + with · outside and : with / inside, and the
// inner mix gives the message. Between sides, the one with the unknown goes first, so
// "2:3/4=x+2·3" is refused for its right side.
class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Compares the message itself and not just the fact of a refusal, since a text refused by the
// wrong rule would mislead the user about what to correct.
TEST_P(Refusals, FirstBrokenRuleGivesItsMessage) {
    const CheckOutcome outcome = checkEquation(T(GetParam().typed));
    // Stops the test when the text was accepted, because the next line dereferences the refusal.
    // The typed text is printed to show which equation slipped through.
    ASSERT_TRUE(outcome.refusal.has_value()) << "accepted: " << GetParam().typed;
    // Both sides are converted with `U8` so that they are compared, and printed on failure, in the
    // same form.
    EXPECT_EQ(U8(*outcome.refusal), U8(GetParam().message));
}

namespace m = messages;

// Each rule in the order it is tested: a typical case, then cases at its edge.
INSTANTIATE_TEST_SUITE_P(
    CheckEquation, Refusals,
    ::testing::Values(
        RefusalCase{"empty_text", "", m::oneEqualsSign},
        RefusalCase{"blanks_only", "   ", m::oneEqualsSign},
        RefusalCase{"no_equals_sign", "x+1", m::oneEqualsSign},
        RefusalCase{"doubled_equals_sign", "x==5", m::oneEqualsSign},
        RefusalCase{"two_equals_signs", "x=5=5", m::oneEqualsSign},
        RefusalCase{"no_unknown", "5=5", m::oneUnknown},
        RefusalCase{"unknown_twice", "x=x+1", m::oneUnknown},
        RefusalCase{"no_number_character", "x=-", m::atLeastOneNumber},
        RefusalCase{"only_parentheses_beside_unknown", "x=()", m::atLeastOneNumber},
        RefusalCase{"other_unknown_letter", "x+y=2", m::onlyInputCharacters},
        RefusalCase{"star_for_multiplication", "x*2=4", m::onlyInputCharacters},
        RefusalCase{"decimal_comma", "x=2,5", m::onlyInputCharacters},
        RefusalCase{"tab_is_no_blank", "x\t=5", m::onlyInputCharacters},
        RefusalCase{"no_break_space_is_no_blank", "x\u00A0=5", m::onlyInputCharacters},
        RefusalCase{"character_outside_basic_plane", "x=5\U0001F600", m::onlyInputCharacters},
        RefusalCase{"hash_marker_typed", "x=5#", m::onlyInputCharacters},
        RefusalCase{"opening_without_closing", "x=(5", m::balancedInEquation},
        RefusalCase{"closing_without_opening", "x=5)", m::balancedInEquation},
        RefusalCase{"pair_spans_equals_sign", "(x=5)", m::balancedInSide},
        RefusalCase{"pair_reversed_across_sides", ")x=5(", m::balancedInSide},
        RefusalCase{"operation_at_start_followed_by_operation", "+·3=x", m::operationStandsAlone},
        RefusalCase{"operation_doubled", "x=3··2", m::operationStandsAlone},
        RefusalCase{"sign_followed_by_operation", "x=3·-·2", m::operationStandsAlone},
        RefusalCase{"two_signs_after_operation", "x=3+-+2", m::operationStandsAlone},
        RefusalCase{"minus_minus_minus", "x=3---2", m::operationStandsAlone},
        RefusalCase{"division_then_power", "x=3:/2", m::operationStandsAlone},
        RefusalCase{"point_first", "x=.5", m::pointFirstInNumber},
        RefusalCase{"point_alone", "x=.", m::pointFirstInNumber},
        RefusalCase{"point_last", "x=5.", m::pointLastInNumber},
        RefusalCase{"point_after_unknown", "x.=5", m::pointLastInNumber},
        RefusalCase{"two_points", "x=1.2.3", m::onePointInNumber},
        RefusalCase{"first_of_both_faults_wins", "x=.5.", m::pointFirstInNumber},
        RefusalCase{"leftmost_term_first", "x=5.+.5", m::pointLastInNumber},
        RefusalCase{"empty_right_side", "x+1=", m::sideStart},
        RefusalCase{"empty_left_side", "=x+1", m::sideStart},
        RefusalCase{"side_starts_with_operation", "x=·5", m::sideStart},
        RefusalCase{"side_starts_with_closing", "x=)5(", m::sideStart},
        RefusalCase{"side_ends_with_operation", "x·=5", m::sideEnd},
        RefusalCase{"side_ends_with_sign", "x=5+", m::sideEnd},
        RefusalCase{"side_ends_with_opening", "x=5)+(", m::sideEnd},
        RefusalCase{"side_with_unknown_checked_first", "5+=·x", m::sideStart},
        RefusalCase{"two_signs_between_openings", "x+(+-(3))=1", m::oneSignBetweenOpenings},
        RefusalCase{"two_signs_after_equals", "x=+-3", m::oneSignBeforeFirstTerm},
        RefusalCase{"two_signs_after_opening", "(+-x)=3", m::oneSignBeforeFirstTerm},
        RefusalCase{"two_signs_at_start", "-+x=3", m::oneSignBeforeFirstTerm},
        RefusalCase{"two_signs_in_inner_group", "x=2·(--3+1)", m::oneSignBeforeFirstTerm},
        RefusalCase{"closing_before_opening", "(2+1))+((3+4)=x", m::openingBeforeClosing},
        RefusalCase{"closing_before_opening_on_right", "x=3+)2(+1", m::openingBeforeClosing},
        RefusalCase{"number_before_group", "5(3+1)=x", m::parenthesisRightOfNumber},
        RefusalCase{"unknown_before_group", "x(2+1)=3", m::parenthesisRightOfNumber},
        RefusalCase{"number_after_group", "x=(3+1)5", m::parenthesisLeftOfNumber},
        RefusalCase{"operation_after_opening", "x=(·3)+1", m::parenthesisLeftOfOperation},
        RefusalCase{"operation_before_closing", "x=(3·)+1", m::parenthesisRightOfOperation},
        RefusalCase{"groups_side_by_side", "x=(3+1)(2+1)", m::parenthesisLeftOfOpening},
        RefusalCase{"empty_group_inside", "x=()+3", m::parenthesisRightOfOpening},
        RefusalCase{"empty_group_at_start", "()+x=3", m::parenthesisLeftOfClosing},
        RefusalCase{"number_in_parentheses", "(2)+x=5", m::parenthesesAroundNumber},
        RefusalCase{"unknown_in_parentheses", "1=(x)", m::parenthesesAroundNumber},
        RefusalCase{"signed_group_of_one_number", "x=-(5)", m::parenthesesAroundNumber},
        RefusalCase{"unknown_after_digit", "2x=6", m::unknownInsideNumber},
        RefusalCase{"unknown_before_digit", "x2=6", m::unknownInsideNumber},
        RefusalCase{"unknown_after_digit_on_right", "3=2x", m::unknownInsideNumber},
        RefusalCase{"unknown_after_point", "1.x=6", m::unknownInsideNumber},
        RefusalCase{"leftmost_term_decides", "(2)+3x=5", m::parenthesesAroundNumber},
        RefusalCase{"signed_number_as_side", "x=(-5)", m::parenthesesAroundSingleTermSide},
        RefusalCase{"signed_number_as_side_of_product", "3·x=(-5)",
                    m::parenthesesAroundSingleTermSide},
        RefusalCase{"signed_unknown_as_side", "(+x)=3", m::parenthesesAroundSingleTermSide},
        RefusalCase{"signed_group_in_group", "x=(+(2+3))", m::doubleParentheses},
        RefusalCase{"group_in_group", "x=2·((3+4))", m::doubleParentheses},
        RefusalCase{"double_deep_inside", "x=1+(2·(-(3+4)))", m::doubleParentheses},
        RefusalCase{"product_in_sum", "2·x+3=7", m::additiveMixed},
        RefusalCase{"sum_after_product_on_right", "x=2+3·4", m::additiveMixed},
        RefusalCase{"product_and_quotient", "x·2:3=1", m::multiplicationMixed},
        RefusalCase{"quotient_and_power", "x:2/3=1", m::divisionMixed},
        RefusalCase{"quotient_and_root", "x:2\\3=1", m::divisionMixed},
        RefusalCase{"power_and_root", "x/2\\3=1", m::raisingMixed},
        RefusalCase{"deepest_group_first", "x+2·(3:4/5)=1", m::divisionMixed},
        RefusalCase{"leftmost_group_of_layer_first", "x+(2·3:4)+(5:6/7)=1", m::multiplicationMixed},
        RefusalCase{"side_with_unknown_grouped_first", "2:3/4=x+2·3", m::additiveMixed},
        RefusalCase{"product_then_sum_after_unknown", "x·2+3=7", m::additiveMixed},
        RefusalCase{"alphabet_before_balance", "x*(2=1", m::onlyInputCharacters},
        RefusalCase{"points_before_unknown_in_number", "2x=.5", m::pointFirstInNumber},
        RefusalCase{"signs_before_parenthesised_number", "x=+-(3)", m::oneSignBeforeFirstTerm},
        RefusalCase{"side_ends_before_signs", "x=+-3+", m::sideEnd},
        // A sign or operation before ")" passes every other rule and is refused last.
        RefusalCase{"sum_missing_its_last_term", "x=(5+)", m::parenthesisRightOfOperation},
        RefusalCase{"difference_missing_its_last_term_beside_unknown", "(x-)=3",
                    m::parenthesisRightOfOperation},
        RefusalCase{"group_of_a_sign_only", "x+(-)=1", m::parenthesisRightOfOperation},
        RefusalCase{"sign_after_operation_before_closing", "(8/-)=x",
                    m::parenthesisRightOfOperation},
        RefusalCase{"difference_missing_its_term_in_product", "x=2·(3-)",
                    m::parenthesisRightOfOperation},
        RefusalCase{"operation_and_sign_before_closing", "(1--)=x", m::parenthesisRightOfOperation},
        RefusalCase{"deep_inside", "x=1+(2·(3-(4:(5+))))", m::parenthesisRightOfOperation},
        RefusalCase{"group_of_a_sign_only_on_the_other_side", "x+1=2·(+)",
                    m::parenthesisRightOfOperation},
        // Earlier rules keep their own message.
        RefusalCase{"mixed_families_still_win", "x=2+3·(4-)", m::additiveMixed},
        RefusalCase{"double_parentheses_still_win", "x=((5+))", m::doubleParentheses},
        RefusalCase{"product_before_closing_is_an_earlier_rule", "x=(5·)",
                    m::parenthesisRightOfOperation},
        RefusalCase{"side_end_still_wins", "x=(5+)+", m::sideEnd}),
    test::caseName);

// The counterpart of the refused rows: these texts lie close to a limit but must pass. They guard
// against a rule that is made too strict, which the refused rows alone would not notice.
struct AcceptedCase {
    const char* name;
    // Several texts differ from a refused one by very little. "x=2·(-5)" passes because the signed
    // number is a factor, while "x=(-5)" is refused because it is the whole side. "x=((3+4)·2)"
    // passes because the outer pair holds more than the inner group, while "x=2·((3+4))" has a
    // true double.
    const char* typed;
    // Equals `typed` unless that has blanks: " x + 2 =  5 " must become "x+2=5". Nothing else may
    // change, so signs and parentheses stay as typed and no rewriting happens during the check.
    const char* checked;
};

// Same purpose as the overload for refused rows; a separate one is needed because the row types
// are unrelated.
void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << c.name << ": " << c.typed;
}

// Operations of one kind may be chained, as in "x:2:3=1", while "x·2:3=1" is refused for mixing
// two kinds. Parentheses keep kinds apart, so "(2·x)+3=7" passes where "2·x+3=7" does not. A sign
// at the start is no operation: "-x·2=4" holds just a product. After an operation one sign is
// allowed, so "x--3=1" passes and "x=3---2" does not.
class Acceptances : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(Acceptances, PassEveryRuleWithBlanksRemoved) {
    const CheckOutcome outcome = checkEquation(T(GetParam().typed));
    // On an unexpected refusal its message is printed, which tells at once which rule was too
    // strict. The empty fallback avoids dereferencing an optional without a value.
    EXPECT_FALSE(outcome.refusal.has_value()) << U8(outcome.refusal.value_or(Text()));
    // Still compared after a refusal, as the line above does not end the test.
    EXPECT_EQ(U8(outcome.checkedText), GetParam().checked);
}

// Near misses: each stands just inside a rule that refuses its neighbour.
INSTANTIATE_TEST_SUITE_P(
    CheckEquation, Acceptances,
    ::testing::Values(
        AcceptedCase{"simplest", "x=5", "x=5"},
        AcceptedCase{"blanks_everywhere", " x + 2 =  5 ", "x+2=5"},
        AcceptedCase{"unknown_on_right", "7=x-1", "7=x-1"},
        AcceptedCase{"one_sign_after_operation", "x=3·-2", "x=3·-2"},
        AcceptedCase{"subtracting_a_negative", "x--3=1", "x--3=1"},
        AcceptedCase{"sign_after_operation_before_group", "x=3+-(2+1)", "x=3+-(2+1)"},
        AcceptedCase{"point_inside_number", "x=12.5", "x=12.5"},
        AcceptedCase{"signed_sides", "-x=-5", "-x=-5"},
        AcceptedCase{"signed_group_side", "x=-(2+3)", "x=-(2+3)"},
        AcceptedCase{"signed_term_in_product", "x=2·(-5)", "x=2·(-5)"},
        AcceptedCase{"group_as_whole_side", "x=(2+3)", "x=(2+3)"},
        AcceptedCase{"group_in_group_with_more", "x=((3+4)·2)", "x=((3+4)·2)"},
        AcceptedCase{"product_in_parentheses", "(2·x)+3=7", "(2·x)+3=7"},
        AcceptedCase{"chained_quotients", "x:2:3=1", "x:2:3=1"},
        AcceptedCase{"chained_products", "x·2·3=12", "x·2·3=12"},
        AcceptedCase{"leading_sign_not_counted", "-x·2=4", "-x·2=4"},
        AcceptedCase{"power", "x/2=9", "x/2=9"}, AcceptedCase{"root", "x\\3=2", "x\\3=2"},
        AcceptedCase{"families_in_separate_groups", "(x·2)+(3:4)-(5/6)=(7\\8)+1",
                     "(x·2)+(3:4)-(5/6)=(7\\8)+1"},
        AcceptedCase{"sign_before_group_before_closing", "x=(2+-(3+1))", "x=(2+-(3+1))"},
        AcceptedCase{"deep_nesting", "x=1+(2·(3-(4:(5+6))))", "x=1+(2·(3-(4:(5+6))))"}),
    test::caseName);

} // namespace
} // namespace tvime
