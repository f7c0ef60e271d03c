#pragma once
// Raising and roots work in floating point. Their operands and results travel
// as decimal texts with a point, written and read here without any locale.

#include "notation/text.h"

namespace tvime {

/// A finite value in plain positional digits, rounded to 15 significant digits
/// with the places beyond them written as zeros: no exponent, no trailing zeros
/// after the point, no point without digits after it ("2.5", "-0.125", "3",
/// "1267650600228230000000000000000"). Zero is "0".
Text plainDecimalText(long double value);

/// Reads a decimal numeral: an optional sign, then digits with at most one point
/// between them ("+12.5", "-3", "7"). False for anything else.
bool readDecimal(TextView text, long double& value);

} // namespace tvime
