/*
 * Checks one-based access to characters and the conversion between texts and whole numbers, mainly
 * at their edges.
 */
#include <gtest/gtest.h>

#include "notation/text.h"

namespace tvime {
namespace {

TEST(Text, PositionsCountFromOneAndOutsideIsNoCharacter) {
    const Text abc = u"abc";
    EXPECT_EQ(charAt(abc, 1), u'a');
    EXPECT_EQ(charAt(abc, 3), u'c');
    EXPECT_EQ(charAt(abc, 0), noChar);
    EXPECT_EQ(charAt(abc, 4), noChar);
    EXPECT_FALSE(inSet(charAt(abc, 9), abc));
    // The length is clipped at both ends: from position 0, two places cover 0 and 1, and only
    // position 1 holds a character, so "a" remains.
    EXPECT_EQ(copyFrom(u"abcdef", 2, 3), u"bcd");
    EXPECT_EQ(copyFrom(u"abcdef", 5, 9), u"ef");
    EXPECT_EQ(copyFrom(u"abcdef", 0, 2), u"a");
    EXPECT_EQ(copyFrom(u"abcdef", 7, 1), u"");
}

TEST(Text, WholeNumbers) {
    std::int64_t value = 0;
    EXPECT_TRUE(parseWholeNumber(u"-12", value));
    EXPECT_EQ(value, -12);
    EXPECT_TRUE(parseWholeNumber(u"+7", value));
    EXPECT_EQ(value, 7);
    // The last text has twenty digits, more than a 64-bit integer can hold.
    for (const char16_t* bad : {u"", u"-", u"1.5", u"abc", u"99999999999999999999"})
        EXPECT_FALSE(parseWholeNumber(bad, value)) << "accepted a bad number";
    EXPECT_EQ(toText(-305), u"-305");
    EXPECT_EQ(toText(0), u"0");
}

} // namespace
} // namespace tvime
