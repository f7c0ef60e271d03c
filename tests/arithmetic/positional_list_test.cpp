/*
 * Checks the text of orders, the positional list written for two operands, and the insertion of an
 * empty row or column into such a list. A list is one text of entries "#row,column¤value" with a
 * closing "#"; column 1 holds the base and order of a digit, column 2 the digit itself. Both
 * building and widening are called through the reference namespace, and the results are compared
 * as whole texts, so the sequence of entries counts as much as their content.
 */
#include "arithmetic/positional_list.h"
#include "reference/keyed_lists.h"
#include "reference/positional_list.h"
#include "support/table_test.h"

namespace tvime {
namespace {

using reference::insertColumn;
using reference::insertRow;

// The letters have a gap: 10 is A and 12 is C, yet 18 is K, where counting straight on would give
// I.
TEST(OrderText, DigitCharacterUpToEighteenDecimalBeyond) {
    struct Case {
        std::int64_t order;
        const char* expected;
    };
    // 18 and 19 stand on both sides of the change from one character to decimal digits, with
    // either sign. A minus is put in front of the text of the magnitude, as in "-C" for -12.
    const Case cases[] = {{0, "0"},   {7, "7"},    {10, "A"},   {18, "K"},    {19, "19"},
                          {-1, "-1"}, {-12, "-C"}, {-18, "-K"}, {-19, "-19"}, {-25, "-25"}};
    for (const Case& c : cases)
        EXPECT_EQ(U8(orderText(c.order)), c.expected) << c.order;
}

struct BuildCase {
    const char* name;
    const char* first;
    const char* second;
    const char* expected;
};

class PositionalListText : public ::testing::TestWithParam<BuildCase> {};

// The digits of both operands share one run of row numbers, while the orders start afresh for the
// second. "+12.5" and "+3" fill rows 1 to 4 with orders 1, 0, -1 and 0, then the digits 1, 2, 5
// and 3.
TEST_P(PositionalListText, WritesPowerEntriesThenDigitEntries) {
    const BuildCase& c = GetParam();
    EXPECT_EQ(U8(reference::positionalListText(T(c.first), T(c.second), u"A")), c.expected);
}

// An empty operand adds no rows, so two of them leave just the closing "#". Signs and points get
// no row either, but a point still sets the orders: "+.5" starts at -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionalListText,
    ::testing::Values(BuildCase{"point_in_first_operand", "+12.5", "+3",
                                "#1,1¤A/1#2,1¤A/0#3,1¤A/-1#4,1¤A/0#1,2¤1#2,2¤2#3,2¤5#4,2¤3#"},
                      BuildCase{"single_zero", "+0", "", "#1,1¤A/0#1,2¤0#"},
                      BuildCase{"leading_zeros_are_digits", "+0.05", "+1",
                                "#1,1¤A/0#2,1¤A/-1#3,1¤A/-2#4,1¤A/0#1,2¤0#2,2¤0#3,2¤5#4,2¤1#"},
                      BuildCase{"point_right_after_sign", "+.5", "", "#1,1¤A/-1#1,2¤5#"},
                      BuildCase{"both_empty", "", "", "#"},
                      BuildCase{"negative_sign_is_dropped_too", "-7", "-0.1",
                                "#1,1¤A/0#2,1¤A/0#3,1¤A/-1#1,2¤7#2,2¤0#3,2¤1#"}),
    test::caseName);

// Eleven digits start at order 10, written A, and twenty at order 19, written in decimal. The
// later searches check that the last power entry is followed at once by the first digit entry, and
// that row 11 holds the eleventh digit, 1.
TEST(PositionalListText, LongOperandsWriteLetterThenDecimalOrders) {
    const Text eleven = reference::positionalListText(u"+12345678901", u"", u"A");
    EXPECT_EQ(eleven.substr(0, 9), T("#1,1¤A/A#"));
    const Text twenty = reference::positionalListText(u"+12345678901234567890", u"", u"A");
    EXPECT_EQ(twenty.substr(0, 10), T("#1,1¤A/19#"));
    EXPECT_NE(twenty.find(T("#20,1¤A/0#1,2¤1#")), Text::npos);
    EXPECT_NE(twenty.find(T("#11,2¤1#")), Text::npos);
}

// The position is passed as text, like the list, and the row flag picks insertRow or insertColumn.
struct WidenCase {
    const char* name;
    bool row;
    const char* list;
    const char* position;
    const char* expected;
};

class WidenList : public ::testing::TestWithParam<WidenCase> {};

TEST_P(WidenList, InsertsEmptyRowOrColumn) {
    const WidenCase& c = GetParam();
    Text result =
        c.row ? insertRow(T(c.list), T(c.position)) : insertColumn(T(c.list), T(c.position));
    EXPECT_EQ(U8(result), c.expected);
}

// Entries at or beyond the position move up by one, and the new row or column is empty across the
// whole list. A position far past the end adds a single row: 5 in a one-row list gives row 2. Gaps
// are filled: rows 1 and 11 become 2 and 12, with empty rows between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidenList,
    ::testing::Values(
        WidenCase{"row_into_empty_list", true, "", "1", "#1,1¤#"},
        WidenCase{"column_into_empty_list", false, "", "3", "#1,1¤#"},
        WidenCase{"row_at_one", true, "#1,1¤A/0#1,2¤5#", "1", "#1,1¤#2,1¤A/0#1,2¤#2,2¤5#"},
        WidenCase{"column_at_one", false, "#1,1¤A/0#1,2¤5#", "1", "#1,1¤#1,2¤A/0#1,3¤5#"},
        WidenCase{"row_in_the_middle", true, "#1,1¤a#2,1¤b#1,2¤c#2,2¤d#", "2",
                  "#1,1¤a#2,1¤#3,1¤b#1,2¤c#2,2¤#3,2¤d#"},
        WidenCase{"row_after_the_last", true, "#1,1¤a#2,1¤b#1,2¤c#2,2¤d#", "3",
                  "#1,1¤a#2,1¤b#3,1¤#1,2¤c#2,2¤d#3,2¤#"},
        WidenCase{"row_far_beyond_fills_a_missing_row", true, "#1,1¤a#1,2¤c#", "5",
                  "#1,1¤a#2,1¤#1,2¤c#2,2¤#"},
        WidenCase{"column_in_the_middle", false, "#1,1¤a#2,1¤b#1,2¤c#2,2¤d#", "2",
                  "#1,1¤a#2,1¤b#1,2¤#2,2¤#1,3¤c#2,3¤d#"},
        WidenCase{"keys_match_whole_numbers", true, "#1,1¤x#11,1¤y#", "1",
                  "#1,1¤#2,1¤x#3,1¤#4,1¤#5,1¤#6,1¤#7,1¤#8,1¤#9,1¤#10,1¤#11,1¤#12,1¤y#"}),
    test::caseName);

} // namespace
} // namespace tvime
