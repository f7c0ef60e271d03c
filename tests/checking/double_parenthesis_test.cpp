/*
 * Checks the search for the first double parenthesis, a pair whose whole content is another pair
 * with at most one character before it, and the repeated removal of the outer pair. Hand-written
 * cases come first. After them the fast functions are compared with a slow search that tries
 * candidate pairs one after another, and with a removal built on that search. The comparison runs
 * over all short texts of a small alphabet and then over longer random ones. Positions count from
 * 1 throughout.
 */
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "checking/double_parenthesis.h"
#include "notation/scanning.h"
#include "support/table_test.h"

namespace tvime {
namespace {

// The search written out the long way, as a slow reference: every pair of
// candidate numbers a, b in order, with the layers of the parenthesis table.
std::optional<DoubleParenthesis> findByEveryCandidate(TextView text) {
    const auto p = scanParentheses(u"()", text);
    const std::size_t m = p.size();
    // The numbers a and b count parentheses from 1: a is the outer opening, a + 1 the inner
    // opening, b the inner closing and b + 1 the outer closing. The bound is written as a + 1 <= m
    // because m - 1 would wrap around for a text without parentheses.
    for (std::size_t a = 1; a + 1 <= m; ++a) {
        for (std::size_t b = 1; b + 1 <= m; ++b) {
            // The inner opening, number a + 1, has to come before the inner closing, number b.
            if (!(a + 1 < b))
                continue;
            const auto& outerOpen = p[a - 1];
            const auto& innerOpen = p[a];
            const auto& innerClose = p[b - 1];
            const auto& outerClose = p[b];
            if (!outerOpen.opening || !innerOpen.opening || innerClose.opening ||
                outerClose.opening)
                continue;
            // A gap of 1 is "((" and a gap of 2 leaves one character between, as in "(-(". Which
            // character it is plays no part.
            const auto gap = innerOpen.position - outerOpen.position;
            if (gap != 1 && gap != 2)
                continue;
            // Nothing may stand between the two closings, which rules out "((a)·2)".
            if (outerClose.position != innerClose.position + 1)
                continue;
            // Everything between the inner opening and closing must lie deeper than the inner
            // opening. Balance alone would accept "((a)(b))", where the first inner opening and
            // the last inner closing belong to different groups although the counts cancel out.
            bool deeper = true;
            for (std::size_t k = a + 2; k < b; ++k)
                deeper = deeper && p[k - 1].layer > innerOpen.layer;
            // Counts from the inner opening through the inner closing, both included; zero means
            // as many openings as closings.
            long balance = 0;
            for (std::size_t k = a + 1; k <= b; ++k)
                balance += p[k - 1].opening ? 1 : -1;
            if (deeper && balance == 0)
                return DoubleParenthesis{outerOpen.position, outerClose.position};
        }
    }
    return std::nullopt;
}

Text removeOneByOne(Text text) {
    while (const auto found = findByEveryCandidate(text)) {
        // The closing goes first because it stands further right. Erasing the opening first would
        // shift it by one. For "((a))" index 4 is erased, then index 0, which leaves "(a)". Every
        // round shortens the text by two, so the loop ends.
        text.erase(static_cast<std::size_t>(found->outerClosing - 1), 1);
        text.erase(static_cast<std::size_t>(found->outerOpening - 1), 1);
    }
    return text;
}

struct FindCase {
    const char* name;
    const char* text;
    // Zero can stand for none because positions start at 1.
    std::int64_t outerOpening; // 0: none
    std::int64_t outerClosing;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name << ": " << c.text;
}

class FindDouble : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindDouble, FirstOuterPair) {
    const auto found = findDoubleParenthesis(T(GetParam().text));
    if (GetParam().outerOpening == 0) {
        EXPECT_FALSE(found.has_value());
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->outerOpening, GetParam().outerOpening);
    EXPECT_EQ(found->outerClosing, GetParam().outerClosing);
}

// In "x=(+(2+3))·((4))" both groups are doubled, and the one with the leftmost outer opening wins,
// at 3 and 10. In ")((a))" the stray closing in front is passed over.
INSTANTIATE_TEST_SUITE_P(
    DoubleParenthesis, FindDouble,
    ::testing::Values(FindCase{"direct", "((a))", 1, 5}, FindCase{"behind_a_sign", "(-(a))", 1, 6},
                      FindCase{"behind_two_characters_is_none", "(+-(a))", 0, 0},
                      FindCase{"more_after_inner_group", "((a)·2)", 0, 0},
                      FindCase{"more_before_outer_closing", "((a)2)", 0, 0},
                      FindCase{"siblings_inside", "((a)(b))", 0, 0},
                      FindCase{"leftmost_outer_first", "x=(+(2+3))·((4))", 3, 10},
                      FindCase{"inner_of_a_triple_is_found_after_outer", "(((a)))", 1, 7},
                      FindCase{"nested_deeper_than_first", "(a·((b)))", 4, 8},
                      FindCase{"unmatched_closing_before", ")((a))", 2, 6},
                      FindCase{"unmatched_inner_opening", "((a)", 0, 0},
                      FindCase{"no_parentheses", "abc", 0, 0}, FindCase{"empty", "", 0, 0}),
    test::caseName);

// A removal can expose the next double: "(-(-(a)))" becomes "-(-(a))" and then "--(a)". The last
// pair stays, and so does a pair that encloses more than one group, as around the product in the
// third text.
TEST(DoubleParenthesis, RemovalRepeatsFromTheStart) {
    EXPECT_EQ(U8(removeDoubleParentheses(T("(((a)))"))), "(a)");
    EXPECT_EQ(U8(removeDoubleParentheses(T("(-(-(a)))"))), "--(a)");
    EXPECT_EQ(U8(removeDoubleParentheses(T("((x))=((2)·(-(5)))"))), "(x)=((2)·-(5))");
    EXPECT_EQ(U8(removeDoubleParentheses(T("(a)(b)"))), "(a)(b)");
    EXPECT_EQ(U8(removeDoubleParentheses(T(""))), "");
}

// Every text of up to eight characters over "()-a" gives the same first
// double parenthesis and the same text after removal as the long search.
TEST(DoubleParenthesis, AgreesWithEveryCandidateSearchOnAllShortTexts) {
    const std::u16string alphabet = u"()-a";
    // Holds all texts of the current length, beginning with the empty one, so length 0 is compared
    // too.
    std::vector<Text> level{Text()};
    int compared = 0;
    for (int length = 0; length <= 8; ++length) {
        for (const Text& text : level) {
            const auto fast = findDoubleParenthesis(text);
            const auto slow = findByEveryCandidate(text);
            // This has to stop the test on a difference, since the slow result is dereferenced
            // below whenever the fast one has a value.
            ASSERT_EQ(fast.has_value(), slow.has_value()) << U8(text);
            if (fast) {
                ASSERT_EQ(fast->outerOpening, slow->outerOpening) << U8(text);
                ASSERT_EQ(fast->outerClosing, slow->outerClosing) << U8(text);
            }
            ASSERT_EQ(U8(removeDoubleParentheses(text)), U8(removeOneByOne(text))) << U8(text);
            ++compared;
        }
        std::vector<Text> longer;
        longer.reserve(level.size() * alphabet.size());
        for (const Text& text : level)
            for (const char16_t c : alphabet)
                longer.push_back(text + c);
        level = std::move(longer);
    }
    // 1 + 4 + 16 + ... + 65536, the powers of four from 0 to 8, makes 87381. The check fails if
    // the loop skips a length or a text.
    EXPECT_EQ(compared, 87381);
}

// Longer random texts, where nests and chains of doubles are common.
TEST(DoubleParenthesis, AgreesWithEveryCandidateSearchOnLongerRandomTexts) {
    // Repeated characters act as weights: six of the nine are parentheses, so about two thirds of
    // a text are.
    const std::u16string alphabet = u"((()))-+a";
    std::mt19937 random(11u);
    for (int k = 0; k < 3000; ++k) {
        Text text;
        // Lengths start at 9, just past those the exhaustive test covers.
        const int length = std::uniform_int_distribution<int>(9, 40)(random);
        for (int i = 0; i < length; ++i)
            text.push_back(alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                                      1)(random)]);
        ASSERT_EQ(U8(removeDoubleParentheses(text)), U8(removeOneByOne(text))) << U8(text);
    }
}

} // namespace
} // namespace tvime
