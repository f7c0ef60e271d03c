#pragma once
// Turns a line in canonical notation back into the way a person writes it,
// by deleting characters only: plus signs that add nothing, the outer
// parentheses of each side and the parentheses around single items.

#include <cstddef>

#include "notation/text.h"

namespace tvime {

/// Tidies one line after another in buffers it keeps, so a report of many
/// lines is tidied without an allocation per line. Each of the two passes reads
/// its input once from left to right.
class DisplayCleaner {
  public:
    /// The line tidied for reading; the view is valid until the next call.
    TextView cleanUp(TextView text);

    /// A report line in ordinary notation: a line written canonically (it begins with a
    /// sign or "(") is tidied, and one ending in "=" keeps its "="; any other line is
    /// given back as it is. The view is valid until the next call.
    TextView tidyLine(TextView line);

    /// A tidied report line whose zeros lose the minus signs before them: "-0.000=" gives
    /// "0.000=", "x=-0" gives "x=0", "(0·(A/-0))" gives "(0·(A/0))"; the operation of "5-0"
    /// stays. The view is `tidied` itself or valid until the next call.
    TextView withoutSignedZeros(TextView tidied);

    /// The first pass alone; the view is valid until the next call.
    TextView removePlusSigns(TextView text);

    /// The second pass alone; the view is valid until the next call.
    TextView removeParentheses(TextView text);

    /// Gives back the room of buffers that grew beyond `units` units, so that a cleaner
    /// kept from one report to the next holds no long line's room.
    void keepAtMost(std::size_t units);

  private:
    Text withoutPlusSigns_;
    Text cleaned_;
    Text zeros_;
};

/// The line tidied for reading: first the plus signs, then the parentheses.
Text cleanUpForDisplay(TextView text);

/// The first clean-up pass alone: leading plus signs and the plus signs
/// behind "(" and behind operations.
Text removeRedundantPlusSigns(TextView text);

/// The second clean-up pass alone: the parentheses of the sides, then those
/// before and after single items.
Text removeRedundantParentheses(TextView text);

} // namespace tvime
