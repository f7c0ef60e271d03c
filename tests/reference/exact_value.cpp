/*
 * Evaluates expressions exactly, on decimals held as unsigned base 10^9 limbs with the sign and
 * scale apart. The parser goes down through groups by recursion and hands values up as optionals;
 * an empty one means refusal and ends the parse. Its arithmetic goes through the signed operators,
 * which settle sign and scale and leave the digits to the limb functions. Two rules tie these
 * together: a magnitude has no zero limbs at its top, so zero is the empty vector, and the
 * operators give a zero no minus sign.
 */
#include "reference/exact_value.h"

#include <algorithm>
#include <cstddef>

namespace tvime::reference {

namespace {

using Limbs = std::vector<std::uint32_t>;
// The product of two limbs is below 10^18, so adding a stored limb and a carry to it still fits 64
// bits.
constexpr std::uint64_t limbBase = 1000000000;

// Zero limbs at the top would break the size test in `compareMagnitudes` and the empty test for
// zero.
void trim(Limbs& a) {
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

// Needs both sides trimmed: then the longer one is the larger, and limbs are compared only at
// equal length, from the most significant at the back.
int compareMagnitudes(const Limbs& a, const Limbs& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t k = a.size(); k-- > 0;)
        if (a[k] != b[k])
            return a[k] < b[k] ? -1 : 1;
    return 0;
}

Limbs addMagnitudes(const Limbs& a, const Limbs& b) {
    Limbs sum;
    std::uint64_t carry = 0;
    // A carry left after the last limb gets a round of its own: {999999999} + {1} gives {0, 1}.
    for (std::size_t k = 0; k < std::max(a.size(), b.size()) || carry != 0; ++k) {
        const std::uint64_t s = carry + (k < a.size() ? a[k] : 0) + (k < b.size() ? b[k] : 0);
        sum.push_back(static_cast<std::uint32_t>(s % limbBase));
        carry = s / limbBase;
    }
    trim(sum);
    return sum;
}

// a - b for a at least b.
Limbs subtractMagnitudes(const Limbs& a, const Limbs& b) {
    Limbs difference;
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        std::int64_t d = static_cast<std::int64_t>(a[k]) - borrow - (k < b.size() ? b[k] : 0);
        // For {0, 1} - {1} the first limb gives -1, which becomes 999999999 with a borrow; the
        // second becomes 0 and is trimmed away.
        borrow = d < 0 ? 1 : 0;
        if (d < 0)
            d += static_cast<std::int64_t>(limbBase);
        difference.push_back(static_cast<std::uint32_t>(d));
    }
    trim(difference);
    return difference;
}

Limbs multiplyMagnitudes(const Limbs& a, const Limbs& b) {
    if (a.empty() || b.empty())
        return {};
    std::vector<std::uint64_t> product(a.size() + b.size() + 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        // The inner loop runs on past the end of `b` until the carry is placed; the extra limb in
        // `product` leaves room for that.
        for (std::size_t j = 0; j < b.size() || carry != 0; ++j) {
            const std::uint64_t p =
                product[i + j] + carry + (j < b.size() ? std::uint64_t{a[i]} * b[j] : 0);
            product[i + j] = p % limbBase;
            carry = p / limbBase;
        }
    }
    Limbs out(product.begin(), product.end());
    trim(out);
    return out;
}

// The last carry is smaller than `factor`, so for the factors used here, at most 10^8, it fits one
// limb.
Limbs timesSmall(const Limbs& a, std::uint32_t factor) {
    Limbs out;
    out.reserve(a.size() + 1);
    std::uint64_t carry = 0;
    for (const std::uint32_t limb : a) {
        const std::uint64_t p = std::uint64_t{limb} * factor + carry;
        out.push_back(static_cast<std::uint32_t>(p % limbBase));
        carry = p / limbBase;
    }
    if (carry != 0)
        out.push_back(static_cast<std::uint32_t>(carry));
    trim(out);
    return out;
}

// a divided by ten, and the digit that falls off.
std::uint32_t divideByTen(Limbs& a) {
    std::uint64_t rest = 0;
    // Goes from the most significant limb down, since each remainder counts 10^9 times in the limb
    // below: {0, 1} becomes {100000000}.
    for (std::size_t k = a.size(); k-- > 0;) {
        const std::uint64_t current = rest * limbBase + a[k];
        a[k] = static_cast<std::uint32_t>(current / 10);
        rest = current % 10;
    }
    trim(a);
    return static_cast<std::uint32_t>(rest);
}

// The table ends at 10^8, so `withScale` moves at most eight places in one step and `number` joins
// at most eight digits at once.
constexpr std::uint32_t powersOfTen[] = {1,      10,      100,      1000,     10000,
                                         100000, 1000000, 10000000, 100000000};

// Only adds zeros: 2.5 at scale 3 becomes magnitude 2500. A scale that is already larger stays as
// it is.
ExactDecimal withScale(const ExactDecimal& a, int scale) {
    ExactDecimal out = a;
    while (out.scale < scale) {
        const int step = std::min(scale - out.scale, 8);
        out.magnitude = timesSmall(out.magnitude, powersOfTen[step]);
        out.scale += step;
    }
    return out;
}

ExactDecimal fromWhole(std::uint64_t value) {
    ExactDecimal out;
    while (value != 0) {
        out.magnitude.push_back(static_cast<std::uint32_t>(value % limbBase));
        value /= limbBase;
    }
    return out;
}

// The value with trailing zeros after the point dropped: a power of ten has the magnitude 1.
ExactDecimal normalized(ExactDecimal a) {
    // Stops at the point: 2.00 becomes 2, while the zeros of a whole 100 stay.
    while (a.scale > 0 && !a.magnitude.empty() && a.magnitude[0] % 10 == 0) {
        divideByTen(a.magnitude);
        --a.scale;
    }
    if (a.magnitude.empty())
        a.scale = 0;
    return a;
}

// A whole value of at most `limit`, its sign apart.
std::optional<std::uint64_t> smallWhole(const ExactDecimal& a, std::uint64_t limit) {
    // Normalizing first lets "2.0" count as the power 2. More than one limb would mean at least
    // 10^9.
    const ExactDecimal n = normalized(a);
    if (n.scale != 0 || n.magnitude.size() > 1)
        return std::nullopt;
    const std::uint64_t value = n.magnitude.empty() ? 0 : n.magnitude[0];
    if (value > limit)
        return std::nullopt;
    return value;
}

// Raising to a whole power; a negative power only where the result is a decimal, so of a
// power of ten.
std::optional<ExactDecimal> raised(const ExactDecimal& base, const ExactDecimal& exponent) {
    // The limit bounds the multiplications below; the sign of the exponent is looked at only after
    // them.
    const std::optional<std::uint64_t> power = smallWhole(exponent, 64);
    if (!power)
        return std::nullopt;
    ExactDecimal result = exactWhole(1);
    for (std::uint64_t k = 0; k < *power; ++k)
        result = result * base;
    if (!exponent.negative || *power == 0)
        return result;
    // result = m · 10^(t - scale) with m = 1 when it is a power of ten; its inverse is
    // 10^(scale - t).
    ExactDecimal n = normalized(result);
    int tens = 0;
    while (!n.magnitude.empty() && n.magnitude[0] % 10 == 0) {
        divideByTen(n.magnitude);
        ++tens;
    }
    // A zero has no limbs, so a negative power of it is refused here too.
    if (n.magnitude != Limbs{1})
        return std::nullopt;
    ExactDecimal inverse = exactWhole(1);
    inverse.negative = n.negative;
    // For "A/-2" the result is 100, so `tens` is 2 and this is -2: magnitude 1 at scale 2, which
    // is 0.01. For 0.01 raised to -1 it is 2, which gives 100.
    const int exponentOfInverse = n.scale - tens;
    if (exponentOfInverse < 0)
        inverse.scale = -exponentOfInverse;
    for (int k = 0; k < exponentOfInverse; ++k)
        inverse.magnitude = timesSmall(inverse.magnitude, 10);
    return inverse;
}

// Each function starts at `at_` and leaves it just past what it has read. A refusal does not set
// it back, as no other reading is tried.
class Parser {
  public:
    explicit Parser(TextView text) : text_(text) {}

