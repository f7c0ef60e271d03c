#pragma once
// The order texts of the positional list: each digit of an operand stands at an
// order, written as the power entries of the working write it ("A/1", "A/-C").

#include <cstdint>

#include "notation/text.h"

namespace tvime {

/// Order text of an order: a digit character for -18..18 ("7", "A", "-C"),
/// decimal beyond ("19", "-25").
Text orderText(std::int64_t order);

} // namespace tvime
