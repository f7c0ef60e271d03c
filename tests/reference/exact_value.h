#pragma once
// The exact value of a line of a report, for the tests that check what the report states:
// decimal numbers on whole numbers of any size, in canonical or shown notation. It knows
// nothing of the engine's arithmetic, so it can judge it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "notation/text.h"

namespace tvime::reference {

/// A decimal number: (-1)^negative · magnitude · 10^-scale, the magnitude in base 10^9
/// limbs, least significant first. The scale is the count of digits after the point as
/// written, so "3.500" keeps its three.
struct ExactDecimal {
    bool negative = false;
    std::vector<std::uint32_t> magnitude; // empty for zero
    int scale = 0;

    bool isZero() const { return magnitude.empty(); }
    /// Digits, a point and a sign, for messages.
    std::string text() const;
};

ExactDecimal exactWhole(std::uint64_t value);
ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);
ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b);
ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b);
ExactDecimal operator-(const ExactDecimal& a);
/// Equal values, whatever their scales.
bool operator==(const ExactDecimal& a, const ExactDecimal& b);

/// `value` with `digits` digits after the point: cut towards zero, or rounded half away
/// from zero.
ExactDecimal cutTo(const ExactDecimal& value, int digits);
ExactDecimal roundedTo(const ExactDecimal& value, int digits);

/// The value of an expression of numbers, tally marks ("III" is 3) and the base "A" (ten)
/// joined by "+", "-", "·" and "/", each operand with any signs before it, in canonical
/// notation ("+(+(5)-+(2))") or shown ("5-2"). A sign belongs to its operand, also as the
/// base of a raising: "-A/2" is (-10)^2. Nothing when the expression holds anything else (a
/// letter, a division, a root, a number with an exponent), mixes operations of two families
/// in one group, or raises to a power that is no whole number or that leaves no decimal.
std::optional<ExactDecimal> exactValueOf(TextView expression);

} // namespace tvime::reference