    std::optional<ExactDecimal> whole() {
        std::optional<ExactDecimal> value = expression();
        // Text left over, such as the ")" in "5)", refuses the whole expression.
        if (!value || at_ != text_.size())
            return std::nullopt;
        return value;
    }

  private:
    char16_t peek() const { return at_ < text_.size() ? text_[at_] : noChar; }

    static bool isBinary(char16_t c) { return c == u'+' || c == u'-' || c == u'·' || c == u'/'; }
    // "+" and "-" may mix in one group; "·" and "/" stand each for themselves. So no precedence is
    // needed, and "2+3·4" is refused.
    static char16_t familyOf(char16_t op) { return op == u'-' ? u'+' : op; }

    std::optional<ExactDecimal> expression() {
        std::optional<ExactDecimal> value = operand();
        char16_t family = noChar;
        while (value && isBinary(peek())) {
            const char16_t op = text_[at_++];
            if (family != noChar && familyOf(op) != family)
                return std::nullopt;
            family = familyOf(op);
            const std::optional<ExactDecimal> next = operand();
            if (!next)
                return std::nullopt;
            // Operations apply from left to right, raising too: "A/2/3" is (10^2)^3, or 10^6.
            if (op == u'+')
                value = *value + *next;
            else if (op == u'-')
                value = *value - *next;
            else if (op == u'·')
                value = *value * *next;
            else
                value = raised(*value, *next);
        }
        return value;
    }

