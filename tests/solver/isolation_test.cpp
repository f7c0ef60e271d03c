#include "solver/isolation.h"

#include <ostream>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "notation/messages.h"
#include "support/random_equations.h"
#include "support/table_test.h"

namespace tvime {
namespace {

// The forms of a creation list, one per "#"-ended entry.
std::vector<std::string> formsOf(TextView creationList) {
    // A list that ends in "#" leaves start at its size after the last form, so the loop stops
    // without adding an empty one: "a#b#" gives a and b. An empty list gives no forms.
    std::vector<std::string> forms;
    std::size_t start = 0;
    while (start < creationList.size()) {
        const std::size_t end = creationList.find(u'#', start);
        forms.push_back(U8(creationList.substr(start, end - start)));
        start = end + 1;
    }
    return forms;
}

// One equation and the whole trail it must leave. The count is written out although it equals the
// number of later forms in each row, which checks the counter apart from the list.
struct LoopCase {
    const char* name;
    const char* canonical;
    std::vector<std::string> laterForms; // the forms written after the canonical text
    std::int64_t count;
};

class IsolationLoop : public testing::TestWithParam<LoopCase> {};

TEST_P(IsolationLoop, WritesEveryFormInOrder) {
    const LoopCase& c = GetParam();
    const Isolation r = isolateUnknown(T(c.canonical));
    // The streamed text is built when the assertion fails, which is exactly when the refusal holds
    // a value, so the dereference never meets an empty optional.
    ASSERT_FALSE(r.refusal) << U8(*r.refusal);
    // The canonical text is the first entry of the creation list, but the creation count leaves it
    // out. With no later forms it is also expected.back(), so "already_solved" must end in the
    // text it began with.
    std::vector<std::string> expected{c.canonical};
    expected.insert(expected.end(), c.laterForms.begin(), c.laterForms.end());
    EXPECT_EQ(formsOf(r.creationList), expected);
    EXPECT_EQ(r.creationCount, c.count);
    EXPECT_EQ(U8(r.finalForm), expected.back());
}

// Undoing an operation writes the carried form, then drops one surplus sign per form, first before
// the unknown and then before the carried item. In "sum", x+2=5 gives "+++(x)" and "-+++(2)": one
// form for the carry, two for the left signs and two for the right, 5 in all. "unknown_as_divisor"
// needs just 2, because the 6 goes in front of the other side with a single sign. In
// "negative_lone_unknown" the first later form repeats the canonical text and still counts.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, IsolationLoop,
    testing::Values(
        LoopCase{"sum",
                 "+(+(x)++(2))=+(5)",
                 {"+++(x)=+(+(5)-+++(2))", "++(x)=+(+(5)-+++(2))", "+(x)=+(+(5)-+++(2))",
                  "+(x)=+(+(5)-++(2))", "+(x)=+(+(5)-+(2))"},
                 5},
        LoopCase{"product",
                 "+(+(2)·+(x))=+(6)",
                 {"++(x)=+(+(6):++(2))", "+(x)=+(+(6):++(2))", "+(x)=+(+(6):+(2))"},
                 3},
        LoopCase{"unknown_as_dividend",
                 "+(+(x):+(2))=+(3)",
                 {"++(x)=+(+(3)·++(2))", "+(x)=+(+(3)·++(2))", "+(x)=+(+(3)·+(2))"},
                 3},
        LoopCase{"unknown_as_divisor",
                 "+(+(6):+(x))=+(2)",
                 {"++(x)=+(+(6):+(2))", "+(x)=+(+(6):+(2))"},
                 2},
        LoopCase{"power", "+(+(x)/+(2))=+(9)", {"++(x)=+(+(9)\\+(2))", "+(x)=+(+(9)\\+(2))"}, 2},
        LoopCase{"difference_with_negative_unknown",
                 "+(+(2)-+(x))=+(5)",
                 {"-++(x)=+(+(5)-+++(2))", "-+(x)=+(+(5)-+++(2))", "-(x)=+(+(5)-+++(2))",
                  "-(x)=+(+(5)-++(2))", "-(x)=+(+(5)-+(2))", "+(x)=-+(+(5)-+(2))",
                  "+(x)=-(+(5)-+(2))"},
                 7},
        LoopCase{"product_then_sum",
                 "+(+(+(x)++(1))·+(2))=+(8)",
                 {"++(+(x)++(1))=+(+(8):++(2))", "+(+(x)++(1))=+(+(8):++(2))",
                  "+(+(x)++(1))=+(+(8):+(2))", "+++(x)=+(+(+(8):+(2))-+++(1))",
                  "++(x)=+(+(+(8):+(2))-+++(1))", "+(x)=+(+(+(8):+(2))-+++(1))",
                  "+(x)=+(+(+(8):+(2))-++(1))", "+(x)=+(+(+(8):+(2))-+(1))"},
                 8},
        LoopCase{"unknown_on_the_right",
                 "+(5)=+(+(x)++(2))",
                 {"+++(x)=+(+(5)-+++(2))", "++(x)=+(+(5)-+++(2))", "+(x)=+(+(5)-+++(2))",
                  "+(x)=+(+(5)-++(2))", "+(x)=+(+(5)-+(2))"},
                 5},
        LoopCase{"negative_lone_unknown", "-(x)=+(5)", {"-(x)=+(5)", "+(x)=-+(5)", "+(x)=-(5)"}, 3},
        LoopCase{"already_solved", "+(x)=+(+(2)++(3))", {}, 0}),
    test::caseName);

// Final forms where a negative side, a product on the other side or a group of more
// than two items decides the value.
struct FinalCase {
    const char* name;
    const char* canonical;
    const char* finalForm;
};

class SoundIsolation : public testing::TestWithParam<FinalCase> {};

TEST_P(SoundIsolation, EndsInTheRightFinalForm) {
    const FinalCase& c = GetParam();
    const Isolation r = isolateUnknown(T(c.canonical));
    ASSERT_FALSE(r.refusal) << U8(*r.refusal);
    EXPECT_EQ(U8(r.finalForm), c.finalForm);
    // The final form and the last entry of the creation list are separate results and must agree.
    EXPECT_EQ(formsOf(r.creationList).back(), c.finalForm);
}

// Putting a final form back into its equation checks a row. In "negative_product_divides_once" x
// is -((1-5):2) = 2, and 5-2·2 = 1. In "carry_inside_negative_sum" x is -(3+4+2) = -9, and -9+2 =
// -7.
INSTANTIATE_TEST_SUITE_P(
    Fixes, SoundIsolation,
    testing::Values(
        // x+2=-5 is x=-5-2: the carry stands beside the negative group, not under its sign.
        FinalCase{"carry_beside_negative_number", "+(+(x)++(2))=-(5)", "+(x)=+(-(5)-+(2))"},
        FinalCase{"carry_beside_negative_product", "+(+(x)++(2))=-(+(3)·+(4))",
                  "+(x)=+(-(+(3)·+(4))-+(2))"},
        // Inside a negative sum the carry is under the group's sign: -(3+4)-2 = -(3+4--2).
        FinalCase{"carry_inside_negative_sum", "+(+(x)++(2))=-(+(3)++(4))",
                  "+(x)=-(+(3)++(4)--(2))"},
        // 5-(2·x)=1: the minus before the product counts once.
        FinalCase{"negative_product_divides_once", "+(+(5)-+(+(2)·+(x)))=+(1)",
                  "+(x)=-(+(+(1)-+(5)):+(2))"},
        FinalCase{"negative_quotient_multiplies_once", "-(+(x):+(2))=+(3)", "+(x)=-(+(3)·+(2))"},
        FinalCase{"negative_three_factor_product", "-(+(2)·+(x)·+(3))=+(12)",
                  "+(x)=-(+(12):+(+(2)·+(3)))"},
        // x:2=-(3·4): the factor joins the product without repeating its sign.
        FinalCase{"factor_joins_negative_product", "+(+(x):+(2))=-(+(3)·+(4))",
                  "+(x)=-(+(3)·+(4)·+(2))"},
        // -(x/2)=9 is x/2=-9: the minus moves onto the other side before the root.
        FinalCase{"negative_power_moves_its_sign", "-(+(x)/+(2))=+(9)", "+(x)=+(-(9)\\+(2))"},
        FinalCase{"negative_root_moves_its_sign", "-(+(x)\\+(2))=+(3)", "+(x)=+(-(3)/+(2))"},
        // The order of the items decides which one stands first, not the whole form.
        FinalCase{"dividend_after_equal_number", "+(2)=+(+(x):+(2))", "+(x)=+(+(2)·+(2))"},
        FinalCase{"root_after_equal_number", "+(3)=+(+(x)\\+(3))", "+(x)=+(+(3)/+(3))"},
        // Groups of more than two items are undone from their last item.
        FinalCase{"three_item_quotient", "+(+(x):+(2):+(3))=+(1)", "+(x)=+(+(1)·+(3)·+(2))"},
        FinalCase{"three_item_quotient_unknown_inside", "+(+(2):+(x):+(4))=+(1)",
                  "+(x)=+(+(2):+(+(1)·+(4)))"},
        FinalCase{"three_item_power", "+(+(x)/+(2)/+(3))=+(64)", "+(x)=+(+(+(64)\\+(3))\\+(2))"}),
    test::caseName);

// The divisor 3 is undone first and takes three forms: the carry, one merge on the left and one on
// the right. The divisor 2 then joins the product already there as "+++(2)", which needs one more
// merge on the right, so it takes four. That makes 7 forms after the canonical text, ending in x =
// 1·3·2.
TEST(SoundIsolation, ThreeItemQuotientWritesEveryForm) {
    const Isolation r = isolateUnknown(T("+(+(x):+(2):+(3))=+(1)"));
    ASSERT_FALSE(r.refusal);
    const std::vector<std::string> expected{
        "+(+(x):+(2):+(3))=+(1)",    "++(+(x):+(2))=+(+(1)·++(3))", "+(+(x):+(2))=+(+(1)·++(3))",
        "+(+(x):+(2))=+(+(1)·+(3))", "++(x)=+(+(1)·+(3)·+++(2))",   "+(x)=+(+(1)·+(3)·+++(2))",
        "+(x)=+(+(1)·+(3)·++(2))",   "+(x)=+(+(1)·+(3)·+(2))"};
    EXPECT_EQ(formsOf(r.creationList), expected);
    EXPECT_EQ(r.creationCount, 7);
}

// The flags hold one entry for each raising in the final form, in the order they stand there from
// left to right: true where the raising came from undoing a root, false where it was in the
// equation already.
struct RootFlagCase {
    const char* name;
    const char* canonical;
    std::vector<bool> flags;
};

class RootRaisings : public testing::TestWithParam<RootFlagCase> {};

TEST_P(RootRaisings, MarkEveryRaisingThatUndoesARoot) {
    const RootFlagCase& c = GetParam();
    const Isolation r = isolateUnknown(T(c.canonical));
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(r.raisingUndoesRoot, c.flags) << U8(r.finalForm);
}

// In "dividend_put_in_front", ((4/2):x)\2=2 first becomes (4/2):x=2/2, and its raising is marked
// true. Then 4/2 moves to the left of it, giving x=(4/2):(2/2), so the flag of the moved raising
// has to go in before the one already recorded: false, true.
INSTANTIATE_TEST_SUITE_P(
    Flags, RootRaisings,
    testing::Values(
        RootFlagCase{"typed_raising", "+(x)=+(+(2)/+(3))", {false}},
        RootFlagCase{"undone_root", "+(+(x)\\+(2))=-(3)", {true}},
        RootFlagCase{"typed_then_undone", "+(+(x)\\+(2))=+(+(2)/+(3))", {false, true}},
        // A divisor's dividend is put in front of the other side, raisings and all.
        RootFlagCase{"dividend_put_in_front", "+(+(+(+(4)/+(2)):+(x))\\+(2))=+(2)", {false, true}},
        RootFlagCase{"raising_carried_across", "+(+(x)++(+(2)/+(2)))=+(+(3)/+(1))", {false, false}},
        RootFlagCase{"no_raising", "+(+(x)/+(2))=+(9)", {}}),
    test::caseName);

class DivisionProducts : public testing::TestWithParam<RootFlagCase> {};

TEST_P(DivisionProducts, MarkEveryProductThatUndoesADivision) {
    const RootFlagCase& c = GetParam();
    const Isolation r = isolateUnknown(T(c.canonical));
    ASSERT_FALSE(r.refusal);
    EXPECT_EQ(r.productUndoesDivision, c.flags) << U8(r.finalForm);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DivisionProducts,
    testing::Values(
        RootFlagCase{"typed_product", "+(x)=+(+(2)·+(3))", {false}},
        RootFlagCase{"undone_division", "+(+(x):+(0))=+(1)", {true}},
        // The divisor joins a product of the other side, whose own products undo nothing.
        RootFlagCase{"divisor_joins_a_product", "+(+(x):+(2))=-(+(3)·+(4))", {false, true}},
        // The products inside a divisor are typed; the one before it undoes the division.
        RootFlagCase{"product_inside_the_divisor", "+(+(x):+(+(2)·+(0)))=+(1)", {true, false}},
        RootFlagCase{"three_item_quotient", "+(+(x):+(2):+(3))=+(1)", {true, true}},
        // Undoing a product divides: no product of the other side undoes anything.
        RootFlagCase{"undone_product", "+(+(2)·+(x)·+(3))=+(12)", {false}},
        RootFlagCase{"product_carried_across", "+(+(x)++(+(2)·+(2)))=+(+(3):+(1))", {false}}),
    test::caseName);

struct RefusalCase {
    const char* name;
    const char* canonical;
    TextView message;
};

class IsolationRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(IsolationRefusal, StopsWithItsMessage) {
    const RefusalCase& c = GetParam();
    const Isolation r = isolateUnknown(T(c.canonical));
    // A refusal must be there before the next line dereferences it. If it is missing, the creation
    // list is printed to show which forms were written instead.
    ASSERT_TRUE(r.refusal) << U8(r.creationList);
    EXPECT_EQ(*r.refusal, c.message);
}

// An unknown in an exponent or a root index has a message of its own; the malformed or unsupported
// forms here share noStepForForm. A refusal can also come midway: in
// "exponent_found_after_a_step", 1+(2/x)=8, the 1 has to be carried across before 2/x is met.
// "bare_number" shows that even a plain 5 needs its sign and parentheses.
INSTANTIATE_TEST_SUITE_P(
    Refusals, IsolationRefusal,
    testing::Values(
        RefusalCase{"unknown_as_exponent", "+(+(2)/+(x))=+(8)", messages::unknownAsExponent},
        RefusalCase{"unknown_as_root_index", "+(+(2)\\+(x))=+(8)", messages::unknownAsRootIndex},
        RefusalCase{"unknown_as_last_exponent", "+(+(2)/+(3)/+(x))=+(8)",
                    messages::unknownAsExponent},
        RefusalCase{"exponent_found_after_a_step", "+(+(1)++(+(2)/+(x)))=+(8)",
                    messages::unknownAsExponent},
        RefusalCase{"group_of_one_group", "+(+(+(x)))=+(5)", messages::noStepForForm},
        RefusalCase{"mixed_operations", "+(+(x)++(2)·+(3))=+(5)", messages::noStepForForm},
        RefusalCase{"item_without_sign", "+(+(x)+(2))=+(5)", messages::noStepForForm},
        RefusalCase{"unknown_inside_a_number", "+(2x)=+(5)", messages::noStepForForm},
        RefusalCase{"empty_text", "", messages::noStepForForm},
        RefusalCase{"no_equals_sign", "+(+(x)++(2))", messages::noStepForForm},
        RefusalCase{"two_equals_signs", "+(x)=+(5)=+(1)", messages::noStepForForm},
        RefusalCase{"no_unknown", "+(2)=+(3)", messages::noStepForForm},
        RefusalCase{"two_unknowns", "+(x)=+(x)", messages::noStepForForm},
        RefusalCase{"unbalanced_side", "+(+(x)++(2)=+(5)", messages::noStepForForm},
        RefusalCase{"side_without_sign", "(x)=+(5)", messages::noStepForForm},
        RefusalCase{"bare_number", "+(x)=5", messages::noStepForForm}),
    test::caseName);

// x+1, nested three hundred times: one step per layer.
TEST(IsolationDepth, UndoesEveryLayerOfADeepNest) {
    constexpr int depth = 300;
    // Each pass wraps the text built so far as the first item of a new sum, so the unknown ends up
    // innermost: two passes give "+(+(+(x)++(1))++(1))". Its isolation would be
    // "+(x)=+(+(0)-+(1)-+(1))".
    Text left = u"+(x)";
    for (int i = 0; i < depth; ++i)
        left = u"+(" + left + u"++(1))";
    const Isolation r = isolateUnknown(left + u"=+(0)");
    ASSERT_FALSE(r.refusal);
    // The first carry opens a sum beside "+(0)"; every later one joins that sum.
    Text expected = u"+(x)=+(+(0)";
    for (int i = 0; i < depth; ++i)
        expected += u"-+(1)";
    // The added parenthesis closes the sum that the first carry opened; the later carries stay on
    // one level inside it, so the other side does not grow deeper with the nest.
    EXPECT_EQ(r.finalForm, expected + u")");
    // Each step writes the new form, two leading merges and two inner merges.
    EXPECT_EQ(r.creationCount, 5 * depth);
}

} // namespace
} // namespace tvime

