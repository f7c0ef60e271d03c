#pragma once
// Decimal numerals kept exactly, as the calculations on numbers read their operands: the
// raisings and roots, the division decided on numbers and the sums, differences and
// products worked without their working.

#include <cstdint>
#include <optional>
#include <string>

#include "notation/text.h"

namespace tvime {

/// A decimal numeral kept exactly: the value is (negative ? -1 : 1) * digits * 10^tenExponent,
/// with `digits` the decimal digits ('0' to '9') highest first, the point left out. Read as
/// written it keeps every digit, zeros at either end too ("0.50": "050", -2), so every order the
/// numeral was written with is known; trimmed it keeps only the significant digits ("125", -4
/// for "-0.0125"), none for zero.
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    std::int64_t tenExponent = 0;

    /// Every digit zero, or none.
    bool isZero() const { return digits.find_first_not_of('0') == std::string::npos; }
    /// Below zero; "-0" is not.
    bool isNegative() const { return negative && !isZero(); }
    /// The orders of the first digit and of the last.
    std::int64_t highestOrder() const {
        return tenExponent + static_cast<std::int64_t>(digits.size()) - 1;
    }
    std::int64_t lowestOrder() const { return tenExponent; }
    /// The digit at an order, 0 outside the digits.
    int digitAt(std::int64_t order) const {
        if (order > highestOrder() || order < lowestOrder())
            return 0;
        return digits[static_cast<std::size_t>(highestOrder() - order)] - '0';
    }
    /// Drops the zeros at either end, so equal values read alike.
    void trim();
};

/// Reads a plain numeral as written: one or more digits, then optionally a point and one or
/// more digits ("12.50", "7"). Nothing for anything else, a sign included.
std::optional<ExactDecimal> readDecimal(TextView numeral);

/// Reads a numeral with an optional sign in front ("+12.5", "-3", "7").
std::optional<ExactDecimal> readSignedDecimal(TextView numeral);

/// -1, 0 or 1 as the magnitude of `a` is below, equal to or above that of `b`.
int compareMagnitudes(const ExactDecimal& a, const ExactDecimal& b);

} // namespace tvime
