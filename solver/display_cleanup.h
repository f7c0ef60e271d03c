#pragma once
// Turns a line in canonical notation back into the way a person writes it,
// by deleting characters only: plus signs that add nothing, the outer
// parentheses of each side and the parentheses around single items.

#include "notation/text.h"

namespace tvime {

/// The line tidied for reading: first the plus signs, then the parentheses.
Text cleanUpForDisplay(TextView text);

/// The first clean-up pass alone: leading plus signs and the plus signs
/// behind "(" and behind operations.
Text removeRedundantPlusSigns(TextView text);

/// The second clean-up pass alone: the parentheses of the sides, then those
/// before and after single items.
Text removeRedundantParentheses(TextView text);

} // namespace tvime
