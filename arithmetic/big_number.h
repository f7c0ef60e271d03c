#pragma once
// Whole numbers of any size and binary floating point of a chosen precision on them:
// the arithmetic the raisings and roots are worked out with.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tvime::big {

/// A whole number: base 2^32, least significant limb first, no leading zero limbs
/// (zero is empty).
using Natural = std::vector<std::uint32_t>;

/// Drops the leading zero limbs.
void trim(Natural& a);
Natural naturalOf(std::uint64_t value);
/// The whole number of the first `count` digits of a decimal digit string.
Natural naturalOfDigits(const std::string& digits, std::size_t count);
/// The decimal digits of a whole number, highest first.
std::string decimalDigits(Natural n);
/// The bits up to the highest one set; 0 for zero.
std::int64_t bitLength(const Natural& a);
/// -1, 0 or 1.
int compare(const Natural& a, const Natural& b);
Natural add(const Natural& a, const Natural& b);
/// a -= b, for a not below b.
void subtractFrom(Natural& a, const Natural& b);
/// a - b, for a not below b.
Natural subtract(Natural a, const Natural& b);
Natural multiply(const Natural& a, const Natural& b);
/// a * factor + addend.
Natural multiplySmall(const Natural& a, std::uint32_t factor, std::uint32_t addend = 0);
Natural shiftLeft(const Natural& a, std::int64_t bits);
Natural shiftRight(const Natural& a, std::int64_t bits);
/// a /= 2, the rest dropped.
void halve(Natural& a);
/// The quotient by a one-limb divisor, and the remainder where asked for.
Natural divideSmall(const Natural& a, std::uint32_t divisor, std::uint32_t* remainder = nullptr);
/// Quotient and remainder.
std::pair<Natural, Natural> divide(const Natural& a, const Natural& b);
Natural power(Natural base, std::uint64_t exponent);
Natural powerOfTen(std::int64_t exponent);
/// The lowest 64 bits.
std::uint64_t lowBits(const Natural& a);
/// log2 of a positive whole number, to double precision.
double log2Of(const Natural& a);

/// Binary floating point: (-1)^negative * m * 2^e. Every operation truncates its result
/// to the precision it is given, an error below one unit in its last place.
struct Float {
    bool negative = false;
    Natural m;
    std::int64_t e = 0;
};

bool isZero(const Float& x);
/// |x| lies in [2^(order-1), 2^order).
std::int64_t orderOf(const Float& x);
/// x with at most `precision` bits, cut.
Float truncated(Float x, std::int64_t precision);
Float floatOf(std::int64_t value);
Float negated(Float x);
Float product(const Float& a, const Float& b, std::int64_t precision);
Float sum(const Float& a, const Float& b, std::int64_t precision);
/// numerator / denominator, both whole and the denominator not zero.
Float quotient(const Natural& numerator, const Natural& denominator, std::int64_t precision);
Float divided(const Float& a, const Float& b, std::int64_t precision);
Float dividedBySmall(const Float& x, std::uint32_t divisor, std::int64_t precision);
/// The nearest double, its exponent held within ±100000 (so far outside the doubles' range).
double doubleOf(const Float& x);

} // namespace tvime::big
