#pragma once
// Digit values both ways, digit counts, the comparison of signed numerals and
// the rounding step that shortens a numeral by its last digit.

#include <cstdint>

#include "notation/text.h"

namespace tvime {

/// Value 0..18 of a digit character of "0123456789ABCDEFGHK", -1 for any other.
int digitValue(char16_t digit);

/// The digit character of a value 0..18.
char16_t digitCharacter(int value);

/// "K" gives "18", "-A" gives "-10"; any other text comes back unchanged.
Text valueOfDigitText(TextView text);

/// "18" gives "K", "-12" gives "-C"; any other text comes back unchanged.
Text digitTextOfValue(TextView text);

/// Number of digits of a signed group of one number: "+(12.5)" gives "3"; empty when none.
Text digitCountText(TextView signedGroup);

/// Compares two signed numerals: 1 (first greater), 0 (equal), -1 (first smaller).
int compareNumeralValues(TextView first, TextView second);

/// The same as text: "1", "0" or "-1".
Text compareNumerals(TextView first, TextView second);

/// Shortens a signed numeral by its last digit, rounded half up ("+2.335" gives "+2.34").
Text roundingStep(TextView numeral);

} // namespace tvime
