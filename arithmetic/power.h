#pragma once
// Raising and roots of decimal numerals, computed from the exact operands with
// whole-number arithmetic of its own, so every build shows the same digits
// whatever its long double and its pow are. A result is written with 15
// significant digits, correctly rounded from the true value (an exact tie goes
// to the even digit), and must lie in the range of the x86 extended format: a
// result beyond its largest finite value has no finite value, one below half
// its smallest subnormal is zero.

#include <cstdint>
#include <optional>
#include <string>

#include "notation/text.h"

namespace tvime {

/// A numeral of a raising or a root, kept exactly: the value is
/// (negative ? -1 : 1) * digits * 10^tenExponent, with `digits` the significant
/// digits ("125" for "-0.0125"), without leading or trailing zeros, empty for zero.
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    std::int64_t tenExponent = 0;

    bool isZero() const { return digits.empty(); }
    /// Below zero; "-0" is not.
    bool isNegative() const { return negative && !digits.empty(); }
};

/// Reads a decimal numeral: an optional sign, then digits with at most one point
/// between them ("+12.5", "-3", "7"). Nothing for anything else, and nothing for a
/// value beyond the largest finite value of the x86 extended format.
std::optional<ExactDecimal> readExactDecimal(TextView numeral);

/// The base raised to the exponent as plain decimal text ("-2.5", "0.125",
/// "1267650600228230000000000000000"); nothing when the result is no finite
/// number: out of range, zero to a negative power, a negative base to a power
/// that is not whole.
std::optional<Text> raisedText(const ExactDecimal& base, const ExactDecimal& exponent);

/// The root of the given index of the base, base^(1/index), as raisedText writes
/// it; nothing for a negative base, the index zero, or a result out of range.
std::optional<Text> rootText(const ExactDecimal& base, const ExactDecimal& index);

} // namespace tvime
