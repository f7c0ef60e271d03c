#include "checking/operation_families.h"

#include <cstdint>
#include <vector>

#include "notation/character_sets.h"
#include "notation/messages.h"

namespace tvime {

namespace {

enum OperationBit : unsigned {
    additive = 1u,
    multiplying = 2u,
    dividing = 4u,
    raising = 8u,
    rooting = 16u,
};

constexpr CharacterTable isOperationCharacter(sets::operations);

unsigned operationBit(char16_t c) {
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
Refusal mixtureMessage(unsigned operations) {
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

bool isMixed(unsigned operations) {
    const auto has = [operations](unsigned bits) { return (operations & bits) != 0; };
    return (has(additive) && has(multiplying | dividing | raising | rooting)) ||
           (has(multiplying) && has(dividing | raising | rooting)) ||
           (has(dividing) && has(raising | rooting)) || (has(raising) && has(rooting));
}

// A group with the layer it stands on and its number in the order of the openings. Filled
// in when it opens: no field is read before it is set.
struct Group {
    std::int64_t layer;
    std::size_t number;
    unsigned operations;
};

// The groups still open, the outermost first: on the stack itself while they are few.
class GroupStack {
  public:
    void push(const Group& group) {
        if (size_ < inlineCount)
            inline_[size_] = group;
        else
            heap_.push_back(group);
        ++size_;
    }
    void pop() {
        if (size_ > inlineCount)
            heap_.pop_back();
        --size_;
    }
    Group& at(std::size_t i) { return i < inlineCount ? inline_[i] : heap_[i - inlineCount]; }
    Group& back() { return at(size_ - 1); }
    std::size_t size() const { return size_; }

  private:
    static constexpr std::size_t inlineCount = 32;
    Group inline_[inlineCount];
    std::vector<Group> heap_;
    std::size_t size_ = 0;
};

// Walk state: the groups still open and the character before the current one as its
// group sees it, an inner group counting as one stretch of "#". A group's operations are
// all known when it closes; the first mixed group of the deepest layer that has one is
// kept as the walk goes.
struct GroupWalk {
    GroupStack open;
    std::size_t opened = 0;
    char16_t previous = u'(';
    bool found = false;
    Group first{};

    void openGroup() {
        open.push({static_cast<std::int64_t>(open.size()) + 1, opened++, 0});
        previous = u'(';
    }

    void consider(const Group& group) {
        if (!isMixed(group.operations))
            return;
        if (!found || group.layer > first.layer ||
            (group.layer == first.layer && group.number < first.number)) {
            first = group;
            found = true;
        }
    }

    // The outermost group, the side itself, stays open to the end.
    void closeGroup() {
        if (open.size() > 1) {
            consider(open.back());
            open.pop();
        }
        previous = u'#';
    }

    // A sign directly after the opening parenthesis or after an operation
    // belongs to the term or group behind it; any other operation character
    // is an operation of the group.
    void meetOperation(char16_t c) {
        const bool sign = isSign(c) && (previous == u'(' || isOperationCharacter(previous));
        if (!sign)
            open.back().operations |= operationBit(c);
        previous = c;
    }

    void step(char16_t c) {
        if (c == u'(')
            openGroup();
        else if (c == u')')
            closeGroup();
        else if (isOperationCharacter(c))
            meetOperation(c);
        else
            previous = c;
    }
};

} // namespace

Refusal mixedOperationsIn(TextView side) {
    GroupWalk walk;
    walk.openGroup();
    for (const char16_t c : side)
        walk.step(c);
    for (std::size_t i = 0; i < walk.open.size(); ++i)
        walk.consider(walk.open.at(i));
    if (!walk.found)
        return {};
    return mixtureMessage(walk.first.operations);
}

} // namespace tvime
