/*
 * Runs single additions, subtractions and multiplications through runExpanded and compares the
 * value and the written working with expected text. Rows of ValueCase and WorkingCase reach the
 * two parameterized tests through GetParam, while the single tests look at line order, signs and
 * tally output. The working comes back as one text whose lines end in "#", and workingLines splits
 * it where a test needs separate lines. The tests share no state, so they can run in any order.
 */
#include <algorithm>

#include "arithmetic/tally.h"
#include "expanded_test_support.h"
#include "reference/calculation_texts.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using reference::tallyDigitOperationText;

using test::runExpanded;
using test::workingLines;

struct ValueCase {
    const char* name;
    char16_t operation;
    const char* first;
    const char* second;
    // Handed to the calculation rather than worked out from the operands: +57 and +68 with u'-'
    // here must give -125.
    char16_t resultSign;
    // Compared as text, not as a number, so zeros at either end count: 12 - 3 must read "+09" and
    // 1.5 + 1.5 must read "+3.0".
    const char* value;
};

class ExpandedValue : public ::testing::TestWithParam<ValueCase> {};

// The value is the same whichever working is written.
TEST_P(ExpandedValue, KeepsEveryOrderWithAnyWorking) {
    const ValueCase& c = GetParam();
    // The first flag of each pair is `expanded`, the second `tally`.
    for (WorkingSwitches switches : {WorkingSwitches{true, true}, WorkingSwitches{true, false},
                                     WorkingSwitches{false, true}, WorkingSwitches{false, false}}) {
        auto outcome = runExpanded(c.operation, c.first, c.second, c.resultSign, switches);
        // A non-fatal check, so one failing combination does not hide the others; the message
        // tells which switches were set.
        EXPECT_EQ(U8(outcome.value), c.value)
            << "expanded " << switches.expanded << " tally " << switches.tally;
        if (!switches.expanded && !switches.tally) {
            EXPECT_TRUE(outcome.working.empty());
        }
    }
}

// The rows aim at carries, borrows and kept zeros. In 9.99 + 0.01 the sum is ten at order -2, and
// the carry makes ten again at orders -1 and 0, which gives "+10.00". In 11 · 85 order 1 gathers 5
// + 8 = 13, so 3 stays there and 1 joins the 8 at order 2: 935.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpandedValue,
    ::testing::Values(
        ValueCase{"add_without_carry", u'+', "+5", "+3", u'+', "+8"},
        ValueCase{"add_zeros", u'+', "+0", "+0", u'+', "+0"},
        ValueCase{"add_nine_and_nine", u'+', "+9", "+9", u'+', "+18"},
        ValueCase{"add_keeps_trailing_zero", u'+', "+1.5", "+1.5", u'+', "+3.0"},
        ValueCase{"add_carries_through_the_point", u'+', "+9.99", "+0.01", u'+', "+10.00"},
        ValueCase{"add_halves", u'+', "+0.5", "+0.5", u'+', "+1.0"},
        ValueCase{"add_leaves_unmerged_digit", u'+', "+50", "+3", u'+', "+53"},
        ValueCase{"add_with_negative_result_sign", u'+', "+57", "+68", u'-', "-125"},
        ValueCase{"add_ripples_a_carry", u'+', "+999", "+1", u'+', "+1000"},
        ValueCase{"subtract_equal", u'-', "+5", "+5", u'+', "+0"},
        ValueCase{"subtract_one_digit", u'-', "+2", "+1", u'+', "+1"},
        ValueCase{"subtract_keeps_leading_zero", u'-', "+12", "+3", u'+', "+09"},
        ValueCase{"subtract_borrows_twice", u'-', "+100", "+99", u'+', "+001"},
        ValueCase{"subtract_borrows_to_order_minus_two", u'-', "+1", "+0.99", u'+', "+0.01"},
        ValueCase{"subtract_halves", u'-', "+0.5", "+0.5", u'+', "+0.0"},
        ValueCase{"subtract_leaves_negative_zero", u'-', "+5", "+0.50", u'+', "+4.50"},
        ValueCase{"subtract_with_negative_result_sign", u'-', "+57", "+28", u'-', "-29"},
        ValueCase{"multiply_two_digits_by_one", u'·', "+12", "+3", u'+', "+36"},
        ValueCase{"multiply_decomposes_and_merges", u'·', "+57", "+8", u'+', "+456"},
        ValueCase{"multiply_decomposes_a_merged_ten", u'·', "+25", "+4", u'+', "+100"},
        ValueCase{"multiply_keeps_trailing_zero", u'·', "+0.5", "+4", u'+', "+2.0"},
        ValueCase{"multiply_by_zero", u'·', "+0", "+5", u'+', "+0"},
        ValueCase{"multiply_merges_to_thirteen", u'·', "+11", "+85", u'+', "+935"},
        ValueCase{"multiply_with_negative_result_sign", u'·', "+7", "+8", u'-', "-56"}),
    test::caseName);

