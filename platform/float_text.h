#pragma once
// Floating point to text and back with a point as the decimal separator,
// never the user's locale, and the power function on long double.

#include "notation/text.h"

namespace tvime {

/// Shortest general form of `value` with at most 15 significant digits: "2.5", "-0.125", "1e+20".
Text floatToText(long double value);

/// Reads a decimal number such as "-12.75" or "1e-3" into `value`. Returns false
/// for anything else: empty text, a comma, blanks, stray characters, infinities.
bool textToFloat(TextView text, long double& value);

/// `base` raised to `exponent`.
long double power(long double base, long double exponent);

} // namespace tvime
