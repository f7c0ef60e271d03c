#pragma once
// The positional list: two operands taken apart digit by digit into one keyed
// entry list of power entries ("A/1") and digit entries ("5"), and the order
// texts it writes.

#include <cstdint>

#include "notation/text.h"

namespace tvime {

/// Order text of an order: a digit character for -18..18 ("7", "A", "-C"),
/// decimal beyond ("19", "-25").
Text orderText(std::int64_t order);

/// The positional list of two signed numerals with the base character.
Text buildPositionalList(TextView first, TextView second, TextView base);

} // namespace tvime