// The working of one operation with the expanded lines only: every line of it, or where only
// one step matters, a text it holds somewhere.
struct WorkingCase {
    const char* name;
    char16_t operation;
    const char* first;
    const char* second;
    // Written without the closing "#", because workingLines removes it.
    std::vector<std::string> lines; ///< the whole working; empty where `part` is checked
    // Searched in the unsplit working, so it may end in "=#" to require that the line stops there.
    const char* part;               ///< a text the working holds, or nullptr
};

class ExpandedWorking : public ::testing::TestWithParam<WorkingCase> {};

TEST_P(ExpandedWorking, WritesTheseLinesOrThisText) {
    const WorkingCase& c = GetParam();
    // With the tally switch off, no tally blocks stand between the expanded lines. The sign is
    // fixed, so whole lines in the table begin with "+".
    const Text working = runExpanded(c.operation, c.first, c.second, u'+', {true, false}).working;
    // `part` alone decides which check runs: when it is set, `lines` is ignored; when it is
    // nullptr, the number, order and text of all lines must match.
    if (c.part != nullptr)
        EXPECT_NE(U8(working).find(c.part), std::string::npos) << U8(working);
    else
        EXPECT_EQ(workingLines(working), c.lines);
}

// In this notation A is ten, K is eighteen and "/" raises to a power, so +(+(A)/+(0)) is order 0.
// The 9 + 9 row goes from K to A + (K - A), then to A + 8; the ten at order 0 becomes A to the
// power 1 + 0, which leaves 1 at order 1 and 8 at order 0.
INSTANTIATE_TEST_SUITE_P(
    WholeLines, ExpandedWorking,
    ::testing::Values(
        WorkingCase{"one_merge_no_sorted_line",
                    u'+',
                    "+5",
                    "+3",
                    {"+(+(+(5)·+(+(A)/+(0)))++(+(3)·+(+(A)/+(0))))=",
                     "+(+(+(+(5)++(3))·+(+(A)/+(0))))=", "+(+(+(8)·+(+(A)/+(0))))="},
                    nullptr},
        WorkingCase{
            "one_carry_already_sorted",
            u'+',
            "+9",
            "+9",
            {"+(+(+(9)·+(+(A)/+(0)))++(+(9)·+(+(A)/+(0))))=", "+(+(+(+(9)++(9))·+(+(A)/+(0))))=",
             "+(+(+(K)·+(+(A)/+(0))))=", "+(+(+(+(A)++(+(K)-+(A)))·+(+(A)/+(0))))=",
             "+(+(+(+(A)++(8))·+(+(A)/+(0))))=", "+(+(+(A)·+(+(A)/+(0)))++(+(8)·+(+(A)/+(0))))=",
             "+(+(+(+(A)/+(1))·+(+(A)/+(0)))++(+(8)·+(+(A)/+(0))))=",
             "+(+(+(A)/+(+(1)++(0)))++(+(8)·+(+(A)/+(0))))=",
             "+(+(+(1)·+(+(A)/+(1)))++(+(8)·+(+(A)/+(0))))="},
            nullptr},
        WorkingCase{
            "zero_product_is_not_taken_apart",
            u'·',
            "+0",
            "+5",
            {"+(+(+(0)·+(+(A)/+(0)))·+(+(5)·+(+(A)/+(0))))=",
             "+(+(+(0)·+(5)·+(+(A)/+(0))·+(+(A)/+(0))))=", "+(++(+(0)·+(+(A)/+(0))·+(+(A)/+(0))))=",
             "+(++(+(0)·+(+(A)/+(+(0)++(0)))))=", "+(++(+(0)·+(+(A)/+(0))))="},
            nullptr},
        WorkingCase{"subtract_to_zero_without_bracket",
                    u'-',
                    "+5",
                    "+5",
                    {"+(+(+(5)·+(+(A)/+(0)))-+(+(5)·+(+(A)/+(0))))=",
                     "++(+(+(5)-+(5))·+(+(A)/+(0)))=", "++(+(0)·+(+(A)/+(0)))="},
                    nullptr},
        WorkingCase{"subtract_one_character_operand_has_one_opening_line",
                    u'-',
                    "+2",
                    "+1",
                    {"+(+(+(2)·+(+(A)/+(0)))-+(+(1)·+(+(A)/+(0))))=",
                     "++(+(+(2)-+(1))·+(+(A)/+(0)))=", "++(+(1)·+(+(A)/+(0)))="},
                    nullptr}),
    test::caseName);