namespace tvime {
namespace {

// Asked for the final form only, the isolation counts its forms instead of listing them, and
// takes a form that is already solved as it stands: the final form, the refusal and the flags
// are those of the isolation that lists every form, for typed equations of every shape and
// for texts that are no canonical equation.
TEST(FinalFormOnly, GivesTheFinalFormTheRefusalAndTheFlagsOfTheWholeIsolation) {
    std::mt19937 random(2701);
    std::vector<Text> texts;
    for (int i = 0; i < 3000; ++i) {
        const CheckOutcome checked = checkEquation(test::randomEquation(random, 3, 2));
        if (!checked.refusal)
            texts.push_back(canonicalForm(checked.checkedText));
    }
    for (const TextView odd : {u"+(x)=+(5)=+(3)", u"+(x)=+(x)", u"+(x)=5", u"+(x)=+(+(5)--(3))",
                               u"+(x)=+(+(2)/+(3))", u"+(x)=++(5)", u"+(x)=", u"+(x)=+(5))"})
        texts.emplace_back(odd);
    for (const Text& text : texts) {
        const Isolation whole = isolateUnknown(text);
        const Isolation finalOnly = isolateUnknown(text, IsolationOutput::FinalForm);
        EXPECT_EQ(finalOnly.refusal, whole.refusal) << U8(text);
        EXPECT_EQ(U8(finalOnly.finalForm), U8(whole.finalForm)) << U8(text);
        EXPECT_EQ(finalOnly.raisingUndoesRoot, whole.raisingUndoesRoot) << U8(text);
        EXPECT_EQ(finalOnly.productUndoesDivision, whole.productUndoesDivision) << U8(text);
    }
}

} // namespace
} // namespace tvime
