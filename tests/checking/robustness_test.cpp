#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "checking/double_parenthesis.h"
#include "equation_generator.h"
#include "notation/character_sets.h"
#include "notation/display_cleanup.h"
#include "notation/messages.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::T;
using test::U8;

const std::set<Text>& checkMessages() {
    namespace m = messages;
    static const std::set<Text> all = {Text(m::oneEqualsSign),
                                       Text(m::oneUnknown),
                                       Text(m::atLeastOneNumber),
                                       Text(m::onlyInputCharacters),
                                       Text(m::balancedInEquation),
                                       Text(m::balancedInSide),
                                       Text(m::operationStandsAlone),
                                       Text(m::pointFirstInNumber),
                                       Text(m::pointLastInNumber),
                                       Text(m::onePointInNumber),
                                       Text(m::sideStart),
                                       Text(m::sideEnd),
                                       Text(m::oneSignBetweenOpenings),
                                       Text(m::oneSignBeforeFirstTerm),
                                       Text(m::openingBeforeClosing),
                                       Text(m::parenthesisLeftOfNumber),
                                       Text(m::parenthesisRightOfNumber),
                                       Text(m::parenthesisLeftOfOperation),
                                       Text(m::parenthesisRightOfOperation),
                                       Text(m::parenthesisLeftOfOpening),
                                       Text(m::parenthesisRightOfOpening),
                                       Text(m::parenthesisLeftOfClosing),
                                       Text(m::parenthesisRightOfClosing),
                                       Text(m::parenthesesAroundNumber),
                                       Text(m::unknownInsideNumber),
                                       Text(m::parenthesesAroundSingleTermSide),
                                       Text(m::doubleParentheses),
                                       Text(m::additiveMixed),
                                       Text(m::multiplicationMixed),
                                       Text(m::divisionMixed),
                                       Text(m::raisingMixed)};
    return all;
}

bool isSubsequence(TextView part, TextView whole) {
    std::size_t k = 0;
    for (const char16_t c : whole)
        if (k < part.size() && part[k] == c)
            ++k;
    return k == part.size();
}

Text without(TextView text, TextView dropped) {
    Text out;
    for (const char16_t c : text)
        if (!inSet(c, dropped))
            out.push_back(c);
    return out;
}

// What the canonical text promises its readers, checked on any accepted equation.
void expectCanonicalShape(TextView checked, TextView canonical) {
    SCOPED_TRACE(U8(checked) + " -> " + U8(canonical));
    ASSERT_FALSE(canonical.empty());
    EXPECT_TRUE(inSet(canonical.front(), sets::signs));
    ASSERT_EQ(std::count(canonical.begin(), canonical.end(), u'='), 1);
    EXPECT_TRUE(inSet(canonical[canonical.find(u'=') + 1], sets::signs));
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        if (canonical[i] == u'(') {
            EXPECT_TRUE(i > 0 && inSet(canonical[i - 1], sets::signs)) << i;
        }
        const bool runStarts = inSet(canonical[i], sets::operandCharacters) &&
                               (i == 0 || !inSet(canonical[i - 1], sets::operandCharacters));
        if (runStarts) {
            EXPECT_TRUE(i > 0 && canonical[i - 1] == u'(') << i;
        }
    }
    EXPECT_FALSE(findDoubleParenthesis(canonical).has_value());
    // Only parentheses and plus signs are added or taken away.
    EXPECT_EQ(U8(without(canonical, u"()+")), U8(without(checked, u"()+")));
    EXPECT_TRUE(isSubsequence(cleanUpForDisplay(canonical), canonical));
}

TEST(Robustness, GeneratedEquationsPassAndKeepTheCanonicalShape) {
    test::EquationGenerator generator(20261215u);
    for (int k = 0; k < 3000; ++k) {
        const Text typed = T(generator.equation());
        const CheckOutcome outcome = checkEquation(typed);
        ASSERT_FALSE(outcome.refusal.has_value()) << U8(typed) << ": " << U8(*outcome.refusal);
        expectCanonicalShape(outcome.checkedText, canonicalForm(outcome.checkedText));
    }
}

