#include <gtest/gtest.h>

#include "notation/character_sets.h"
#include "notation/scanning.h"
#include "reference/keyed_lists.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using reference::dropFirstGroupOfLayer;
using reference::firstGroupOfLayer;
using reference::parenthesisTable;
using reference::tableHoldsLayer;

using test::T;

TEST(Scanning, RunsAndGaps) {
    EXPECT_EQ(runList(sets::operandCharacters, u"12+x=3.5"), u"12#x#3.5#");
    EXPECT_EQ(runCount(sets::operandCharacters, u"12+x=3.5"), u"3");
    EXPECT_EQ(runCount(u"+", u"+(+(2)++(x))=+(5)"), u"4");
    EXPECT_EQ(gapCount(u"=", u"abc"), u"1");
    EXPECT_EQ(gapCount(u"=", u""), u"0");
    EXPECT_EQ(gapList(u"=", u"(a)=(b)"), u"(a)#(b)#");
    EXPECT_EQ(runList(u"+", u""), u"");
    EXPECT_EQ(runCount(u"+", u""), u"0");
}

TEST(Scanning, ParenthesisTable) {
    EXPECT_EQ(parenthesisTable(u"()", u"(a)(b)"),
              T("#1,1¤1#2,1¤1#3,1¤1#4,1¤1#1,2¤1#2,2¤3#3,2¤4#4,2¤6#"));
    EXPECT_EQ(parenthesisTable(u"()", u"((a))"),
              T("#1,1¤1#2,1¤2#3,1¤2#4,1¤1#1,2¤1#2,2¤2#3,2¤4#4,2¤5#"));
    EXPECT_EQ(parenthesisTable(u"()", u"abc"), u"");
    EXPECT_EQ(deepestLayer(u"()", u"abc"), u"0");
    EXPECT_EQ(deepestLayer(u"()", u"((a))"), u"2");
    EXPECT_EQ(deepestLayer(u"()", u"(a)(b)"), u"1");
}

TEST(Scanning, SiblingGroupsShareALayer) {
    const auto parentheses = scanParentheses(u"()", u"+(+(2)++(x))=+(5)");
    ASSERT_EQ(parentheses.size(), 8u);
    EXPECT_EQ(parentheses.front().layer, 1);
    EXPECT_EQ(parentheses[1].layer, 2);
    EXPECT_EQ(parentheses[3].layer, 2);
    EXPECT_EQ(parentheses[6].layer, 1);
}

TEST(Scanning, GroupsOfALayerAreConsumedLeftToRight) {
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
