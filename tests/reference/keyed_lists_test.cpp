/*
 * Checks the text-form keyed lists on short literals in which an entry reads "#row,column¤value"
 * and one more "#" closes the list. Lookups and edits are compared call by call with a literal
 * result, including the empty list and entries with an empty value. The last test chains calls
 * instead: a table built from a text goes into the group lookup, and the shortened table goes back
 * in for the next group.
 */
#include <gtest/gtest.h>

#include "reference/keyed_lists.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using reference::designatorOfValue;
using reference::dropFirstGroupOfLayer;
using reference::firstGroupOfLayer;
using reference::lastColumnNumber;
using reference::lastRowNumber;
using reference::nextColumn;
using reference::parenthesisTable;
using reference::removeRow;
using reference::reverseText;
using reference::rowOfDesignator;
using reference::setValue;
using reference::tableHoldsLayer;
using reference::valueAtDesignator;

using test::T;

TEST(KeyedList, ReverseText) {
    EXPECT_EQ(reverseText(u""), u"");
    EXPECT_EQ(reverseText(u"a"), u"a");
    EXPECT_EQ(reverseText(T("ab¤")), T("¤ba"));
}

// The value 15 ends in the value 5, yet each has to lead to its own entry. A missing value and an
// empty list both give "[]", not an empty text.
TEST(KeyedList, DesignatorOfValueMatchesWholeValues) {
    const Text list = T("#1,1¤5#2,1¤15#");
    EXPECT_EQ(designatorOfValue(list, u"5"), u"[1,1]");
    EXPECT_EQ(designatorOfValue(list, u"15"), u"[2,1]");
    EXPECT_EQ(designatorOfValue(list, u"7"), u"[]");
    EXPECT_EQ(designatorOfValue(u"", u"7"), u"[]");
}

TEST(KeyedList, ValueAtDesignatorMatchesWholeKeys) {
    EXPECT_EQ(valueAtDesignator(T("#1,1¤A/0#1,2¤3#"), u"[1,2]"), u"3");
    EXPECT_EQ(valueAtDesignator(T("#1,1¤A/0#1,2¤3#"), u"[2,2]"), u"");
    // Key "11,1" stands first and ends in "1,1", so a search without the leading "#" would return
    // x.
    EXPECT_EQ(valueAtDesignator(T("#11,1¤x#1,1¤y#"), u"[1,1]"), u"y");
    // An entry with an empty value gives the same result as a missing key, so the result alone
    // cannot tell the two apart.
    EXPECT_EQ(valueAtDesignator(T("#1,1¤#1,2¤3#"), u"[1,1]"), u"");
}

TEST(KeyedList, RowAndNextColumn) {
    EXPECT_EQ(rowOfDesignator(u"[12,3]"), u"12");
    // Without a comma nothing ends the row, so the closing bracket stays in the result.
    EXPECT_EQ(rowOfDesignator(u"[7]"), u"7]");
    EXPECT_EQ(nextColumn(u"[2,9]"), u"[2,10]");
    EXPECT_EQ(nextColumn(u"[10,1]"), u"[10,2]");
}

TEST(KeyedList, RemoveRowRenumbersLaterRows) {
    // Row 2 goes from both columns and row 3 takes its number: c moves from [3,1] to [2,1] and f
    // from [3,2] to [2,2].
    EXPECT_EQ(removeRow(T("#1,1¤a#2,1¤b#3,1¤c#1,2¤d#2,2¤e#3,2¤f#"), u"2"),
              T("#1,1¤a#2,1¤c#1,2¤d#2,2¤f#"));
    // Taking out the only row leaves an empty text, not a lone "#".
    EXPECT_EQ(removeRow(T("#1,1¤a#1,2¤b#"), u"1"), u"");
    EXPECT_EQ(removeRow(T("#1,1¤#2,1¤x#"), u"1"), T("#1,1¤x#"));
}

TEST(KeyedList, LastRowAndColumn) {
    EXPECT_EQ(lastRowNumber(u""), u"0");
    EXPECT_EQ(lastColumnNumber(u""), u"0");
    const Text list = T("#1,1¤a#2,1¤b#1,2¤c#2,2¤d#");
    EXPECT_EQ(lastRowNumber(list), u"2");
    EXPECT_EQ(lastColumnNumber(list), u"2");
    EXPECT_EQ(lastRowNumber(T("#1,1¤a#12,3¤#")), u"12");
    EXPECT_EQ(lastColumnNumber(T("#1,1¤a#12,3¤#")), u"3");
}

TEST(KeyedList, SetValuePutsTextInFront) {
    EXPECT_EQ(setValue(T("#1,1¤#1,2¤#"), u"[1,2]", u"5"), T("#1,1¤#1,2¤5#"));
    EXPECT_EQ(setValue(T("#1,1¤b#"), u"[1,1]", u"a"), T("#1,1¤ab#"));
    // The first occurrence of a key is its own entry in a list written column by column.
    EXPECT_EQ(setValue(T("#1,1¤#11,1¤#"), u"[1,1]", u"z"), T("#1,1¤z#11,1¤#"));
}

TEST(ParenthesisTable, EachParenthesisWithItsLayerAndPlace) {
    EXPECT_EQ(parenthesisTable(u"()", u"(a)(b)"),
              T("#1,1¤1#2,1¤1#3,1¤1#4,1¤1#1,2¤1#2,2¤3#3,2¤4#4,2¤6#"));
    // A closing parenthesis carries the layer of its opening one, so the layers run 1, 2, 2, 1 at
    // the 1-based positions 1, 2, 4 and 5.
    EXPECT_EQ(parenthesisTable(u"()", u"((a))"),
              T("#1,1¤1#2,1¤2#3,1¤2#4,1¤1#1,2¤1#2,2¤2#3,2¤4#4,2¤5#"));
    EXPECT_EQ(parenthesisTable(u"()", u"abc"), u"");
}

// Layer 2 has pairs at positions 3 to 5 and 6 to 8. Only the table shrinks, so its positions must
// go on counting in the unchanged text.
TEST(ParenthesisTable, GroupsOfALayerAreConsumedLeftToRight) {
    const Text text = u"(b(c)(d))";
    const Text table = parenthesisTable(u"()", text);
    EXPECT_EQ(firstGroupOfLayer(text, table, u"2"), u"(c)");
    const Text rest = dropFirstGroupOfLayer(table, u"2");
    EXPECT_EQ(firstGroupOfLayer(text, rest, u"2"), u"(d)");
    EXPECT_TRUE(tableHoldsLayer(rest, u"2"));
    const Text last = dropFirstGroupOfLayer(rest, u"2");
    EXPECT_FALSE(tableHoldsLayer(last, u"2"));
    EXPECT_EQ(firstGroupOfLayer(text, last, u"1"), text);
}

} // namespace
} // namespace tvime