// Random texts over the input alphabet and a few strangers: every outcome is
// an acceptance with a well-formed canonical text or one of the check's own
// messages, and the clean-up only ever deletes.
TEST(Robustness, RandomTextsGetAnAcceptanceOrAKnownRefusal) {
    const Text alphabet =
        T("x0123456789.+-·:/\\=()  (())==xx\t#\u00A0") + Text(u"\xD83D\xDE00\xDC00\xD800");
    std::mt19937 random(7u);
    int accepted = 0;
    for (int k = 0; k < 40000; ++k) {
        Text text;
        const int length = std::uniform_int_distribution<int>(0, 24)(random);
        for (int i = 0; i < length; ++i)
            text.push_back(alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() -
                                                                                      1)(random)]);
        const CheckOutcome outcome = checkEquation(text);
        EXPECT_TRUE(isSubsequence(cleanUpForDisplay(text), text)) << U8(text);
        if (outcome.refusal) {
            ASSERT_TRUE(checkMessages().count(*outcome.refusal)) << U8(*outcome.refusal);
            continue;
        }
        ++accepted;
        expectCanonicalShape(outcome.checkedText, canonicalForm(outcome.checkedText));
    }
    EXPECT_GT(accepted, 0);
}

struct LargeCase {
    const char* name;
    Text typed;
    TextView message; // empty: accepted
};

std::vector<LargeCase> largeCases() {
    const std::size_t megabyte = 1u << 20;
    const std::size_t deep = 200000;
    Text nested = u"x=";
    for (std::size_t k = 0; k < deep; ++k)
        nested += u"(1+";
    nested += u"1";
    nested.append(deep, u')');
    Text doubled = u"x=";
    doubled.append(deep, u'(');
    doubled += u"(1+2)";
    doubled.append(deep, u')');
    Text longSum = u"x=1";
    while (longSum.size() < megabyte)
        longSum += u"+2.5-3";
    Text unbalanced = u"x=";
    unbalanced.append(megabyte, u'(');
    unbalanced += u"1";
    Text closingFirst = u"x=1+";
    closingFirst.append(megabyte / 2, u')');
    closingFirst.append(megabyte / 2, u'(');
    closingFirst += u"+1";
    Text surrogates = u"x=1";
    for (std::size_t k = 0; k < megabyte / 2; ++k)
        surrogates += u"\xD83D\xDE00";
    Text controls = u"x=1";
    for (std::size_t k = 0; k < megabyte; ++k)
        controls.push_back(static_cast<char16_t>(k % 32));
    return {
        {"blanks_megabyte", Text(megabyte, u' '), messages::oneEqualsSign},
        {"opening_megabyte", Text(megabyte, u'('), messages::oneEqualsSign},
        {"deeply_nested_sums", nested, {}},
        {"deeply_nested_double", doubled, messages::doubleParentheses},
        {"long_sum", longSum, {}},
        {"unbalanced_openings", unbalanced, messages::balancedInEquation},
        {"closings_before_openings", closingFirst, messages::openingBeforeClosing},
        {"surrogate_pairs", surrogates, messages::onlyInputCharacters},
        {"control_characters", controls, messages::onlyInputCharacters},
    };
}

TEST(Robustness, LargeAndDeepInputsEndInAcceptanceOrTheirRefusal) {
    for (const LargeCase& c : largeCases()) {
        SCOPED_TRACE(c.name);
        const CheckOutcome outcome = checkEquation(c.typed);
        if (!c.message.empty()) {
            ASSERT_TRUE(outcome.refusal.has_value());
            EXPECT_EQ(U8(*outcome.refusal), U8(c.message));
            continue;
        }
        ASSERT_FALSE(outcome.refusal.has_value()) << U8(*outcome.refusal);
        const Text canonical = canonicalForm(outcome.checkedText);
        EXPECT_EQ(canonical.substr(0, 6), u"+(x)=+");
        EXPECT_FALSE(findDoubleParenthesis(canonical).has_value());
        EXPECT_TRUE(isSubsequence(cleanUpForDisplay(canonical), canonical));
    }
}

// The rewriting and the clean-up are meant for checked texts, but any text
// handed to them gives a text, never a fault.
TEST(Robustness, RewritingUncheckedTextsIsSafe) {
    const char* const texts[] = {"",   "=",   "((", "))",     ")(",   "x",
                                 "==", "(=)", "+(", "-(-(-(", "()()="};
    for (const char* text : texts) {
        const Text canonical = canonicalForm(T(text));
        EXPECT_EQ(U8(without(canonical, u"()+")), U8(without(T(text), u"()+"))) << text;
        EXPECT_TRUE(isSubsequence(cleanUpForDisplay(T(text)), T(text))) << text;
    }
}

} // namespace
} // namespace tvime
