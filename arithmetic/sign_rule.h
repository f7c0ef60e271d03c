#pragma once
// The sign rule: an operation on two signed numerals becomes an operation on
// two non-negative magnitudes plus a result sign; a subtraction gets the
// larger magnitude first.

#include "notation/text.h"

namespace tvime {

struct SignRuleResult {
    Text first; ///< "+" and a magnitude (bare magnitude for an unknown operation)
    Text second;
    char16_t operation;  ///< the operation to carry out on the magnitudes
    char16_t resultSign; ///< '+', '-', or noChar for an unknown operation
};

/// Applies the sign rule to `first` `operation` `second` ("+", "-", "·" or ":").
SignRuleResult applySignRule(TextView first, char16_t operation, TextView second);

} // namespace tvime
