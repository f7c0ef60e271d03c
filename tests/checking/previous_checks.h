#pragma once
// The equation check as it was written before it passed over the rules a text without
// parentheses cannot break, and the family check of a side before it kept its groups on
// the stack (every group listed, the first mixed one of the deepest layer looked for at
// the end). Kept for the tests as oracles.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "checking/check_equation.h"
#include "notation/character_sets.h"
#include "notation/messages.h"
#include "notation/refusal.h"
#include "notation/scanning.h"
#include "notation/text.h"
#include "previous_canonical_form.h"

namespace tvime::previous_checks {

namespace detail {

enum OperationBit : unsigned {
    additive = 1u,
    multiplying = 2u,
    dividing = 4u,
    raising = 8u,
    rooting = 16u,
};

inline unsigned operationBit(char16_t c) {
    switch (c) {
    case u'+':
    case u'-':
        return additive;
    case u'·':
        return multiplying;
    case u':':
        return dividing;
    case u'/':
        return raising;
    case u'\\':
        return rooting;
    default:
        return 0;
    }
}

// The families a group holds, tested in a fixed order; the first that
// applies names the message.
inline Refusal mixtureMessage(unsigned operations) {
    const auto has = [operations](unsigned bits) { return (operations & bits) != 0; };
    if (has(additive) && has(multiplying | dividing | raising | rooting))
        return messages::additiveMixed;
    if (has(multiplying) && has(dividing | raising | rooting))
        return messages::multiplicationMixed;
    if (has(dividing) && has(raising | rooting))
        return messages::divisionMixed;
    if (has(raising) && has(rooting))
        return messages::raisingMixed;
    return {};
}

struct Group {
    std::int64_t layer = 0;
    unsigned operations = 0;
};

// Walk state: the groups still open (indices into the list of groups) and
// the character before the current one as its group sees it, an inner group
// counting as one stretch of "#".
struct GroupWalk {
    std::vector<Group> groups;
    std::vector<std::size_t> open;
    char16_t previous = u'(';

    void openGroup() {
        open.push_back(groups.size());
        groups.push_back({static_cast<std::int64_t>(open.size()), 0});
        previous = u'(';
    }

    void closeGroup() {
        if (open.size() > 1)
            open.pop_back();
        previous = u'#';
    }

    // A sign directly after the opening parenthesis or after an operation
    // belongs to the term or group behind it; any other operation character
    // is an operation of the group.
    void meetOperation(char16_t c) {
        const bool sign =
            inSet(c, sets::signs) && (previous == u'(' || inSet(previous, sets::operations));
        if (!sign)
            groups[open.back()].operations |= operationBit(c);
        previous = c;
    }

    void step(char16_t c) {
        if (c == u'(')
            openGroup();
        else if (c == u')')
            closeGroup();
        else if (inSet(c, sets::operations))
            meetOperation(c);
        else
            previous = c;
    }
};

} // namespace detail

using namespace detail;

inline Refusal mixedOperationsIn(TextView side) {
    GroupWalk walk;
    walk.openGroup();
    for (const char16_t c : side)
        walk.step(c);
    // Groups are listed by their opening parenthesis, so the first mixed group
    // of the deepest layer that has one is the first met in the visiting order.
    const Group* first = nullptr;
    for (const Group& group : walk.groups) {
        if (!mixtureMessage(group.operations))
            continue;
        if (first == nullptr || group.layer > first->layer)
            first = &group;
    }
    if (first == nullptr)
        return {};
    return mixtureMessage(first->operations);
}

namespace check_detail {

using previous_canonical::holdsDoubleParenthesis;

// The blank-free equation with its two sides; the side with the unknown is
// the one holding "x".
struct Equation {
    TextView text;
    TextView left;
    TextView right;
    TextView withUnknown;
    TextView other;

