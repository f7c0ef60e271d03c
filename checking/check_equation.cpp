/*
 * Checks a typed equation before it is solved and gives back its blank-free text, with the message
 * of the first broken rule if there is one. The text is split once into two sides, held as views,
 * and a fixed table of rules is run over them in order. Each rule returns an empty Refusal to let
 * the equation pass or a message to stop the run. Later rules lean on what earlier ones have
 * settled, so the table's order decides both which message appears and what a rule may assume.
 */
#include "checking/check_equation.h"

#include <algorithm>
#include <array>

#include "checking/double_parenthesis.h"
#include "checking/operation_families.h"
#include "notation/character_sets.h"
#include "notation/messages.h"
#include "notation/scanning.h"

namespace tvime {

namespace {

// The blank-free equation with its two sides; the side with the unknown is
// the one holding "x".
struct Equation {
    // The five views point into text owned by the caller, which must outlive the Equation and stay
    // unchanged while it is in use.
    TextView text;
    TextView left;
    TextView right;
    TextView withUnknown;
    TextView other;

    std::int64_t length() const { return static_cast<std::int64_t>(text.size()); }
    // Positions count from 1. Rules also ask for position 0 and for positions just past the end,
    // so they rely on charAt answering there with a character that no tested set holds.
    char16_t at(std::int64_t pos) const { return charAt(text, pos); }
};

Text removeBlanks(TextView typed) {
    // Drops the plain space alone; other white space stays in the text and is left to the rules.
    Text out;
    out.reserve(typed.size());
    for (const char16_t c : typed)
        if (c != u' ')
            out.push_back(c);
    return out;
}

Equation splitEquation(TextView text) {
    // Without "=" the whole text counts as the left side and the right side is empty. With
    // several, the split is at the first: "x=1=2" gives "x" and "1=2". Both cases are refused by
    // requireOneEqualsSign, the first rule to run.
    Equation equation{text, text, TextView(), text, TextView()};
    const auto equals = text.find(u'=');
    if (equals != TextView::npos) {
        equation.left = text.substr(0, equals);
        equation.right = text.substr(equals + 1);
    }
    // The left side is taken when neither side holds "x", the right when both do;
    // requireOneUnknown refuses those equations before a rule uses this choice.
    const bool unknownOnRight = equation.right.find(u'x') != TextView::npos;
    equation.withUnknown = unknownOnRight ? equation.right : equation.left;
    equation.other = unknownOnRight ? equation.left : equation.right;
    return equation;
}

// A rule that holds for each side alone: the refusal of the side with the unknown comes first.
template <typename SideRule> Refusal onEachSide(const Equation& e, SideRule rule) {
    if (Refusal refusal = rule(e.withUnknown))
        return refusal;
    return rule(e.other);
}

std::size_t occurrences(TextView text, char16_t c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// Every character of the sets the rules test lies below U+0100.
constexpr CharacterTable isOperation(sets::operations);
constexpr CharacterTable isSign(sets::signs);
constexpr CharacterTable isInputCharacter(sets::inputAlphabet);
constexpr CharacterTable isTypedTermCharacter(sets::typedTermCharacters);
constexpr CharacterTable isOperandCharacter(sets::operandCharacters);
constexpr CharacterTable isSideStart(sets::sideStart);
constexpr CharacterTable isSideEnd(sets::sideEnd);
constexpr CharacterTable isNonAdditiveOperation(sets::nonAdditiveOperations);
constexpr CharacterTable isOpening(u"(");
constexpr CharacterTable isClosing(u")");

// Calls `visit` with each maximal run of `set` in `text`, left to right,
// together with its 1-based start; stops at the first refusal.
template <typename Visit>
Refusal firstRefusalOverRuns(const CharacterTable& inRun, TextView text, Visit visit) {
    // Here start counts from 0, but visit receives it plus 1, ready for Equation::at: a run
    // beginning at index 3 is reported as 4. Runs handed over hold at least one character, so
    // visit may call front() and back().
    std::size_t start = 0;
    while (start < text.size()) {
        if (!inRun(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && inRun(text[end]))
            ++end;
        if (Refusal refusal =
                visit(text.substr(start, end - start), static_cast<std::int64_t>(start) + 1))
            return refusal;
        start = end;
    }
    return {};
}

Refusal requireOneEqualsSign(const Equation& e) {
    if (occurrences(e.text, u'=') != 1)
        return messages::oneEqualsSign;
    return {};
}

Refusal requireOneUnknown(const Equation& e) {
    if (occurrences(e.text, u'x') != 1)
        return messages::oneUnknown;
    return {};
}

constexpr CharacterTable isNumberCharacter(sets::numberCharacters);

Refusal requireANumberCharacter(const Equation& e) {
    if (std::none_of(e.text.begin(), e.text.end(), isNumberCharacter))
        return messages::atLeastOneNumber;
    return {};
}

Refusal requireInputAlphabet(const Equation& e) {
    for (const char16_t c : e.text)
        if (!isInputCharacter(c))
            return messages::onlyInputCharacters;
    return {};
}

bool balanced(TextView text) {
    // Compares counts and not order, so ")x(" passes here; closesBeforeOpening catches it later.
    return occurrences(text, u'(') == occurrences(text, u')');
}

Refusal requireBalancedEquation(const Equation& e) {
    if (!balanced(e.text))
        return messages::balancedInEquation;
    return {};
}

Refusal requireBalancedSides(const Equation& e) {
    // Needed besides the check of the whole equation: "(x=3)" has one of each parenthesis, but its
    // left side "(x" has no closing one.
    if (!balanced(e.left) || !balanced(e.right))
        return messages::balancedInSide;
    return {};
}

// An operation may be followed by one sign, and that sign by no operation.
Refusal requireLoneOperations(const Equation& e) {
    // A run of operations is judged from its first one, hence the skip when another operation
    // stands before. "3+-x" passes, while "3+--x" is refused because a third operation follows the
    // sign. Stopping at length - 2 keeps p + 2 inside the text.
    for (std::int64_t p = 1; p <= e.length() - 2; ++p) {
        if (!isOperation(e.at(p)) || isOperation(e.at(p - 1)))
            continue;
        const char16_t next = e.at(p + 1);
        if (isOperation(next) && (!isSign(next) || isOperation(e.at(p + 2))))
            return messages::operationStandsAlone;
    }
    return {};
}

Refusal requireWellPlacedPoints(const Equation& e) {
    return firstRefusalOverRuns(isTypedTermCharacter, e.text,
                                [](TextView term, std::int64_t) -> Refusal {
                                    // The order picks the message: a lone "." is reported as a
                                    // point standing first, though it also stands last.
                                    if (term.front() == u'.')
                                        return messages::pointFirstInNumber;
                                    if (term.back() == u'.')
                                        return messages::pointLastInNumber;
                                    if (occurrences(term, u'.') > 1)
                                        return messages::onePointInNumber;
                                    return {};
                                });
}

Refusal sideEndsRefusal(TextView side) {
    // The empty test comes first because front() and back() need a character; an empty side, as in
    // "x=", gets the message about the start.
    if (side.empty() || !isSideStart(side.front()))
        return messages::sideStart;
    if (!isSideEnd(side.back()))
        return messages::sideEnd;
    return {};
}

Refusal requireSideEnds(const Equation& e) {
    return onEachSide(e, sideEndsRefusal);
}

// "(" directly followed by two signs and another "(".
Refusal requireOneSignBetweenOpenings(const Equation& e) {
    // Catches "(+-(", which requireLoneOperations lets through since an operation may carry one
    // sign.
    for (std::int64_t p = 1; p <= e.length() - 3; ++p) {
        if (e.at(p) == u'(' && isSign(e.at(p + 1)) && isSign(e.at(p + 2)) && e.at(p + 3) == u'(')
            return messages::oneSignBetweenOpenings;
    }
    return {};
}

// An operation followed by a sign where a layer starts: at the very start,
// after "=" or after any "(".
Refusal requireOneSignBeforeFirstTerm(const Equation& e) {
    // Position 0 stands for the place before the first character, so in "-+x=3" the characters at
    // 1 and 2 are tested and refused.
    for (std::int64_t start = 0; start <= e.length(); ++start) {
        const bool layerStarts = start == 0 || e.at(start) == u'=' || e.at(start) == u'(';
        if (layerStarts && isOperation(e.at(start + 1)) && isSign(e.at(start + 2)))
            return messages::oneSignBeforeFirstTerm;
    }
    return {};
}

bool closesBeforeOpening(TextView side) {
    std::int64_t open = 0;
    for (const char16_t c : side) {
        if (c == u'(')
            ++open;
        // The count drops below zero at the first ")" that has no "(" before it. A surplus of "("
        // at the end needs no test, since the sides are already known to balance.
        if (c == u')' && --open < 0)
            return true;
    }
    return false;
}

Refusal requireOpeningBeforeClosing(const Equation& e) {
    if (closesBeforeOpening(e.left) || closesBeforeOpening(e.right))
        return messages::openingBeforeClosing;
    return {};
}

Refusal requireTermsApartFromGroups(const Equation& e) {
    for (std::int64_t p = 1; p <= e.length(); ++p) {
        if (!isOperandCharacter(e.at(p)))
            continue;
        // Refuses "(2+x)3" here and "3(2+x)" below: a product needs its operation written out.
        if (e.at(p - 1) == u')')
            return messages::parenthesisLeftOfNumber;
        if (e.at(p + 1) == u'(')
            return messages::parenthesisRightOfNumber;
    }
    return {};
}

// Inside the text (not at its ends), a character of `set` may not have
// `left` just before it nor `right` just after it.
Refusal firstForbiddenNeighbour(const Equation& e, const CharacterTable& checked, char16_t left,
                                TextView leftMessage, char16_t right, TextView rightMessage) {
    // The range leaves out both end characters, so both neighbours lie inside the text. When both
    // are forbidden, the left message wins.
    for (std::int64_t p = 2; p <= e.length() - 1; ++p) {
        if (!checked(e.at(p)))
            continue;
        if (e.at(p - 1) == left)
            return leftMessage;
        if (e.at(p + 1) == right)
            return rightMessage;
    }
    return {};
}

Refusal requireOperandsAroundOperations(const Equation& e) {
    // Signs are left out because "(-" is a valid start of a group; a sign before ")" is refused by
    // requireOperandBeforeClosing.
    return firstForbiddenNeighbour(e, isNonAdditiveOperation, u'(',
                                   messages::parenthesisLeftOfOperation, u')',
                                   messages::parenthesisRightOfOperation);
}

Refusal requireContentAroundOpenings(const Equation& e) {
    return firstForbiddenNeighbour(e, isOpening, u')', messages::parenthesisLeftOfOpening, u')',
                                   messages::parenthesisRightOfOpening);
}

Refusal requireContentAroundClosings(const Equation& e) {
    // Not a mere repeat of the rule for openings: in "()+x=3" the "(" stands first, outside the
    // tested range, and it is the ")" at position 2 that is refused.
    return firstForbiddenNeighbour(e, isClosing, u'(', messages::parenthesisLeftOfClosing, u'(',
                                   messages::parenthesisRightOfClosing);
}

Refusal requireBareTerms(const Equation& e) {
    return firstRefusalOverRuns(
        isTypedTermCharacter, e.text, [&e](TextView term, std::int64_t start) -> Refusal {
            // Position of the term's last character: in "(12)+x=3" the term starts at 2 and ends
            // at 2 + 2 - 1 = 3, so positions 1 and 4 are tested for the pair.
            const std::int64_t end = start + static_cast<std::int64_t>(term.size()) - 1;
            if (e.at(start - 1) == u'(' && e.at(end + 1) == u')')
                return messages::parenthesesAroundNumber;
            // "x" has to be a term by itself, so "2x" is refused.
            if (term.size() > 1 && term.find(u'x') != TextView::npos)
                return messages::unknownInsideNumber;
            return {};
        });
}

bool isParenthesisedSignedTerm(TextView side) {
    // The size test guards side[1]. "(-3)" matches with one run of term characters, "(-3+x)" has
    // two, and "(-)" has none and is left to requireOperandBeforeClosing.
    return side.size() >= 3 && side.front() == u'(' && isSign(side[1]) && side.back() == u')' &&
           countRuns(sets::typedTermCharacters, side) == 1;
}

Refusal requireBareSingleTermSides(const Equation& e) {
    if (isParenthesisedSignedTerm(e.left) || isParenthesisedSignedTerm(e.right))
        return messages::parenthesesAroundSingleTermSide;
    return {};
}

Refusal requireNoDoubleParentheses(const Equation& e) {
    if (findDoubleParenthesis(e.text))
        return messages::doubleParentheses;
    return {};
}

Refusal requireOneFamilyPerGroup(const Equation& e) {
    return onEachSide(e, mixedOperationsIn);
}

// A sign or an operation directly before ")" leaves its right operand out: "(5+)",
// "(x-)", a group "(-)" holding only a sign. Tested after every other rule, so an
// equation they refuse keeps its message.
Refusal requireOperandBeforeClosing(const Equation& e) {
    for (std::int64_t p = 1; p < e.length(); ++p)
        if (isOperation(e.at(p)) && e.at(p + 1) == u')')
            return messages::parenthesisRightOfOperation;
    return {};
}

using Rule = Refusal (*)(const Equation&);

// A rule, and whether it can only be broken where the equation holds a parenthesis.
struct CheckedRule {
    Rule rule;
    // Must stay false for a rule that can refuse a text without parentheses, because checkEquation
    // skips the flagged ones there. requireBareTerms, for instance, also refuses "2x".
    bool needsParentheses;
};

// The rules in the order they are tested; later rules rely on the earlier
// ones (one "=", balanced sides, parentheses opened before they close).
constexpr std::array<CheckedRule, 21> rules = {{
    {requireOneEqualsSign, false},
    {requireOneUnknown, false},
    {requireANumberCharacter, false},
    {requireInputAlphabet, false},
    {requireBalancedEquation, true},
    {requireBalancedSides, true},
    {requireLoneOperations, false},
    {requireWellPlacedPoints, false},
    {requireSideEnds, false},
    {requireOneSignBetweenOpenings, true},
    {requireOneSignBeforeFirstTerm, false},
    {requireOpeningBeforeClosing, true},
    {requireTermsApartFromGroups, true},
    {requireOperandsAroundOperations, true},
    {requireContentAroundOpenings, true},
    {requireContentAroundClosings, true},
    {requireBareTerms, false},
    {requireBareSingleTermSides, true},
    {requireNoDoubleParentheses, true},
    {requireOneFamilyPerGroup, false},
    {requireOperandBeforeClosing, true},
}};

} // namespace

CheckOutcome checkEquation(TextView typed) {
    CheckOutcome outcome{removeBlanks(typed), {}};
    // The views refer to outcome.checkedText, so that text must not be changed before the loop
    // ends.
    const Equation equation = splitEquation(outcome.checkedText);
    const bool parentheses = std::any_of(outcome.checkedText.begin(), outcome.checkedText.end(),
                                         [](char16_t c) { return c == u'(' || c == u')'; });
    // For "x+2=5" the eleven flagged rules are skipped and ten are run.
    for (const auto& [rule, needsParentheses] : rules) {
        if (needsParentheses && !parentheses)
            continue;
        if (Refusal refusal = rule(equation)) {
            // The first refusal ends the run, so one message is reported even if several rules are
            // broken; checkedText stays filled in either case.
            outcome.refusal = Text(*refusal);
            break;
        }
    }
    return outcome;
}

} // namespace tvime