    // In "5--(2)" the first "-" is taken by `expression` as the operation and the second arrives
    // here as a sign. Two minus signs cancel.
    std::optional<ExactDecimal> operand() {
        bool negative = false;
        while (peek() == u'+' || peek() == u'-')
            negative ^= text_[at_++] == u'-';
        std::optional<ExactDecimal> value = primary();
        if (value && negative)
            value = -*value;
        return value;
    }

    std::optional<ExactDecimal> primary() {
        const char16_t c = peek();
        if (c == u'(') {
            ++at_;
            std::optional<ExactDecimal> inner = expression();
            if (!inner || peek() != u')')
                return std::nullopt;
            ++at_;
            return inner;
        }
        if (c == u'A') {
            ++at_;
            return exactWhole(10);
        }
        if (c == u'I') {
            std::uint64_t marks = 0;
            for (; peek() == u'I'; ++at_)
                ++marks;
            return exactWhole(marks);
        }
        if (c >= u'0' && c <= u'9')
            return number();
        return std::nullopt;
    }

    std::optional<ExactDecimal> number() {
        // The digits are read in chunks of nine, each joined to the value at once.
        ExactDecimal value;
        bool point = false;
        bool digitAfterPoint = false;
        std::uint32_t chunk = 0;
        int chunkDigits = 0;
        // Moves the digits read so far to the left by the length of the chunk and adds it: for
        // "123456789", 12345678 · 10 + 9.
        const auto flush = [&] {
            value.magnitude = addMagnitudes(timesSmall(value.magnitude, powersOfTen[chunkDigits]),
                                            fromWhole(chunk).magnitude);
            chunk = 0;
            chunkDigits = 0;
        };
        for (;; ++at_) {
            const char16_t c = peek();
            if (c >= u'0' && c <= u'9') {
                chunk = chunk * 10 + static_cast<std::uint32_t>(c - u'0');
                if (++chunkDigits == 8)
                    flush();
                if (point) {
                    ++value.scale;
                    digitAfterPoint = true;
                }
            } else if (c == u'.' && !point) {
                // A second point ends the number and is left unread, so the callers refuse
                // "1.2.3".
                point = true;
            } else {
                break;
            }
        }
        if (chunkDigits > 0)
            flush();
        // "5." is refused, while "5.0" reads as magnitude 50 at scale 1.
        if (point && !digitAfterPoint)
            return std::nullopt;
        return value;
    }

