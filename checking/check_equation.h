#pragma once
// The notation rules an equation must keep, tested in a fixed order; the
// first rule broken refuses the equation with its message.

#include "notation/refusal.h"
#include "notation/text.h"

namespace tvime {

struct CheckOutcome {
    /// The typed text without its blanks (U+0020), accepted or not.
    Text checkedText;
    /// The first rule broken; none when the equation passes.
    Refusal refusal;
};

/// Checks a typed equation against every notation rule in order.
CheckOutcome checkEquation(TextView typed);

} // namespace tvime
