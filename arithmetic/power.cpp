#include "arithmetic/power.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "arithmetic/big_number.h"

namespace tvime {

namespace {

using namespace big;

// 2 atanh(z) = ln((1 + z) / (1 - z)) by its series z + z^3/3 + z^5/5 + ...
Float twiceAtanh(const Float& z, std::int64_t precision) {
    if (isZero(z))
        return {};
    Float total = z;
    const Float square = product(z, z, precision);
    Float power = z;
    for (std::uint32_t k = 3;; k += 2) {
        power = product(power, square, precision);
        const Float term = dividedBySmall(power, k, precision);
        if (isZero(term) || orderOf(term) < orderOf(total) - precision - 2)
            break;
        total = sum(total, term, precision);
    }
    total.e += 1;
    return total;
}

Float computeLn2(std::int64_t precision) {
    return twiceAtanh(quotient(naturalOf(1), naturalOf(3), precision), precision);
}

// The two working precisions, a first try and one for results close to a
// rounding boundary.
constexpr std::int64_t firstPrecision = 288;
constexpr std::int64_t secondPrecision = 1088;

Float ln2At(std::int64_t precision) {
    static const Float first = computeLn2(firstPrecision);
    static const Float second = computeLn2(secondPrecision);
    if (precision == firstPrecision)
        return first;
    if (precision == secondPrecision)
        return second;
    return computeLn2(precision);
}

// ln(numerator / denominator) for a positive ratio: k ln 2 + 2 atanh(z), with
// the ratio divided by 2^k into [0.75, 1.5) so that |z| <= 0.2. The reduction is
// exact, so a ratio close to one keeps its full relative precision.
Float logOfRatio(const Natural& numerator, const Natural& denominator, std::int64_t precision) {
    std::int64_t k = bitLength(numerator) - bitLength(denominator);
    Natural a = k >= 0 ? numerator : shiftLeft(numerator, -k);
    Natural b = k >= 0 ? shiftLeft(denominator, k) : denominator;
    if (compare(multiplySmall(a, 4), multiplySmall(b, 3)) < 0) {
        a = shiftLeft(a, 1);
        --k;
    } else if (compare(multiplySmall(a, 2), multiplySmall(b, 3)) >= 0) {
        b = shiftLeft(b, 1);
        ++k;
    }
    const Natural total = add(a, b);
    Float z;
    if (compare(a, b) >= 0) {
        z = quotient(subtract(a, b), total, precision);
    } else {
        z = quotient(subtract(b, a), total, precision);
        z.negative = true;
    }
    Float log = twiceAtanh(z, precision);
    if (k != 0)
        log = sum(log, product(ln2At(precision), floatOf(k), precision), precision);
    return log;
}

// e^y: y = k ln 2 + r, e^r by its series on r / 2^8, squared back eight times.
Float expOf(const Float& y, std::int64_t precision) {
    const std::int64_t k = std::llround(doubleOf(y) / 0.69314718055994530942);
    Float r = sum(y, negated(product(ln2At(precision), floatOf(k), precision)), precision);
    constexpr int halvings = 8;
    r.e -= halvings;
    Float total = floatOf(1);
    Float term = floatOf(1);
    for (std::uint32_t i = 1;; ++i) {
        term = dividedBySmall(product(term, r, precision), i, precision);
        if (isZero(term) || orderOf(term) < -precision - 4)
            break;
        total = sum(total, term, precision);
    }
    for (int i = 0; i < halvings; ++i)
        total = product(total, total, precision);
    total.e += k;
    return total;
}

// ---------------------------------------------------------------------------
// Exact positive values numerator * 2^twoExponent * 10^tenExponent / denominator.

struct Exact {
    Natural numerator;
    Natural denominator = naturalOf(1);
    std::int64_t twoExponent = 0;
    std::int64_t tenExponent = 0;
};

constexpr double log2Of10 = 3.32192809488736234787;

// The value times 10^extraTen as one fraction.
std::pair<Natural, Natural> fractionOf(const Exact& x, std::int64_t extraTen) {
    Natural a = x.numerator;
    Natural b = x.denominator;
    if (x.twoExponent >= 0)
        a = shiftLeft(a, x.twoExponent);
    else
        b = shiftLeft(b, -x.twoExponent);
    const std::int64_t ten = x.tenExponent + extraTen;
    if (ten >= 0)
        a = multiply(a, powerOfTen(ten));
    else
        b = multiply(b, powerOfTen(-ten));
    return {std::move(a), std::move(b)};
}

double log2Estimate(const Exact& x) {
    return static_cast<double>(bitLength(x.numerator) - bitLength(x.denominator) + x.twoExponent) +
           static_cast<double>(x.tenExponent) * log2Of10;
}

// x against factor * 2^exponent: -1, 0 or 1.
int compareWithScaled(const Exact& x, const Natural& factor, std::int64_t exponent) {
    Exact shifted = x;
    shifted.twoExponent -= exponent;
    const auto [a, b] = fractionOf(shifted, 0);
    return compare(a, multiply(factor, b));
}

// The x86 extended format: its largest finite value is (2^64 - 1) * 2^16320; from
// the midpoint (2^65 - 1) * 2^16319 up a value rounds to infinity. Its smallest
// subnormal is 2^-16445; up to half of it a value rounds to zero.
bool beyondRange(const Exact& x) {
    if (log2Estimate(x) < 16380)
        return false;
    return compareWithScaled(x, {0xFFFFFFFFu, 0xFFFFFFFFu, 1u}, 16319) >= 0;
}

bool roundsToZero(const Exact& x) {
    if (log2Estimate(x) > -16440)
        return false;
    return compareWithScaled(x, naturalOf(1), -16446) <= 0;
}

// ---------------------------------------------------------------------------
// Fifteen significant digits.

constexpr std::uint64_t fifteenDigits = 1000000000000000ULL;
constexpr std::uint64_t fourteenDigits = 100000000000000ULL;

// The value as digits * 10^order, digits in [10^14, 10^15).
struct RoundedDigits {
    std::uint64_t digits = 0;
    std::int64_t order = 0;
    bool nearMidpoint = false; // the margin of error reaches the midpoint
};

// Rounds x to fifteen digits, half to even. An approximate x has a relative error
// below 2^-(marginBits + 52); when the midpoint lies within that margin the digits
// are those of a tie and nearMidpoint says so. marginBits < 0: x is exact.
RoundedDigits roundToDigits(const Exact& x, std::int64_t marginBits) {
    auto order = static_cast<std::int64_t>(std::floor(log2Estimate(x) / log2Of10)) - 14;
    for (;;) {
        const auto [a, b] = fractionOf(x, -order);
        const auto [q, rest] = divide(a, b);
        if (compare(q, naturalOf(fifteenDigits)) >= 0) {
            ++order;
            continue;
        }
        if (compare(q, naturalOf(fourteenDigits)) < 0) {
            --order;
            continue;
        }
        RoundedDigits out{lowBits(q), order, false};
        const Natural twice = shiftLeft(rest, 1);
        const int side = compare(twice, b);
        if (marginBits >= 0) {
            const Natural gap = side >= 0 ? subtract(twice, b) : subtract(b, twice);
            out.nearMidpoint = compare(shiftLeft(gap, marginBits), b) <= 0;
        }
        const bool up = (side == 0 || out.nearMidpoint) ? (out.digits % 2 == 1) : side > 0;
        if (up && ++out.digits == fifteenDigits) {
            out.digits = fourteenDigits;
            ++out.order;
        }
        return out;
    }
}

// Plain positional digits: no exponent, no trailing zeros after the point, no
// point without digits after it.
Text plainText(bool negative, const RoundedDigits& d) {
    std::string digits = std::to_string(d.digits);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const std::int64_t lead = d.order + 14; // the order of the first digit
    const auto count = static_cast<std::int64_t>(digits.size());
    Text out;
    if (negative)
        out.push_back(u'-');
    if (lead < 0) {
        out.append(u"0.");
        out.append(static_cast<std::size_t>(-lead - 1), u'0');
        for (const char digit : digits)
            out.push_back(static_cast<char16_t>(digit));
        return out;
    }
    for (std::int64_t i = 0; i <= lead; ++i)
        out.push_back(i < count ? static_cast<char16_t>(digits[static_cast<std::size_t>(i)])
                                : u'0');
    if (count > lead + 1) {
        out.push_back(u'.');
        for (std::int64_t i = lead + 1; i < count; ++i)
            out.push_back(static_cast<char16_t>(digits[static_cast<std::size_t>(i)]));
    }
    return out;
}

// ---------------------------------------------------------------------------
// The power itself.

// log10 |x| to double precision.
double log10Of(const ExactDecimal& x) {
    const std::size_t count = x.digits.size() < 17 ? x.digits.size() : 17;
    const double leading = std::stod(x.digits.substr(0, count));
    return std::log10(leading) + static_cast<double>(x.highestOrder()) -
           static_cast<double>(count - 1);
}

// |x| with at most `count` significant digits (cut, not rounded): magnitude * 10^ten.
struct Shortened {
    Natural magnitude;
    std::int64_t ten = 0;
};

Shortened shortened(const ExactDecimal& x, std::int64_t count) {
    const auto size = static_cast<std::int64_t>(x.digits.size());
    const std::int64_t kept = size < count ? size : count;
    return {naturalOfDigits(x.digits, static_cast<std::size_t>(kept)),
            x.tenExponent + (size - kept)};
}

// A positive base to the power ±exponent, or for a root to the power ±1/index.
struct PowerTask {
    const ExactDecimal& base;
    const ExactDecimal& exponent;
    bool root;
    bool negativeResult;
};

std::optional<Text> finished(const Exact& value, const PowerTask& task, std::int64_t marginBits,
                             bool* nearMidpoint = nullptr) {
    if (beyondRange(value))
        return std::nullopt;
    if (roundsToZero(value))
        return Text(u"0");
    const RoundedDigits d = roundToDigits(value, marginBits);
    if (nearMidpoint != nullptr)
        *nearMidpoint = d.nearMidpoint;
    return plainText(task.negativeResult, d);
}

// The exponent when it is a whole number below 2^40.
std::optional<std::uint64_t> wholeExponent(const PowerTask& task) {
    const ExactDecimal& e = task.exponent;
    if (!task.root) {
        if (e.tenExponent < 0 || e.highestOrder() > 12)
            return std::nullopt;
        return lowBits(naturalOfDigits(e.digits, e.digits.size())) *
               lowBits(powerOfTen(e.tenExponent));
    }
    // 1 / (m * 10^t) is whole when t <= 0 and m divides 10^-t.
    if (e.tenExponent > 0 || -e.tenExponent > 18 || e.digits.size() > 19)
        return std::nullopt;
    const std::uint64_t m = std::stoull(e.digits);
    const std::uint64_t ten = lowBits(powerOfTen(-e.tenExponent));
    if (ten % m != 0)
        return std::nullopt;
    return ten / m;
}

// A whole power whose exact value has a manageable size is worked out exactly.
constexpr double exactBitsLimit = 100000;

bool exactlyWorkable(const PowerTask& task, std::uint64_t n) {
    return static_cast<double>(n) * static_cast<double>(task.base.digits.size()) * log2Of10 <=
           exactBitsLimit;
}

std::optional<Text> exactPower(const PowerTask& task, std::uint64_t n) {
    const bool negativeExponent = task.exponent.isNegative();
    const double log2Result =
        log10Of(task.base) * log2Of10 * static_cast<double>(n) * (negativeExponent ? -1 : 1);
    if (log2Result > 16400)
        return std::nullopt;
    if (log2Result < -16500)
        return Text(u"0");
    const Natural raised = power(naturalOfDigits(task.base.digits, task.base.digits.size()), n);
    const std::int64_t ten = task.base.tenExponent * static_cast<std::int64_t>(n);
    const Exact value = negativeExponent ? Exact{naturalOf(1), raised, 0, -ten}
                                         : Exact{raised, naturalOf(1), 0, ten};
    return finished(value, task, -1);
}

Float ln10At(std::int64_t precision) {
    static const Float first = logOfRatio(naturalOf(10), naturalOf(1), firstPrecision);
    static const Float second = logOfRatio(naturalOf(10), naturalOf(1), secondPrecision);
    if (precision == firstPrecision)
        return first;
    if (precision == secondPrecision)
        return second;
    return logOfRatio(naturalOf(10), naturalOf(1), precision);
}

// 10^k to the precision, by repeated squaring.
Float tenToThe(std::int64_t k, std::int64_t precision) {
    Float result = floatOf(1);
    Float square = floatOf(10);
    for (std::uint64_t n = static_cast<std::uint64_t>(k < 0 ? -k : k); n != 0; n >>= 1) {
        if (n & 1)
            result = product(result, square, precision);
        if (n > 1)
            square = product(square, square, precision);
    }
    if (k >= 0)
        return result;
    Float inverse = quotient(naturalOf(1), result.m, precision);
    inverse.e -= result.e;
    return inverse;
}

Float shortenedFloat(const Shortened& x, std::int64_t precision) {
    return product({false, x.magnitude, 0}, tenToThe(x.ten, precision), precision);
}

// ln of a positive b = m * 10^t: with k the nearest whole log10 of b, ln b = ln c + k ln 10
// where c = b / 10^k lies within a factor 10^0.5 of one; c is an exact ratio of small
// whole numbers, so a base close to one keeps its full relative precision.
Float logOf(const Shortened& b, std::int64_t precision) {
    const auto k = static_cast<std::int64_t>(
        std::llround(log2Of(b.magnitude) / log2Of10 + static_cast<double>(b.ten)));
    const std::int64_t shift = b.ten - k; // c = m * 10^shift
    const Natural numerator = shift >= 0 ? multiply(b.magnitude, powerOfTen(shift)) : b.magnitude;
    const Natural denominator = shift >= 0 ? naturalOf(1) : powerOfTen(-shift);
    Float log = logOfRatio(numerator, denominator, precision);
    if (k != 0)
        log = sum(log, product(ln10At(precision), floatOf(k), precision), precision);
    return log;
}

// The digits of an operand that the working precision needs: a relative error of
// 10^-digits in the base moves the exponent's product by |exponent| times as much.
std::int64_t digitsFor(std::int64_t precision) {
    return precision * 30103 / 100000 + 12;
}

std::optional<Text> approximatePower(const PowerTask& task, std::int64_t precision,
                                     bool& nearMidpoint) {
    const std::int64_t exponentOrder = task.exponent.highestOrder() + 1;
    const std::int64_t scale = task.root ? -exponentOrder + 2 : exponentOrder;
    const Shortened base = shortened(task.base, digitsFor(precision) + (scale > 0 ? scale : 0));
    const Shortened exponent = shortened(task.exponent, digitsFor(precision));
    const Float logBase = logOf(base, precision);
    const Float e = shortenedFloat(exponent, precision);
    Float y = task.root ? divided(logBase, e, precision) : product(e, logBase, precision);
    if (task.exponent.isNegative())
        y = negated(y);
    // ln of the range's ends: about 11356.5 and -11399.4.
    const double estimate = doubleOf(y);
    if (estimate > 11360)
        return std::nullopt;
    if (estimate < -11405)
        return Text(u"0");
    const Float value = expOf(y, precision);
    return finished({value.m, naturalOf(1), value.e, 0}, task, precision - 100, &nearMidpoint);
}

// The square root of a base of at most fifteen significant digits, found exactly on
// whole numbers of 128 bits: with o the order of the root's first digit, the fifteen
// digits are q = floor(sqrt(N)) for N = base * 10^(28 - 2o), a whole number below 10^30,
// and 4N against (2q + 1)^2 says on which side of the midpoint the rest lies. The root
// lies far inside the range, and no such root lies closer to a midpoint than 2^-103 of
// itself without being on it, so the digits are those the general path gives.
__extension__ typedef unsigned __int128 Wide;

std::optional<Text> shortSquareRoot(const PowerTask& task) {
    const ExactDecimal& base = task.base;
    const ExactDecimal& index = task.exponent;
    if (!task.root || index.isNegative() || index.digits != "2" || index.tenExponent != 0 ||
        base.digits.size() > 15 || task.negativeResult)
        return std::nullopt;
    const std::int64_t lead = base.highestOrder();
    const std::int64_t order = lead >= 0 ? lead / 2 : -((1 - lead) / 2);
    const std::int64_t ten = base.tenExponent + 28 - 2 * order; // from 14 to 29
    Wide n = std::stoull(base.digits);
    for (std::int64_t k = 0; k < ten; ++k)
        n *= 10;
    auto q = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (static_cast<Wide>(q) * q > n)
        --q;
    while (static_cast<Wide>(q + 1) * (q + 1) <= n)
        ++q;
    const Wide twiceAndOne = 2 * static_cast<Wide>(q) + 1;
    const Wide fourN = 4 * n;
    const Wide midpoint = twiceAndOne * twiceAndOne;
    RoundedDigits d{q, order - 14, false};
    const bool up = fourN == midpoint ? q % 2 == 1 : fourN > midpoint;
    if (up && ++d.digits == fifteenDigits) {
        d.digits = fourteenDigits;
        ++d.order;
    }
    return plainText(false, d);
}

std::optional<Text> powerText(const PowerTask& task) {
    if (task.base.digits == "1" && task.base.tenExponent == 0)
        return Text(task.negativeResult ? u"-1" : u"1");
    if (std::optional<Text> root = shortSquareRoot(task))
        return root;
    if (const auto n = wholeExponent(task); n && exactlyWorkable(task, *n))
        return exactPower(task, *n);
    // Far from any tie the first precision decides; a result within its margin of a
    // midpoint is worked again with more bits, and what is still that close is taken
    // for the tie it almost surely is.
    bool nearMidpoint = false;
    std::optional<Text> text = approximatePower(task, firstPrecision, nearMidpoint);
    if (nearMidpoint)
        text = approximatePower(task, secondPrecision, nearMidpoint);
    return text;
}

// Whether x (with its first digit at order 4932) reaches the midpoint above the
// largest finite value, by comparing digits.
bool beyondRangeDigits(const ExactDecimal& x) {
    static const std::string limit =
        decimalDigits(shiftLeft({0xFFFFFFFFu, 0xFFFFFFFFu, 1u}, 16319));
    for (std::size_t i = 0; i < limit.size(); ++i) {
        const char digit = i < x.digits.size() ? x.digits[i] : '0';
        if (digit != limit[i])
            return digit > limit[i];
    }
    return true; // equal to the midpoint, which rounds up
}

} // namespace

std::optional<ExactDecimal> readExactDecimal(TextView numeral) {
    std::optional<ExactDecimal> read = readSignedDecimal(numeral);
    if (!read)
        return std::nullopt;
    read->trim();
    const std::int64_t order = read->highestOrder();
    if (order > 4932 || (order == 4932 && beyondRangeDigits(*read)))
        return std::nullopt;
    return read;
}

std::optional<Text> raisedText(const ExactDecimal& base, const ExactDecimal& exponent) {
    if (exponent.isZero())
        return Text(u"1");
    if (base.isZero()) {
        if (exponent.isNegative())
            return std::nullopt;
        return Text(u"0");
    }
    bool negativeResult = false;
    if (base.isNegative()) {
        // Only a whole power of a negative number is a real number; its sign
        // follows the exponent's last digit.
        if (exponent.tenExponent < 0)
            return std::nullopt;
        negativeResult = exponent.tenExponent == 0 && (exponent.digits.back() - '0') % 2 == 1;
    }
    return powerText({base, exponent, false, negativeResult});
}

std::optional<Text> rootText(const ExactDecimal& base, const ExactDecimal& index) {
    if (base.isNegative() || index.isZero())
        return std::nullopt;
    if (base.isZero()) {
        if (index.isNegative())
            return std::nullopt;
        return Text(u"0");
    }
    return powerText({base, index, true, false});
}

} // namespace tvime