    std::int64_t length() const { return static_cast<std::int64_t>(text.size()); }
    char16_t at(std::int64_t pos) const { return charAt(text, pos); }
};

inline Text removeBlanks(TextView typed) {
    Text out;
    out.reserve(typed.size());
    for (const char16_t c : typed)
        if (c != u' ')
            out.push_back(c);
    return out;
}

inline Equation splitEquation(TextView text) {
    Equation equation{text, text, TextView(), text, TextView()};
    const auto equals = text.find(u'=');
    if (equals != TextView::npos) {
        equation.left = text.substr(0, equals);
        equation.right = text.substr(equals + 1);
    }
    const bool unknownOnRight = equation.right.find(u'x') != TextView::npos;
    equation.withUnknown = unknownOnRight ? equation.right : equation.left;
    equation.other = unknownOnRight ? equation.left : equation.right;
    return equation;
}

// A rule that holds for each side alone: the refusal of the side with the unknown comes first.
template <typename SideRule> inline Refusal onEachSide(const Equation& e, SideRule rule) {
    if (Refusal refusal = rule(e.withUnknown))
        return refusal;
    return rule(e.other);
}

inline std::size_t occurrences(TextView text, char16_t c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

// Membership in one character set, looked up in a table: every character of
// the sets the rules test lies below U+0100, and noChar belongs to none.
class CharacterTable {
  public:
    constexpr explicit CharacterTable(TextView set) {
        for (const char16_t c : set)
            member_[c] = true;
    }
    constexpr bool operator()(char16_t c) const { return c < member_.size() && member_[c]; }

  private:
    std::array<bool, 256> member_{};
};

inline constexpr CharacterTable isOperation(sets::operations);
inline constexpr CharacterTable isSign(sets::signs);
inline constexpr CharacterTable isInputCharacter(sets::inputAlphabet);
inline constexpr CharacterTable isTypedTermCharacter(sets::typedTermCharacters);
inline constexpr CharacterTable isOperandCharacter(sets::operandCharacters);
inline constexpr CharacterTable isSideStart(sets::sideStart);
inline constexpr CharacterTable isSideEnd(sets::sideEnd);
inline constexpr CharacterTable isNonAdditiveOperation(sets::nonAdditiveOperations);
inline constexpr CharacterTable isOpening(u"(");
inline constexpr CharacterTable isClosing(u")");

// Calls `visit` with each maximal run of `set` in `text`, left to right,
// together with its 1-based start; stops at the first refusal.
template <typename Visit>
inline Refusal firstRefusalOverRuns(const CharacterTable& inRun, TextView text, Visit visit) {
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

inline Refusal requireOneEqualsSign(const Equation& e) {
    if (occurrences(e.text, u'=') != 1)
        return messages::oneEqualsSign;
    return {};
}

inline Refusal requireOneUnknown(const Equation& e) {
    if (occurrences(e.text, u'x') != 1)
        return messages::oneUnknown;
    return {};
}

inline Refusal requireANumberCharacter(const Equation& e) {
    if (e.text.find_first_of(sets::numberCharacters) == TextView::npos)
        return messages::atLeastOneNumber;
    return {};
}

inline Refusal requireInputAlphabet(const Equation& e) {
    for (const char16_t c : e.text)
        if (!isInputCharacter(c))
            return messages::onlyInputCharacters;
    return {};
}

inline bool balanced(TextView text) {
    return occurrences(text, u'(') == occurrences(text, u')');
}

inline Refusal requireBalancedEquation(const Equation& e) {
    if (!balanced(e.text))
        return messages::balancedInEquation;
    return {};
}

inline Refusal requireBalancedSides(const Equation& e) {
    if (!balanced(e.left) || !balanced(e.right))
        return messages::balancedInSide;
    return {};
}

// An operation may be followed by one sign, and that sign by no operation.
inline Refusal requireLoneOperations(const Equation& e) {
    for (std::int64_t p = 1; p <= e.length() - 2; ++p) {
        if (!isOperation(e.at(p)) || isOperation(e.at(p - 1)))
            continue;
        const char16_t next = e.at(p + 1);
        if (isOperation(next) && (!isSign(next) || isOperation(e.at(p + 2))))
            return messages::operationStandsAlone;
    }
    return {};
}

inline Refusal requireWellPlacedPoints(const Equation& e) {
    return firstRefusalOverRuns(isTypedTermCharacter, e.text,
                                [](TextView term, std::int64_t) -> Refusal {
                                    if (term.front() == u'.')
                                        return messages::pointFirstInNumber;
                                    if (term.back() == u'.')
                                        return messages::pointLastInNumber;
                                    if (occurrences(term, u'.') > 1)
                                        return messages::onePointInNumber;
                                    return {};
                                });
}

inline Refusal sideEndsRefusal(TextView side) {
    if (side.empty() || !isSideStart(side.front()))
        return messages::sideStart;
    if (!isSideEnd(side.back()))
        return messages::sideEnd;
    return {};
}

inline Refusal requireSideEnds(const Equation& e) {
    return onEachSide(e, sideEndsRefusal);
}

// "(" directly followed by two signs and another "(".
inline Refusal requireOneSignBetweenOpenings(const Equation& e) {
    for (std::int64_t p = 1; p <= e.length() - 3; ++p) {
        if (e.at(p) == u'(' && isSign(e.at(p + 1)) && isSign(e.at(p + 2)) && e.at(p + 3) == u'(')
            return messages::oneSignBetweenOpenings;
    }
    return {};
}

// An operation followed by a sign where a layer starts: at the very start,
// after "=" or after any "(".
inline Refusal requireOneSignBeforeFirstTerm(const Equation& e) {
    for (std::int64_t start = 0; start <= e.length(); ++start) {
        const bool layerStarts = start == 0 || e.at(start) == u'=' || e.at(start) == u'(';
        if (layerStarts && isOperation(e.at(start + 1)) && isSign(e.at(start + 2)))
            return messages::oneSignBeforeFirstTerm;
    }
    return {};
}

inline bool closesBeforeOpening(TextView side) {
    std::int64_t open = 0;
    for (const char16_t c : side) {
        if (c == u'(')
            ++open;
        if (c == u')' && --open < 0)
            return true;
    }
    return false;
}

inline Refusal requireOpeningBeforeClosing(const Equation& e) {
    if (closesBeforeOpening(e.left) || closesBeforeOpening(e.right))
        return messages::openingBeforeClosing;
    return {};
}

inline Refusal requireTermsApartFromGroups(const Equation& e) {
    for (std::int64_t p = 1; p <= e.length(); ++p) {
        if (!isOperandCharacter(e.at(p)))
            continue;
        if (e.at(p - 1) == u')')
            return messages::parenthesisLeftOfNumber;
        if (e.at(p + 1) == u'(')
            return messages::parenthesisRightOfNumber;
    }
    return {};
}

// Inside the text (not at its ends), a character of `set` may not have
// `left` just before it nor `right` just after it.
inline Refusal firstForbiddenNeighbour(const Equation& e, const CharacterTable& checked,
                                       char16_t left, TextView leftMessage, char16_t right,
                                       TextView rightMessage) {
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

inline Refusal requireOperandsAroundOperations(const Equation& e) {
    return firstForbiddenNeighbour(e, isNonAdditiveOperation, u'(',
                                   messages::parenthesisLeftOfOperation, u')',
                                   messages::parenthesisRightOfOperation);
}

inline Refusal requireContentAroundOpenings(const Equation& e) {
    return firstForbiddenNeighbour(e, isOpening, u')', messages::parenthesisLeftOfOpening, u')',
                                   messages::parenthesisRightOfOpening);
}

inline Refusal requireContentAroundClosings(const Equation& e) {
    return firstForbiddenNeighbour(e, isClosing, u'(', messages::parenthesisLeftOfClosing, u'(',
                                   messages::parenthesisRightOfClosing);
}

inline Refusal requireBareTerms(const Equation& e) {
    return firstRefusalOverRuns(
        isTypedTermCharacter, e.text, [&e](TextView term, std::int64_t start) -> Refusal {
            const std::int64_t end = start + static_cast<std::int64_t>(term.size()) - 1;
            if (e.at(start - 1) == u'(' && e.at(end + 1) == u')')
                return messages::parenthesesAroundNumber;
            if (term.size() > 1 && term.find(u'x') != TextView::npos)
                return messages::unknownInsideNumber;
            return {};
        });
}

inline bool isParenthesisedSignedTerm(TextView side) {
    return side.size() >= 3 && side.front() == u'(' && isSign(side[1]) && side.back() == u')' &&
           countRuns(sets::typedTermCharacters, side) == 1;
}

inline Refusal requireBareSingleTermSides(const Equation& e) {
    if (isParenthesisedSignedTerm(e.left) || isParenthesisedSignedTerm(e.right))
        return messages::parenthesesAroundSingleTermSide;
    return {};
}

inline Refusal requireNoDoubleParentheses(const Equation& e) {
    if (holdsDoubleParenthesis(e.text))
        return messages::doubleParentheses;
    return {};
}

inline Refusal requireOneFamilyPerGroup(const Equation& e) {
    return onEachSide(e, previous_checks::mixedOperationsIn);
}

// A sign or an operation directly before ")" leaves its right operand out: "(5+)",
// "(x-)", a group "(-)" holding only a sign. Tested after every other rule, so an
// equation they refuse keeps its message.
inline Refusal requireOperandBeforeClosing(const Equation& e) {
    for (std::int64_t p = 1; p < e.length(); ++p)
        if (isOperation(e.at(p)) && e.at(p + 1) == u')')
            return messages::parenthesisRightOfOperation;
    return {};
}

using Rule = Refusal (*)(const Equation&);

// The rules in the order they are tested; later rules rely on the earlier
// ones (one "=", balanced sides, parentheses opened before they close).
inline constexpr std::array<Rule, 21> rules = {
    requireOneEqualsSign,
    requireOneUnknown,
    requireANumberCharacter,
    requireInputAlphabet,
    requireBalancedEquation,
    requireBalancedSides,
    requireLoneOperations,
    requireWellPlacedPoints,
    requireSideEnds,
    requireOneSignBetweenOpenings,
    requireOneSignBeforeFirstTerm,
    requireOpeningBeforeClosing,
    requireTermsApartFromGroups,
    requireOperandsAroundOperations,
    requireContentAroundOpenings,
    requireContentAroundClosings,
    requireBareTerms,
    requireBareSingleTermSides,
    requireNoDoubleParentheses,
    requireOneFamilyPerGroup,
    requireOperandBeforeClosing,
};

} // namespace check_detail

inline CheckOutcome checkEquation(TextView typed) {
    CheckOutcome outcome{check_detail::removeBlanks(typed), {}};
    const check_detail::Equation equation = check_detail::splitEquation(outcome.checkedText);
    for (const check_detail::Rule rule : check_detail::rules) {
        if (Refusal refusal = rule(equation)) {
            outcome.refusal = Text(*refusal);
            break;
        }
    }
    return outcome;
}

} // namespace tvime::previous_checks
