/*
 * Checks on short literal lines how characters are grouped into runs and gaps, and how parentheses
 * are given layers.
 */
#include <gtest/gtest.h>

#include "notation/character_sets.h"
#include "notation/scanning.h"

namespace tvime {
namespace {

// Adjacent members of the set form one run: in "+(+(2)++(x))=+(5)" the "++" counts once, which
// makes four runs rather than five.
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

TEST(Scanning, DeepestLayer) {
    EXPECT_EQ(deepestLayer(u"()", u"abc"), u"0");
    EXPECT_EQ(deepestLayer(u"()", u"((a))"), u"2");
    EXPECT_EQ(deepestLayer(u"()", u"(a)(b)"), u"1");
}

TEST(Scanning, SiblingGroupsShareALayer) {
    // The layers run 1, 2, 2, 2, 2, 1, 1, 1; index 3 opens "(x)" and index 6 opens "(5)".
    const auto parentheses = scanParentheses(u"()", u"+(+(2)++(x))=+(5)");
    ASSERT_EQ(parentheses.size(), 8u);
    EXPECT_EQ(parentheses.front().layer, 1);
    EXPECT_EQ(parentheses[1].layer, 2);
    EXPECT_EQ(parentheses[3].layer, 2);
    EXPECT_EQ(parentheses[6].layer, 1);
}

} // namespace
} // namespace tvime
