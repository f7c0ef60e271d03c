// The canonical form and the double-parenthesis search in their fused, in-place shape
// against the step-by-step texts they replaced: equations the check accepts, and texts
// of any shape over the equation's characters, must give the same text character for
// character.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "checking/double_parenthesis.h"
#include "checking/operation_families.h"
#include "equation_generator.h"
#include "previous_canonical_form.h"
#include "previous_checks.h"
#include "support/test_text.h"

namespace tvime {
namespace {

using test::T;
using test::U8;

// A text over the characters of equations, heavy in parentheses and signs, so that
// double parentheses, stacked signs and unbalanced pairs all turn up.
Text randomText(std::mt19937& random, std::size_t length) {
    static const Text alphabet = u"((())+-+-x5.·:/\\=2";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    Text text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(alphabet[pick(random)]);
    return text;
}

void expectSameForms(const Text& text) {
    namespace previous = previous_canonical;
    SCOPED_TRACE(U8(text));
    EXPECT_EQ(U8(canonicalForm(text)), U8(previous::canonicalForm(text)));
    EXPECT_EQ(U8(removeDoubleParentheses(text)), U8(previous::removeDoubleParentheses(text)));
    EXPECT_EQ(findDoubleParenthesis(text).has_value(), previous::holdsDoubleParenthesis(text));
    EXPECT_EQ(holdsStackedSigns(text), previous::mergeStackedSigns(text) != text);
}

TEST(FusedCanonicalForm, MatchesTheStepByStepFormOnAcceptedEquations) {
    test::EquationGenerator generator(2027);
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        const CheckOutcome checked = checkEquation(T(generator.equation()));
        if (checked.refusal)
            continue;
        ++accepted;
        expectSameForms(checked.checkedText);
        const Text canonical = canonicalForm(checked.checkedText);
        expectSameForms(canonical);
    }
    EXPECT_GT(accepted, 2000);
}

TEST(FusedCanonicalForm, MatchesTheStepByStepFormOnTextsOfAnyShape) {
    std::mt19937 random(4711);
    std::uniform_int_distribution<std::size_t> length(0, 40);
    for (int i = 0; i < 20000; ++i)
        expectSameForms(randomText(random, length(random)));
}

// Texts without parentheses of their own are written side by side, the sides' pairs taken
// out where a side is one term; every shape of side must come out as the chain makes it.
TEST(FusedCanonicalForm, MatchesTheStepByStepFormOnTextsWithoutParentheses) {
    std::mt19937 random(12);
    static const Text alphabet = u"+-x5.·:=2=";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 12);
    for (int i = 0; i < 20000; ++i) {
        Text text;
        const std::size_t n = length(random);
        for (std::size_t k = 0; k < n; ++k)
            text.push_back(alphabet[pick(random)]);
        expectSameForms(text);
    }
}

// Long texts take the chain's links from the heap instead of from the chain itself.
TEST(FusedCanonicalForm, MatchesTheStepByStepFormOnLongTexts) {
    std::mt19937 random(99);
    std::uniform_int_distribution<std::size_t> length(60, 600);
    for (int i = 0; i < 300; ++i)
        expectSameForms(randomText(random, length(random)));
    Text nested = u"x=";
    for (int depth = 0; depth < 200; ++depth)
        nested += depth % 2 == 0 ? u"(" : u"(-";
    nested += u"5";
    nested += Text(200, u')');
    expectSameForms(nested);
}

TEST(FusedCanonicalForm, DoubleParenthesesTakenOutInPlace) {
    struct Case {
        const char* text;
        const char* reduced;
    };
    for (const Case& c : {Case{"((x))=((5))", "(x)=(5)"}, Case{"(-((2)))", "-(2)"},
                          Case{"(+(3)-(4))", "(+(3)-(4))"}, Case{"((", "(("}, Case{"", ""}}) {
        Text text = T(c.text);
        takeOutDoubleParentheses(text);
        EXPECT_EQ(U8(text), c.reduced) << c.text;
    }
}

} // namespace
} // namespace tvime

namespace tvime {
namespace {

// The family check keeps its groups on a stack and the first mixed group as it goes; the
// list of every group it replaced names the same group, so the same message.
TEST(FamilyCheck, NamesTheSameGroupAsTheListOfEveryGroup) {
    std::mt19937 random(31);
    static const Text alphabet = u"(((())))+-·:/\\5x";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 50);
    for (int i = 0; i < 20000; ++i) {
        Text side;
        const std::size_t n = length(random);
        for (std::size_t k = 0; k < n; ++k)
            side.push_back(alphabet[pick(random)]);
        // Deep sides take the stack beyond its first few places.
        if (i % 50 == 0)
            side = Text(40, u'(') + side + Text(40, u')');
        const Refusal now = mixedOperationsIn(side);
        const Refusal before = previous_checks::mixedOperationsIn(side);
        EXPECT_EQ(now, before) << U8(side);
    }
}

} // namespace
} // namespace tvime

namespace tvime {
namespace {

// The check passes over the rules a text without parentheses cannot break; every text, with
// parentheses or without, is refused by the same rule with the same message as when every
// rule was tested.
TEST(EquationCheck, RefusesWithTheSameRuleAsWhenEveryRuleIsTested) {
    test::EquationGenerator generator(7);
    std::mt19937 random(8);
    static const Text alphabet = u"x0123456789.+-·:/\\=() ";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> edits(0, 3);
    std::uniform_int_distribution<int> coin(0, 2);
    int refused = 0;
    for (int i = 0; i < 20000; ++i) {
        Text text = T(generator.equation());
        // Without parentheses now and then, so that the rules passed over are asked for.
        if (coin(random) == 0)
            std::erase_if(text, [](char16_t c) { return c == u'(' || c == u')'; });
        for (int e = edits(random); e > 0 && !text.empty(); --e) {
            const std::size_t at =
                std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
            text[at] = alphabet[pick(random)];
        }
        const CheckOutcome now = checkEquation(text);
        const CheckOutcome before = previous_checks::checkEquation(text);
        EXPECT_EQ(U8(now.checkedText), U8(before.checkedText));
        EXPECT_EQ(now.refusal, before.refusal) << U8(text);
        refused += now.refusal ? 1 : 0;
    }
    EXPECT_GT(refused, 5000);
}

} // namespace
} // namespace tvime
