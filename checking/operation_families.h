#pragma once
// Within one layer of one group, operations of one family only: "+" and "-"
// together, or "·", ":", "/" or "\" each on its own.

#include <optional>

#include "notation/text.h"

namespace tvime {

/// The message for the first group of `side` (the side taken as wrapped in
/// one pair of parentheses) that mixes families of operations, visiting the
/// deepest layer first and each layer from left to right; nothing when every
/// group keeps to one family. The side's parentheses must balance.
std::optional<TextView> mixedOperationsIn(TextView side);

} // namespace tvime
