#pragma once
// The notation rules an equation must keep, tested in a fixed order; the
// first rule broken refuses the equation with its message.

#include <optional>

#include "notation/text.h"

namespace tvime {

struct CheckOutcome {
    /// The typed text without its blanks (U+0020), accepted or not.
    Text checkedText;
    /// The message of the first rule broken; empty when the equation passes.
    std::optional<Text> refusal;
};

/// Checks a typed equation against every notation rule in order.
CheckOutcome checkEquation(TextView typed);

} // namespace tvime
