#pragma once
// Operands whose digits follow a pattern, for the tests that compare the working a
// calculation writes with its estimates: dense digits that carry at every order, random
// ones, sparse ones and powers of ten, with or without fraction digits.

#include <cstddef>
#include <random>

#include "notation/text.h"

namespace tvime::test {

enum class DigitPattern {
    nines,          // a carry at every order
    random,         // digits drawn at random, the first not zero
    powerOfTen,     // one and zeros
    sparse,         // runs of zeros between single digits
    powerLessNines, // a power of ten, and nines as the second operand: a borrow at every order
};

/// Whole and fraction digits of the two operands of a calculation.
struct OperandShape {
    std::size_t firstWhole, firstFraction, secondWhole, secondFraction;
};

/// "+" and `whole` digits before the point and `fraction` after it, as `pattern` has them;
/// `second` for the second operand of a calculation.
inline Text patternOperand(DigitPattern pattern, std::size_t whole, std::size_t fraction,
                           bool second, std::mt19937& random) {
    Text digits;
    const std::size_t count = whole + fraction;
    for (std::size_t k = 0; k < count; ++k) {
        char16_t d = u'0';
        switch (pattern) {
        case DigitPattern::nines:
            d = u'9';
            break;
        case DigitPattern::random:
            d = static_cast<char16_t>(u'0' + (k == 0 ? 1 + random() % 9 : random() % 10));
            break;
        case DigitPattern::powerOfTen:
            d = k == 0 ? u'1' : u'0';
            break;
        case DigitPattern::powerLessNines:
            d = second ? u'9' : k == 0 ? u'1' : u'0';
            break;
        case DigitPattern::sparse:
            d = k == 0 || k + 1 == count || k % 7 == 3 ? static_cast<char16_t>(u'1' + k % 9) : u'0';
            break;
        }
        digits.push_back(d);
    }
    Text numeral = u"+" + digits;
    if (fraction != 0)
        numeral.insert(numeral.size() - fraction, 1, u'.');
    if (whole == 0)
        numeral.insert(1, 1, u'0');
    return numeral;
}

} // namespace tvime::test