// These rows pin one step each and leave the rest of the working open. For 0.5 + 0.5 the ten at
// order -1 is rewritten with the exponent 1 + -1, so a 1 arrives at order 0 and a 0 stays at order
// -1. For 11 · 85 the 13 at order 1 is split into 1 · 10 + 3, still multiplied by the power of
// order 1.
INSTANTIATE_TEST_SUITE_P(
    Parts, ExpandedWorking,
    ::testing::Values(
        WorkingCase{
            "negative_order_in_a_term_text", u'+', "+0.5", "+0.5", {}, "+(+(5)·+(+(A)/-(1)))"},
        WorkingCase{"carry_at_order_minus_one", u'+', "+0.5", "+0.5", {}, "+(+(A)/+(+(1)+-(1)))"},
        WorkingCase{"carry_from_minus_one_reaches_order_zero",
                    u'+',
                    "+0.5",
                    "+0.5",
                    {},
                    "++(+(1)·+(+(A)/+(0)))++(+(0)·+(+(A)/-(1))))=#"},
        WorkingCase{
            "negative_order_in_a_product_line", u'·', "+0.5", "+4", {}, "+(+(A)/+(-(1)++(0)))"},
        WorkingCase{
            "merged_sum_is_decimal", u'·', "+11", "+85", {}, "+(+(+(5)++(8))·+(+(A)/+(1))))=#"},
        WorkingCase{"merged_thirteen_is_taken_apart",
                    u'·',
                    "+11",
                    "+85",
                    {},
                    "+(+(+(1)·+(+(A)/+(1)))++(+(3)·+(+(A)/+(0))))·+(+(A)/+(1))))=#"}),
    test::caseName);

TEST(ExpandedSubtraction, NegativeZeroGetsAClosingLineBeforeTheSortedOne) {
    auto lines = workingLines(runExpanded(u'-', "+5", "+0.50", u'+', {true, false}).working);
    // Stops the test before `lines.size() - 2` could wrap around on a shorter working.
    ASSERT_GE(lines.size(), 2u);
    // Counting from the end leaves the number of earlier steps free. The terms of 4.50 stand here
    // from order -2 up to order 0, and the last line turns them round to run from order 0 down.
    EXPECT_EQ(lines[lines.size() - 2],
              "+(+(+(0)·+(+(A)/-(2)))++(+(5)·+(+(A)/-(1)))++(+(4)·+(+(A)/+(0))))=");
    EXPECT_EQ(lines.back(), "+(+(+(4)·+(+(A)/+(0)))++(+(5)·+(+(A)/-(1)))++(+(0)·+(+(A)/-(2))))=");
}

