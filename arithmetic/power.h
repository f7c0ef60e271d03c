#pragma once
// Raising and roots of decimal numerals, computed from the exact operands with
// whole-number arithmetic of its own, so every build shows the same digits
// whatever its long double and its pow are. A result is written with 15
// significant digits, correctly rounded from the true value (an exact tie goes
// to the even digit), and must lie in the range of the x86 extended format: a
// result beyond its largest finite value has no finite value, one below half
// its smallest subnormal is zero.

#include <optional>

#include "arithmetic/exact_decimal.h"
#include "notation/text.h"

namespace tvime {

/// Reads an operand of a raising or a root, trimmed: an optional sign, then digits with
/// at most one point between them ("+12.5", "-3", "7"). Nothing for anything else, and
/// nothing for a value beyond the largest finite value of the x86 extended format.
std::optional<ExactDecimal> readExactDecimal(TextView numeral);

/// The base raised to the exponent, both as readExactDecimal gives them, as plain decimal text
/// ("-2.5", "0.125", "1267650600228230000000000000000"); nothing when the result is no finite
/// number: out of range, zero to a negative power, a negative base to a power
/// that is not whole.
std::optional<Text> raisedText(const ExactDecimal& base, const ExactDecimal& exponent);

/// The root of the given index of the base, base^(1/index), as raisedText writes
/// it; nothing for a negative base, the index zero, or a result out of range.
std::optional<Text> rootText(const ExactDecimal& base, const ExactDecimal& index);

} // namespace tvime
