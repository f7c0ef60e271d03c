/*
 * Takes nested groups apart by counting parentheses, working with indexes into the caller's text.
 * readGroupItems finds the group's end with matchingParenthesis, then calls it again to step over
 * each item whole, so deeper groups stay unopened until a caller reads them in turn.
 */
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

// A group without inner parentheses holds one term of operand characters.
bool holdsOneTerm(TextView text, std::size_t open, std::size_t close) {
    // The loop below would accept "()", having no character to reject.
    if (close == open + 1)
        return false;
    for (std::size_t i = open + 1; i < close; ++i)
        if (!inSet(text[i], sets::operandCharacters))
            return false;
    return true;
}

} // namespace

std::optional<GroupItems> readGroupItems(TextView text, std::size_t open) {
    if (open >= text.size() || text[open] != u'(')
        return std::nullopt;
    const auto close = matchingParenthesis(text, open);
    if (!close)
        return std::nullopt;
    GroupItems group;
    group.close = *close;
    if (text.substr(open + 1, *close - open - 1).find(u'(') == TextView::npos) {
        if (!holdsOneTerm(text, open, *close))
            return std::nullopt;
        return group;
    }
    // Walk the items: sign, group, then either the end or one operation character.
    std::size_t at = open + 1;
    for (;;) {
        // The bound also refuses a trailing operation: in "(+(2)·)" `at` reaches the closing
        // parenthesis at 6 with no item left.
        if (at + 1 >= *close || !isSign(text[at]) || text[at + 1] != u'(')
            return std::nullopt;
        const auto itemClose = matchingParenthesis(text, at + 1);
        if (!itemClose || *itemClose >= *close)
            return std::nullopt;
        group.items.push_back({at, *itemClose + 1});
        at = *itemClose + 1;
        if (at == *close)
            return group;
        if (!inSet(text[at], sets::operations))
            return std::nullopt;
        group.operations.push_back(text[at]);
        ++at;
    }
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