TEST(ExpandedAddition, NegativeResultSignLeadsEveryLine) {
    auto lines = workingLines(runExpanded(u'+', "+57", "+68", u'-', {true, false}).working);
    // Without this an empty working would pass, since the loop would check nothing.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(0, 2), "-(") << line;
}

TEST(ExpandedMultiplication, OpensWithBothOperandsThenEveryPair) {
    auto lines = workingLines(runExpanded(u'·', "+12", "+3", u'+', {true, false}).working);
    ASSERT_GE(lines.size(), 3u);
    // Each operand is split by order: 12 becomes 1 · 10 + 2 · 1, and 3 becomes the single term 3 ·
    // 1.
    EXPECT_EQ(lines[0], "+(+(+(+(1)·+(+(A)/+(1)))++(+(2)·+(+(A)/+(0))))·+(+(3)·+(+(A)/+(0))))=");
    // Every digit of the first operand is paired with the 3, digits before powers: 1 · 3 at orders
    // 1 and 0, then 2 · 3 at orders 0 and 0, that is 30 + 6.
    EXPECT_EQ(lines[1], "+(+(+(1)·+(3)·+(+(A)/+(1))·+(+(A)/+(0)))++(+(2)·+(3)·+(+(A)/+(0))·"
                        "+(+(A)/+(0))))=");
    // The first product stands after the pair still waiting.
    EXPECT_EQ(lines[2], "+(+(+(2)·+(3)·+(+(A)/+(0))·+(+(A)/+(0)))++(+(3)·+(+(A)/+(1))·"
                        "+(+(A)/+(0))))=");
}

TEST(ExpandedMultiplication, OnePairWritesProductLinesWithoutPrefix) {
    auto lines = workingLines(runExpanded(u'·', "+3", "+2", u'+', {true, false}).working);
    ASSERT_GE(lines.size(), 5u);
    for (std::size_t k = 2; k < 5; ++k)
        EXPECT_EQ(lines[k].substr(0, 5), "+(++(") << lines[k];
}

// With the expanded switch off, the tally working of every merge is all that is written:
// carries and borrows write nothing.
TEST(ExpandedWorking, TallySwitchAloneWritesOnlyMergeTallies) {
    struct Case {
        char16_t operation;
        const char* first;
        const char* second;
        // Left digit, sign and right digit of each merge, in the order the working writes them.
        std::vector<std::vector<const char*>> merges;
    };
    // For 57 + 68 the tens and ones merge to 11 and 15; the ten carried out of 15 then meets the 1
    // left in the tens, hence the third merge 1 + 1. For 57 - 28 the tens give 3, and 7 - 8 needs
    // a borrow, hence 3 - 1.
    const Case cases[] = {
        {u'+', "+57", "+68", {{"+5", "+", "+6"}, {"+7", "+", "+8"}, {"+1", "+", "+1"}}},
        {u'-', "+57", "+28", {{"+5", "-", "+2"}, {"+7", "-", "+8"}, {"+3", "-", "+1"}}},
    };
    for (const Case& c : cases) {
        Text expected;
        for (const auto& merge : c.merges) {
            Text text =
                tallyDigitOperationText(test::T(merge[0]), test::T(merge[1]), test::T(merge[2]));
            // Drops everything up to and including the first space. A text without a space is kept
            // whole, because npos + 1 wraps to 0.
            expected += text.substr(text.find(u' ') + 1);
        }
        auto outcome = runExpanded(c.operation, c.first, c.second, u'+', {false, true});
        // Comparing the joined text also catches a wrong order, a missing merge or anything
        // written for a carry or borrow.
        EXPECT_EQ(U8(outcome.working), U8(expected)) << c.first << " " << c.second;
    }
}

TEST(ExpandedOperations, UnknownOperationGivesNothing) {
    // An operation sign outside the three must leave both texts empty, not give a zero such as
    // "+0".
    auto outcome = runExpanded(u':', "+6", "+3");
    EXPECT_TRUE(outcome.value.empty());
    EXPECT_TRUE(outcome.working.empty());
}

} // namespace
} // namespace tvime
