#pragma once
// The items of a group in canonical notation: the signed groups that stand
// directly inside it, with the operation character before each of them.
// The isolation of the unknown and the evaluation of the other side both take groups
// apart this way.

#include <cstddef>
#include <optional>
#include <vector>

#include "notation/character_sets.h"
#include "notation/text.h"

namespace tvime {

/// One item of a group: its text runs from its sign to its closing parenthesis.
struct GroupItem {
    std::size_t begin = 0; ///< index of the item's sign
    std::size_t end = 0;   ///< one past the item's closing parenthesis
};

/// A group taken apart: where it closes, its items and the operation
/// characters between them (one fewer than items).
struct GroupItems {
    std::size_t close = 0; ///< index of the group's closing parenthesis
    std::vector<GroupItem> items;
    Text operations;
};

/// The index of the parenthesis that closes the one opening at `open`, or
/// nothing when the text ends first.
std::optional<std::size_t> matchingParenthesis(TextView text, std::size_t open);

/// Takes apart the group that opens at index `open`. A group of one term
/// ("(x)", "(12.5)") has no items. Nothing when the group is not in canonical
/// shape: unbalanced, an item without its sign, items not joined by exactly one
/// operation character, or a term mixed with items.
std::optional<GroupItems> readGroupItems(TextView text, std::size_t open);

/// The same into `group`, whose buffers are used again; false where `readGroupItems` gives
/// nothing (`group` then holds no meaning).
bool readGroupItemsInto(TextView text, std::size_t open, GroupItems& group);

/// True when `side` is one signed group as a whole: a sign, "(", and the parenthesis that
/// closes it as the last character ("+(+(2)·+(3))").
bool isSignedGroup(TextView side);

/// The text of one item.
inline TextView itemText(TextView text, const GroupItem& item) {
    return text.substr(item.begin, item.end - item.begin);
}

/// The family of the operations of the group that opens at `open`, as `operationFamily`
/// gives it, or noChar when the group is not in canonical shape; reads the group without
/// keeping its items.
char16_t groupFamily(TextView text, std::size_t open);

/// The one family the operations belong to ('+' for "+" and "-", otherwise the
/// operation itself), or noChar when they are empty or mixed.
char16_t operationFamily(TextView operations);

} // namespace tvime
