#pragma once
// Within one layer of one group, operations of one family only: "+" and "-"
// together, or "·", ":", "/" or "\" each on its own.

#include "notation/refusal.h"
#include "notation/text.h"

namespace tvime {

/// The refusal for the first group of `side` (the side taken as wrapped in
/// one pair of parentheses) that mixes families of operations, visiting the
/// deepest layer first and each layer from left to right; none when every
/// group keeps to one family. The side's parentheses must balance.
Refusal mixedOperationsIn(TextView side);

} // namespace tvime
