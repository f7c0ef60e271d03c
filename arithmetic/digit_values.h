#pragma once
// Digit values both ways, digit counts, the comparison of signed numerals and
// the rounding step that shortens a numeral by its last digit.

#include <cstdint>

#include "notation/character_sets.h"
#include "notation/text.h"

namespace tvime {

/// The largest value one digit character stands for ("K" is 18): a value or an order up to it
/// is written as its character, a larger one in decimal.
inline constexpr std::int64_t largestDigitValue =
    static_cast<std::int64_t>(sets::digitAlphabet.size()) - 1;

/// Value 0..18 of a digit character of "0123456789ABCDEFGHK", -1 for any other.
int digitValue(char16_t digit);

/// The digit character of a value 0..18.
char16_t digitCharacter(int value);

/// "K" gives "18", "-A" gives "-10"; any other text comes back unchanged.
Text valueOfDigitText(TextView text);

/// "18" gives "K", "-12" gives "-C"; any other text comes back unchanged.
Text digitTextOfValue(TextView text);

/// Compares two signed numerals: 1 (first greater), 0 (equal), -1 (first smaller).
int compareNumeralValues(TextView first, TextView second);

/// Shortens a signed numeral by its last digit, rounded half up ("+2.335" gives "+2.34").
Text roundingStep(TextView numeral);

} // namespace tvime
