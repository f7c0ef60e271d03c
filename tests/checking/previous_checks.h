#pragma once
// The family check of a side as it was written before it kept its groups on the stack:
// every group listed, the first mixed one of the deepest layer looked for at the end.
// Kept for the tests as an oracle.

#include <cstdint>
#include <vector>

#include "notation/character_sets.h"
#include "notation/messages.h"
#include "notation/refusal.h"
#include "notation/text.h"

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

} // namespace tvime::previous_checks
