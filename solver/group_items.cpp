#include "solver/group_items.h"

#include "notation/character_sets.h"

namespace tvime {

// `text[open]` must be "(", since the depth has to rise before a ")" lowers it. For "(+(2))" from
// 0 it runs 1, 2, 1, 0 and gives 5.
std::optional<std::size_t> matchingParenthesis(TextView text, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == u'(') {
            ++depth;
        } else if (text[i] == u')') {
            if (--depth == 0)
                return i;
        }
    }
    return std::nullopt;
}

namespace {

constexpr CharacterTable isOperandCharacter(sets::operandCharacters);
constexpr CharacterTable isOperation(sets::operations);

} // namespace

namespace {

// Walks the group that opens at `open`, calling `item(begin, end)` for each item and
// `operation(c)` for each operation between them; its closing index, or nothing when the
// group is not in canonical shape: one term of operand characters, or signed groups joined
// by one operation each. One reading, the items' parentheses counted as it goes.
template <typename Item, typename Operation>
std::optional<std::size_t> walkGroup(TextView text, std::size_t open, Item item,
                                     Operation operation) {
    if (open >= text.size() || text[open] != u'(')
        return std::nullopt;
    std::size_t at = open + 1;
    if (at < text.size() && isOperandCharacter(text[at])) {
        while (at < text.size() && isOperandCharacter(text[at]))
            ++at;
        if (at < text.size() && text[at] == u')')
            return at;
        return std::nullopt;
    }
    for (;;) {
        // A sign and the item's own group.
        if (at + 1 >= text.size() || !isSign(text[at]) || text[at + 1] != u'(')
            return std::nullopt;
        const std::size_t begin = at;
        std::size_t depth = 1;
        at += 2;
        for (; at < text.size() && depth > 0; ++at) {
            if (text[at] == u'(')
                ++depth;
            else if (text[at] == u')')
                --depth;
        }
        if (depth > 0)
            return std::nullopt;
        item(begin, at);
        // Then either the group's end or one operation character.
        if (at >= text.size())
            return std::nullopt;
        if (text[at] == u')')
            return at;
        if (!isOperation(text[at]))
            return std::nullopt;
        operation(text[at]);
        ++at;
    }
}

} // namespace

bool readGroupItemsInto(TextView text, std::size_t open, GroupItems& group) {
    group.items.clear();
    group.operations.clear();
    const auto close = walkGroup(
        text, open,
        [&](std::size_t begin, std::size_t end) {
            group.items.push_back({begin, end});
        },
        [&](char16_t c) { group.operations.push_back(c); });
    if (!close)
        return false;
    group.close = *close;
    return true;
}

char16_t groupFamily(TextView text, std::size_t open) {
    char16_t family = noChar;
    bool mixed = false;
    const auto close = walkGroup(
        text, open, [](std::size_t, std::size_t) {},
        [&](char16_t c) {
            const char16_t own = isSign(c) ? u'+' : c;
            if (family == noChar)
                family = own;
            else if (own != family)
                mixed = true;
        });
    return close && !mixed ? family : noChar;
}

std::optional<GroupItems> readGroupItems(TextView text, std::size_t open) {
    GroupItems group;
    if (!readGroupItemsInto(text, open, group))
        return std::nullopt;
    return group;
}

char16_t operationFamily(TextView operations) {
    if (operations.empty())
        return noChar;
    // Folding signs makes "+-" one family, while "·+" stays mixed.
    const char16_t family = isSign(operations[0]) ? u'+' : operations[0];
    for (const char16_t op : operations) {
        const char16_t own = isSign(op) ? u'+' : op;
        if (own != family)
            return noChar;
    }
    return family;
}

bool isSignedGroup(TextView side) {
    if (side.size() < 3 || !isSign(side[0]) || side[1] != u'(')
        return false;
    const auto close = matchingParenthesis(side, 1);
    // "+(2)+(3)" fails here: its first group closes at 3, not at 7.
    return close && *close == side.size() - 1;
}

} // namespace tvime
