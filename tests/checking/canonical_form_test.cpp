/*
 * Checks how an accepted equation is rewritten so that terms and groups stand in parentheses with
 * an explicit sign in front. The sides are wrapped first, then the terms, then doubled parentheses
 * are removed, and last the signs are inserted and runs of them merged. The table compares the
 * text before the signs and the finished form for the same equation, and a separate test looks at
 * single steps.
 */
#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "checking/double_parenthesis.h"
#include "support/table_test.h"

namespace tvime {
namespace {

struct CanonicalCase {
    const char* name;
    const char* checked;
    // The text after wrapping and removing doubles but before signs are inserted. Signs from the
    // input are still there, even in a run such as "--(5)".
    const char* reduced;
    const char* canonical;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct.
void PrintTo(const CanonicalCase& c, std::ostream* os) {
    *os << c.name << ": " << c.checked;
}

class CanonicalForms : public ::testing::TestWithParam<CanonicalCase> {};

TEST_P(CanonicalForms, ReducedAndCanonicalTexts) {
    const CanonicalCase& c = GetParam();
    const Text checked = T(c.checked);
    // Rows must be valid equations, so a mistyped one stops here with its reason. They must also
    // be free of blanks, because `checked` itself is passed on and not the text from the outcome.
    ASSERT_FALSE(checkEquation(checked).refusal.has_value()) << "the example must pass the check";
    // Wrapping both sides and terms makes doubles on purpose: "x=5" becomes "(x)=(5)", then
    // "((x))=((5))", and the last step brings it back to "(x)=(5)". For "2+x=5" the outer pair on
    // the left stays, since it holds two terms.
    EXPECT_EQ(U8(removeDoubleParentheses(wrapTerms(wrapSides(checked)))), c.reduced);
    EXPECT_EQ(U8(canonicalForm(checked)), c.canonical);
}

// Signs in a run are merged, but the operation before them is kept. In "(2)---(3)" the first minus
// subtracts and the other two cancel, which gives "+(2)-+(3)"; in "(3)·-+(5)" the pair becomes a
// single minus.
INSTANTIATE_TEST_SUITE_P(
    CanonicalForm, CanonicalForms,
    ::testing::Values(
        CanonicalCase{"single_terms_lose_side_parentheses", "x=5", "(x)=(5)", "+(x)=+(5)"},
        CanonicalCase{"sum_keeps_its_side_group", "2+x=5", "((2)+(x))=(5)", "+(+(2)++(x))=+(5)"},
        CanonicalCase{"signed_term_on_left", "-x=5", "-(x)=(5)", "-(x)=+(5)"},
        CanonicalCase{"signed_term_on_right", "x=-5", "(x)=-(5)", "+(x)=-(5)"},
        CanonicalCase{"user_signs_kept", "+x=-3", "+(x)=-(3)", "+(x)=-(3)"},
        CanonicalCase{"group_times_term", "(2+x)·3=9", "(((2)+(x))·(3))=(9)",
                      "+(+(+(2)++(x))·+(3))=+(9)"},
        CanonicalCase{"term_times_group", "3·(x-1)=12", "((3)·((x)-(1)))=(12)",
                      "+(+(3)·+(+(x)-+(1)))=+(12)"},
        CanonicalCase{"product_on_right", "x=2·(3+4)", "(x)=((2)·((3)+(4)))",
                      "+(x)=+(+(2)·+(+(3)++(4)))"},
        CanonicalCase{"group_as_side_keeps_one_pair", "x=(2+3)", "(x)=((2)+(3))",
                      "+(x)=+(+(2)++(3))"},
        CanonicalCase{"minus_a_negative_group", "3-(-x)=1", "((3)--(x))=(1)", "+(+(3)--(x))=+(1)"},
        CanonicalCase{"minus_a_negative_term", "x--3=1", "((x)--(3))=(1)", "+(+(x)--(3))=+(1)"},
        CanonicalCase{"sign_after_multiplication", "2·-x=4", "((2)·-(x))=(4)", "+(+(2)·-(x))=+(4)"},
        CanonicalCase{"signed_group_on_left", "-(x+1)=3", "-((x)+(1))=(3)", "-(+(x)++(1))=+(3)"},
        CanonicalCase{"power_of_a_quotient", "x/(1:2)=4", "((x)/((1):(2)))=(4)",
                      "+(+(x)/+(+(1):+(2)))=+(4)"},
        CanonicalCase{"numbers_unchanged", "12.5-x=0.5", "((12.5)-(x))=(0.5)",
                      "+(+(12.5)-+(x))=+(0.5)"},
        CanonicalCase{"signed_term_in_parentheses", "x=2·(-5)", "(x)=((2)·-(5))",
                      "+(x)=+(+(2)·-(5))"},
        CanonicalCase{"signed_unknown_in_parentheses", "(-x)·2=4", "(-(x)·(2))=(4)",
                      "+(-(x)·+(2))=+(4)"},
        CanonicalCase{"signed_group_of_signed_term", "x=-(-5)", "(x)=--(5)", "+(x)=+(5)"},
        CanonicalCase{"negated_negative_unknown", "-(-x)=5", "--(x)=(5)", "+(x)=+(5)"},
        CanonicalCase{"negated_negative_unknown_in_product", "2·-(-x)=4", "((2)·--(x))=(4)",
                      "+(+(2)·+(x))=+(4)"},
        CanonicalCase{"minus_a_negated_negative", "x=2--(-3)", "(x)=((2)---(3))",
                      "+(x)=+(+(2)-+(3))"},
        CanonicalCase{"negated_positive_term_after_operation", "x=3·-(+5)", "(x)=((3)·-+(5))",
                      "+(x)=+(+(3)·-(5))"},
        CanonicalCase{"deep_single_group", "x=1+(2·(3-(4:(5+6))))",
                      "(x)=((1)+((2)·((3)-((4):((5)+(6))))))",
                      "+(x)=+(+(1)++(+(2)·+(+(3)-+(+(4):+(+(5)++(6))))))"}),
    test::caseName);

TEST(CanonicalForm, WrappingSteps) {
    EXPECT_EQ(U8(wrapSides(T("2+x=5"))), "(2+x)=(5)");
    // The 5 gets a second pair here because this step does not look at the parentheses already
    // around it.
    EXPECT_EQ(U8(wrapTerms(T("(2+x)=(5)"))), "((2)+(x))=((5))");
    EXPECT_EQ(U8(wrapTerms(T("12.5·x"))), "(12.5)·(x)");
    // The second minus already is the sign of x, so nothing is inserted there, while 3 and 1 get a
    // plus.
    EXPECT_EQ(U8(insertSigns(T("((3)--(x))=(1)"))), "+(+(3)--(x))=+(1)");
    EXPECT_EQ(U8(insertSigns(T("-((x)+(1))=(3)"))), "-(+(x)++(1))=+(3)");
}

} // namespace
} // namespace tvime