    TextView text_;
    std::size_t at_ = 0;
};

} // namespace

std::string ExactDecimal::text() const {
    std::string digits;
    for (std::size_t k = magnitude.size(); k-- > 0;) {
        std::string limb = std::to_string(magnitude[k]);
        // Lower limbs need their leading zeros: {5, 1} is "1000000005".
        if (k + 1 != magnitude.size())
            limb.insert(0, 9 - limb.size(), '0');
        digits += limb;
    }
    // Leaves at least one digit before the point: magnitude 5 at scale 2 goes from "5" to "005"
    // and then "0.05". A zero at scale 0 becomes "0".
    if (digits.size() <= static_cast<std::size_t>(scale))
        digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
    if (scale > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(scale), ".");
    return (negative ? "-" : "") + digits;
}

ExactDecimal exactWhole(std::uint64_t value) {
    return fromWhole(value);
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
    const int scale = std::max(a.scale, b.scale);
    const ExactDecimal x = withScale(a, scale);
    const ExactDecimal y = withScale(b, scale);
    ExactDecimal sum;
    sum.scale = scale;
    if (x.negative == y.negative) {
        sum.magnitude = addMagnitudes(x.magnitude, y.magnitude);
        // With different signs the smaller magnitude is taken from the larger, as
        // `subtractMagnitudes` requires, and the larger one gives the sign.
        sum.negative = x.negative;
    } else if (compareMagnitudes(x.magnitude, y.magnitude) >= 0) {
        sum.magnitude = subtractMagnitudes(x.magnitude, y.magnitude);
        sum.negative = x.negative;
    } else {
        sum.magnitude = subtractMagnitudes(y.magnitude, x.magnitude);
        sum.negative = y.negative;
    }
    if (sum.magnitude.empty())
        sum.negative = false;
    return sum;
}

ExactDecimal operator-(const ExactDecimal& a) {
    ExactDecimal out = a;
    out.negative = !a.negative && !a.isZero();
    return out;
}

ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) {
    return a + -b;
}

ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b) {
    ExactDecimal product;
    product.magnitude = multiplyMagnitudes(a.magnitude, b.magnitude);
    // The scale is not shortened: 2.50 · 0.5 is 250 · 5 at scale 3, so 1.250.
    product.scale = a.scale + b.scale;
    product.negative = a.negative != b.negative && !product.magnitude.empty();
    return product;
}

bool operator==(const ExactDecimal& a, const ExactDecimal& b) {
    // Subtracting brings both to one scale, so 2.5 equals 2.50.
    return (a - b).isZero();
}

ExactDecimal cutTo(const ExactDecimal& value, int digits) {
    ExactDecimal out = withScale(value, digits);
    // Dropping digits of the magnitude cuts towards zero for both signs: -2.99 to one digit is
    // -2.9.
    while (out.scale > digits) {
        divideByTen(out.magnitude);
        --out.scale;
    }
    // A small negative value can lose all its digits: -0.004 to two digits is 0.00 without a sign.
    if (out.magnitude.empty())
        out.negative = false;
    return out;
}

ExactDecimal roundedTo(const ExactDecimal& value, int digits) {
    if (value.scale <= digits)
        return withScale(value, digits);
    // Half a unit of the last digit kept, away from zero, then cut.
    ExactDecimal half = exactWhole(5);
    half.scale = digits + 1;
    // Half a unit takes the sign of the value: -2.345 to two digits is -2.345 - 0.005 = -2.350,
    // cut to -2.35.
    half.negative = value.negative;
    return cutTo(value + half, digits);
}

std::optional<ExactDecimal> exactValueOf(TextView expression) {
    if (expression.empty())
        return std::nullopt;
    return Parser(expression).whole();
}

} // namespace tvime::reference
