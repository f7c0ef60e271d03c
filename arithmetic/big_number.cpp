/*
 * Does exact arithmetic on whole numbers of any size and builds truncating binary floating point
 * on top of it. The whole-number routines work limb by limb and trim their results, because
 * comparing, measuring bits and testing for zero all read the limb count. The floating-point
 * routines run their mantissas through those whole-number routines, adjust the exponent
 * themselves, and pass the result through one truncation step that cuts it to the wanted
 * precision. Conversions at the end turn digit strings into whole numbers and back. No state is
 * kept between calls.
 */
#include "arithmetic/big_number.h"

#include <cmath>

namespace tvime::big {

// ---------------------------------------------------------------------------
// Whole numbers of any size: base 2^32, least significant limb first, no
// leading zero limbs (zero is empty).

void trim(Natural& a) {
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

Natural naturalOf(std::uint64_t value) {
    Natural a;
    while (value != 0) {
        a.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
    return a;
}

// Counts 32 for each limb below the top one, then the used bits of the top limb: limbs {0, 1} give
// 32 + 1 = 33. A zero top limb would make the result too large, so the number must be trimmed.
std::int64_t bitLength(const Natural& a) {
    if (a.empty())
        return 0;
    std::int64_t bits = 32 * static_cast<std::int64_t>(a.size() - 1);
    for (std::uint32_t top = a.back(); top != 0; top >>= 1)
        ++bits;
    return bits;
}

// More limbs means larger only because both numbers are trimmed. With equal counts the highest
// differing limb decides.
int compare(const Natural& a, const Natural& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

Natural add(const Natural& a, const Natural& b) {
    const Natural& longer = a.size() >= b.size() ? a : b;
    const Natural& shorter = a.size() >= b.size() ? b : a;
    // One limb more than the longer operand leaves room for the last carry; trim removes it when
    // unused.
    Natural out(longer.size() + 1);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        carry += longer[i];
        if (i < shorter.size())
            carry += shorter[i];
        out[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    out.back() = static_cast<std::uint32_t>(carry);
    trim(out);
    return out;
}

// a -= b, for a not below b.
void subtractFrom(Natural& a, const Natural& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t d = static_cast<std::int64_t>(a[i]) - borrow -
                         (i < b.size() ? static_cast<std::int64_t>(b[i]) : 0);
        borrow = d < 0 ? 1 : 0;
        // Adding 2^32 when a borrow occurred brings the limb back into range. The lowest possible
        // d, 0 - 1 - (2^32 - 1) = -2^32, becomes 0 with the borrow still set.
        a[i] = static_cast<std::uint32_t>(d + (borrow << 32));
        // Past the end of b with nothing borrowed, the remaining limbs of a stay as they are.
        if (borrow == 0 && i >= b.size())
            break;
    }
    trim(a);
}

Natural subtract(Natural a, const Natural& b) {
    subtractFrom(a, b);
    return a;
}

Natural multiply(const Natural& a, const Natural& b) {
    if (a.empty() || b.empty())
        return {};
    Natural out(a.size() + b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        const std::uint64_t ai = a[i];
        for (std::size_t j = 0; j < b.size(); ++j) {
            // This cannot overflow: (2^32 - 1)^2 plus two further values of at most 2^32 - 1 is
            // exactly 2^64 - 1.
            carry += ai * b[j] + out[i + j];
            out[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        // Plain assignment is enough, since earlier rows reached no higher than the limb below
        // this one.
        out[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(out);
    return out;
}

// Gives a · factor + addend in one pass by starting the carry at the addend. An empty a therefore
// yields just the addend.
Natural multiplySmall(const Natural& a, std::uint32_t factor, std::uint32_t addend) {
    Natural out(a.size() + 1);
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < a.size(); ++i) {
        carry += static_cast<std::uint64_t>(a[i]) * factor;
        out[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    out.back() = static_cast<std::uint32_t>(carry);
    trim(out);
    return out;
}

// Splits the shift into whole limbs and a rest below 32: 35 bits move each limb up one place and
// by 3 bits, the overflow going into the next limb. The shift must not be negative.
Natural shiftLeft(const Natural& a, std::int64_t bits) {
    if (a.empty() || bits == 0)
        return a;
    const auto limbs = static_cast<std::size_t>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    Natural out(a.size() + limbs + 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t moved = static_cast<std::uint64_t>(a[i]) << rest;
        out[i + limbs] |= static_cast<std::uint32_t>(moved);
        out[i + limbs + 1] |= static_cast<std::uint32_t>(moved >> 32);
    }
    trim(out);
    return out;
}

Natural shiftRight(const Natural& a, std::int64_t bits) {
    const auto limbs = static_cast<std::size_t>(bits / 32);
    if (limbs >= a.size())
        return {};
    const int rest = static_cast<int>(bits % 32);
    Natural out(a.size() - limbs);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The window joins a limb with its upper neighbour, so the bits shifted in from above are
        // already in place, even when the rest is 0.
        std::uint64_t window = a[i + limbs];
        if (i + limbs + 1 < a.size())
            window |= static_cast<std::uint64_t>(a[i + limbs + 1]) << 32;
        out[i] = static_cast<std::uint32_t>(window >> rest);
    }
    trim(out);
    return out;
}

void halve(Natural& a) {
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = (a[i] >> 1) | (i + 1 < a.size() ? a[i + 1] << 31 : 0u);
    trim(a);
}

// Quotient by a one-limb divisor, limb by limb.
Natural divideSmall(const Natural& a, std::uint32_t divisor, std::uint32_t* remainder) {
    Natural out(a.size());
    std::uint64_t rest = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        // The rest stays below the divisor, so each partial quotient fits one limb. The divisor
        // must not be zero.
        rest = (rest << 32) | a[i];
        out[i] = static_cast<std::uint32_t>(rest / divisor);
        rest %= divisor;
    }
    trim(out);
    if (remainder != nullptr)
        *remainder = static_cast<std::uint32_t>(rest);
    return out;
}

// Quotient and remainder, one quotient bit at a time: cheap while the quotient
// is short, which it is everywhere here.
std::pair<Natural, Natural> divide(const Natural& a, const Natural& b) {
    if (compare(a, b) < 0)
        return {{}, a};
    // Aligns b with the top bit of a, then subtracts and halves down to b itself. For 13 / 3 the
    // shift is 2 and the steps are 12, 6 and 3: only 12 fits, giving quotient 4 and remainder 1.
    // The divisor must not be zero.
    const std::int64_t shift = bitLength(a) - bitLength(b);
    Natural quotient(static_cast<std::size_t>(shift / 32 + 1), 0);
    Natural rest = a;
    Natural step = shiftLeft(b, shift);
    for (std::int64_t bit = shift; bit >= 0; --bit) {
        if (compare(rest, step) >= 0) {
            subtractFrom(rest, step);
            quotient[static_cast<std::size_t>(bit / 32)] |= 1u << (bit % 32);
        }
        halve(step);
    }
    trim(quotient);
    return {quotient, rest};
}

// Repeated squaring: the base is squared once per exponent bit and multiplied in where the bit is
// set, so exponent 5 combines base and base^4. Exponent 0 gives 1.
Natural power(Natural base, std::uint64_t exponent) {
    Natural result = naturalOf(1);
    while (exponent != 0) {
        if (exponent & 1)
            result = multiply(result, base);
        exponent >>= 1;
        // Skips the squaring after the last bit, which would be the largest and go unused.
        if (exponent != 0)
            base = multiply(base, base);
    }
    return result;
}

// The exponent must not be negative, as the cast would turn it into a huge one.
Natural powerOfTen(std::int64_t exponent) {
    return power(naturalOf(10), static_cast<std::uint64_t>(exponent));
}

// Reads at most the two lowest limbs; callers first shift longer numbers down to 64 bits.
std::uint64_t lowBits(const Natural& a) {
    std::uint64_t value = 0;
    for (std::size_t i = a.size() > 2 ? 2 : a.size(); i-- > 0;)
        value = (value << 32) | a[i];
    return value;
}

// log2 of a positive whole number, to double precision.
double log2Of(const Natural& a) {
    const std::int64_t bits = bitLength(a);
    const std::int64_t drop = bits > 64 ? bits - 64 : 0;
    return std::log2(static_cast<double>(lowBits(shiftRight(a, drop)))) + static_cast<double>(drop);
}

// ---------------------------------------------------------------------------
// Binary floating point of a chosen precision: (-1)^negative * m * 2^e. Every
// operation truncates its result to the precision, an error below one unit in
// its last place.

bool isZero(const Float& x) {
    return x.m.empty();
}

// |x| lies in [2^(order-1), 2^order).
std::int64_t orderOf(const Float& x) {
    return x.e + bitLength(x.m);
}

// Drops low bits and raises the exponent to match, rounding toward zero. With precision 3, 23
// (binary 10111) becomes 5 · 2^2 = 20. Shorter mantissas stay unchanged.
Float truncated(Float x, std::int64_t precision) {
    const std::int64_t excess = bitLength(x.m) - precision;
    if (excess > 0) {
        x.m = shiftRight(x.m, excess);
        x.e += excess;
    }
    return x;
}

Float floatOf(std::int64_t value) {
    // Negating in unsigned arithmetic also handles the lowest 64-bit value, whose magnitude has no
    // signed form.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return {value < 0, naturalOf(magnitude), 0};
}

Float negated(Float x) {
    x.negative = !x.negative;
    return x;
}

Float product(const Float& a, const Float& b, std::int64_t precision) {
    return truncated({a.negative != b.negative, multiply(a.m, b.m), a.e + b.e}, precision);
}

Float sum(const Float& a, const Float& b, std::int64_t precision) {
    if (isZero(a))
        return truncated(b, precision);
    if (isZero(b))
        return truncated(a, precision);
    // An operand this far below the other is dropped, which also avoids shifting a mantissa across
    // a huge exponent gap. With precision 64, orders 100 and 33 leave only the first.
    if (orderOf(a) > orderOf(b) + precision + 2)
        return truncated(a, precision);
    if (orderOf(b) > orderOf(a) + precision + 2)
        return truncated(b, precision);
    // Both mantissas are brought to the smaller exponent, so the sum is exact before truncation.
    const std::int64_t e = a.e < b.e ? a.e : b.e;
    const Natural ma = shiftLeft(a.m, a.e - e);
    const Natural mb = shiftLeft(b.m, b.e - e);
    if (a.negative == b.negative)
        return truncated({a.negative, add(ma, mb), e}, precision);
    // The smaller magnitude is subtracted from the larger, as subtract requires, and the larger
    // one's sign is kept. Equal magnitudes give an empty mantissa, which isZero recognises
    // whatever the sign.
    if (compare(ma, mb) >= 0)
        return truncated({a.negative, subtract(ma, mb), e}, precision);
    return truncated({b.negative, subtract(mb, ma), e}, precision);
}

// numerator / denominator, both whole and the denominator not zero.
Float quotient(const Natural& numerator, const Natural& denominator, std::int64_t precision) {
    if (numerator.empty())
        return {};
    // Chooses the scaling so that the whole quotient has at least precision + 1 bits. A negative
    // shift scales the denominator instead, and the exponent -shift undoes either scaling.
    const std::int64_t shift = precision + 1 - (bitLength(numerator) - bitLength(denominator));
    Natural q = shift >= 0 ? divide(shiftLeft(numerator, shift), denominator).first
                           : divide(numerator, shiftLeft(denominator, -shift)).first;
    return truncated({false, std::move(q), -shift}, precision);
}

Float divided(const Float& a, const Float& b, std::int64_t precision) {
    Float q = quotient(a.m, b.m, precision);
    q.e += a.e - b.e;
    q.negative = a.negative != b.negative;
    return q;
}

Float dividedBySmall(const Float& x, std::uint32_t divisor, std::int64_t precision) {
    // Two more bits than the dividend has keep the quotient's truncation below one unit.
    constexpr int extra = 34;
    return truncated({x.negative, divideSmall(shiftLeft(x.m, extra), divisor), x.e - extra},
                     precision);
}

double doubleOf(const Float& x) {
    if (isZero(x))
        return 0;
    const std::int64_t bits = bitLength(x.m);
    const std::int64_t drop = bits > 64 ? bits - 64 : 0;
    std::int64_t e = x.e + drop;
    // The clamp keeps the exponent within int for ldexp; values that far out become infinity or
    // zero anyway.
    e = e > 100000 ? 100000 : (e < -100000 ? -100000 : e);
    const double value =
        std::ldexp(static_cast<double>(lowBits(shiftRight(x.m, drop))), static_cast<int>(e));
    return x.negative ? -value : value;
}

// ---------------------------------------------------------------------------
// Decimal digits.

// The whole number of the first `count` digits of a digit string.
Natural naturalOfDigits(const std::string& digits, std::size_t count) {
    Natural n;
    for (std::size_t i = 0; i < count;) {
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        // Nine digits at a time, since 10^9 still fits a limb. "12345678901" is read as 123456789,
        // then as that times 100 plus 1.
        for (int k = 0; k < 9 && i < count; ++k, ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            scale *= 10;
        }
        n = multiplySmall(n, scale, chunk);
    }
    return n;
}

// The decimal digits of a whole number.
std::string decimalDigits(Natural n) {
    std::string out;
    while (!n.empty()) {
        std::uint32_t rest = 0;
        n = divideSmall(n, 1000000000u, &rest);
        // Each chunk writes all nine digits, lowest first, so inner zeros survive. The topmost
        // chunk's padding is stripped before the string is reversed. Zero gives an empty string.
        for (int k = 0; k < 9; ++k, rest /= 10)
            out.push_back(static_cast<char>('0' + rest % 10));
    }
    while (out.size() > 1 && out.back() == '0')
        out.pop_back();
    return {out.rbegin(), out.rend()};
}

} // namespace tvime::big
