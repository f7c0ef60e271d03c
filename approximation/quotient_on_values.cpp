#include "approximation/quotient_on_values.h"

#include <algorithm>
#include <array>
#include <vector>

#include "arithmetic/exact_decimal.h"

namespace tvime {

namespace {

/// A whole number as its decimal digits, lowest first, with no zero at the top: zero is empty.
using Digits = std::vector<unsigned char>;

/// A positive number exactly: `digits` times ten to `exponent`.
struct Scaled {
    Digits digits;
    std::int64_t exponent = 0;
};

void dropTopZeros(Digits& digits) {
    while (!digits.empty() && digits.back() == 0)
        digits.pop_back();
}

// A plain numeral, digits with at most one point between them, trimmed so that equal values
// read alike; none for zero.
std::optional<Scaled> readScaled(TextView numeral) {
    std::optional<ExactDecimal> read = readDecimal(numeral);
    if (!read)
        return std::nullopt;
    read->trim();
    if (read->isZero())
        return std::nullopt;
    Scaled scaled;
    scaled.exponent = read->tenExponent;
    scaled.digits.reserve(read->digits.size());
    for (auto digit = read->digits.rbegin(); digit != read->digits.rend(); ++digit)
        scaled.digits.push_back(static_cast<unsigned char>(*digit - '0'));
    return scaled;
}

int digitAt(const Digits& digits, std::int64_t index) {
    return index >= 0 && index < static_cast<std::int64_t>(digits.size())
               ? digits[static_cast<std::size_t>(index)]
               : 0;
}

// -1, 0 or 1 as x · 10^xShift is below, at or above y · 10^yShift.
int compareScaled(const Digits& x, std::int64_t xShift, const Digits& y, std::int64_t yShift) {
    if (x.empty() || y.empty())
        return x.empty() ? (y.empty() ? 0 : -1) : 1;
    const std::int64_t xTop = static_cast<std::int64_t>(x.size()) + xShift;
    const std::int64_t yTop = static_cast<std::int64_t>(y.size()) + yShift;
    if (xTop != yTop)
        return xTop < yTop ? -1 : 1;
    const std::int64_t low = std::min(xShift, yShift);
    for (std::int64_t p = xTop - 1; p >= low; --p) {
        const int a = digitAt(x, p - xShift);
        const int b = digitAt(y, p - yShift);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

Digits timesDigit(const Digits& x, int digit) {
    Digits out;
    out.reserve(x.size() + 2);
    int carry = 0;
    for (unsigned char d : x) {
        const int product = d * digit + carry;
        out.push_back(static_cast<unsigned char>(product % 10));
        carry = product / 10;
    }
    for (; carry != 0; carry /= 10)
        out.push_back(static_cast<unsigned char>(carry % 10));
    dropTopZeros(out);
    return out;
}

// r less x · 10^shift, which is not larger than r.
void subtractShifted(Digits& r, const Digits& x, std::int64_t shift) {
    int borrow = 0;
    auto k = static_cast<std::size_t>(shift);
    for (std::size_t i = 0; k < r.size() && (i < x.size() || borrow != 0); ++i, ++k) {
        int difference = r[k] - (i < x.size() ? x[i] : 0) - borrow;
        borrow = difference < 0 ? 1 : 0;
        r[k] = static_cast<unsigned char>(difference + 10 * borrow);
    }
    dropTopZeros(r);
}

char16_t relationOf(int comparison) {
    return comparison > 0 ? u'>' : comparison == 0 ? u'=' : u'<';
}

/// The divisor times each digit a trial may try, made once for the whole division.
class Multiples {
  public:
    explicit Multiples(const Digits& divisor) : divisor_(divisor) {
        for (int d = 0; d < static_cast<int>(made_.size()); ++d)
            made_[static_cast<std::size_t>(d)] = timesDigit(divisor, d);
    }
    const Digits& of(std::int64_t digit) {
        if (digit < static_cast<std::int64_t>(made_.size()))
            return made_[static_cast<std::size_t>(digit)];
        // A digit above ten is never tried on exact values; worked out if it were.
        extra_ = timesDigit(divisor_, static_cast<int>(digit));
        return extra_;
    }

  private:
    const Digits& divisor_;
    std::array<Digits, 11> made_;
    Digits extra_;
};

// The greatest order g is the one with base ^ g · b <= a < base ^ (g + 1) · b, read off the
// lengths of a and b and one comparison. The written search climbs to it one order per trial
// from the smallest order: it tries every order up to g, then g + 1, which exceeds a, and g
// once more, unless base ^ g · b meets a, which ends the climb at g. It stops at the smallest
// order when that trial already exceeds a, and at the greatest order allowed when a trial
// there still stays below a; an allowed greatest order below the smallest is never met. The
// steps of every trial of the climb are counted without making it.
struct OrderClimb {
    std::int64_t order = 0;
    QuotientStop stop = QuotientStop::none;
    bool meets = false;
};

OrderClimb climbToGreatestOrder(const Scaled& a, const Scaled& b, const DivisionLimits& limits,
                                std::int64_t& count) {
    const std::int64_t sameLength = static_cast<std::int64_t>(a.digits.size()) + a.exponent -
                                    static_cast<std::int64_t>(b.digits.size()) - b.exponent;
    const int comparison = compareScaled(b.digits, sameLength + b.exponent, a.digits, a.exponent);
    const std::int64_t greatest = comparison <= 0 ? sameLength : sameLength - 1;
    const bool meets = comparison == 0;
    const std::int64_t smallest = limits.smallestOrder;
    const std::int64_t allowed = limits.greatestOrder;
    if (greatest < smallest) {
        count += orderTrialSteps;
        return {smallest, QuotientStop::smallestOrderTooLarge, false};
    }
    if (smallest <= allowed && (allowed < greatest || (allowed == greatest && !meets))) {
        count += orderTrialSteps * (allowed - smallest + 1);
        return {allowed, QuotientStop::greatestOrderTooSmall, false};
    }
    count += orderTrialSteps * (greatest - smallest + 1 + (meets ? 0 : 2));
    return {greatest, QuotientStop::none, meets};
}

// The digit of one order, tried as the written trials try it, each trial decided by comparing
// the digit's multiple of b, at the order's place, with the remainder; the remainder then
// loses that multiple. Counts the steps of the trials and of the sum.
unsigned char digitOfOrder(Digits& remainder, Multiples& multiples, std::int64_t shift,
                           QuotientOnValues& outcome) {
    DigitTrial trial;
    std::int64_t trials = 0;
    while (!trial.found) {
        ++trial.digit;
        ++trials;
        outcome.stepCount += digitTrialSteps;
        stepDigitTrial(trial,
                       relationOf(compareScaled(multiples.of(trial.digit), shift, remainder, 0)));
    }
    if (trial.digit > 0)
        subtractShifted(remainder, multiples.of(trial.digit), shift);
    outcome.stepCount += digitSumSteps;
    outcome.digitTrials.push_back(trials);
    return static_cast<unsigned char>(trial.digit);
}

// The signed quotient as the evaluator writes its sums: the whole orders without leading
// zeros (one digit at least), then the set fraction digits.
Text quotientText(char16_t sign, const Digits& highFirst, std::int64_t greatest,
                  std::int64_t fractionDigits) {
    const auto digitOf = [&](std::int64_t order) {
        const std::int64_t index = greatest - order;
        return index >= 0 && index < static_cast<std::int64_t>(highFirst.size())
                   ? highFirst[static_cast<std::size_t>(index)]
                   : 0;
    };
    Text value(1, sign);
    std::int64_t order = std::max<std::int64_t>(greatest, 0);
    while (order > 0 && digitOf(order) == 0)
        --order;
    for (; order >= -fractionDigits; --order) {
        value.push_back(static_cast<char16_t>(u'0' + digitOf(order)));
        if (order == 0 && fractionDigits > 0)
            value.push_back(u'.');
    }
    return value;
}

} // namespace

std::optional<QuotientOnValues> quotientOnValues(TextView first, TextView second, char16_t sign,
                                                 const DivisionLimits& limits, std::int64_t orders,
                                                 std::int64_t runningCount) {
    const std::optional<Scaled> a = readScaled(first.substr(first.empty() ? 0 : 1));
    const std::optional<Scaled> b = readScaled(second.substr(second.empty() ? 0 : 1));
    if (!a || !b)
        return std::nullopt;
    QuotientOnValues outcome;
    outcome.stepCount = runningCount;
    const OrderClimb climb = climbToGreatestOrder(*a, *b, limits, outcome.stepCount);
    outcome.greatest = climb.order;
    outcome.meets = climb.meets;
    if (climb.stop != QuotientStop::none) {
        outcome.stop = climb.stop;
        return outcome;
    }
    const std::int64_t greatest = climb.order;
    outcome.lowest = greatest - orders + 1;
    if (outcome.lowest < -limits.fractionDigits) {
        outcome.stop = QuotientStop::tooFewFractionDigits;
        return outcome;
    }
    // The remainder a - q · b, in units of the lowest place any trial reaches.
    const std::int64_t unit = std::min(a->exponent, outcome.lowest + b->exponent);
    Digits remainder(static_cast<std::size_t>(a->exponent - unit), 0);
    remainder.insert(remainder.end(), a->digits.begin(), a->digits.end());
    Multiples multiples(b->digits);
    Digits quotient;
    quotient.reserve(static_cast<std::size_t>(orders));
    for (std::int64_t order = greatest; order >= outcome.lowest; --order) {
        const std::int64_t shift = order + b->exponent - unit;
        quotient.push_back(digitOfOrder(remainder, multiples, shift, outcome));
    }
    outcome.value = quotientText(sign, quotient, greatest, limits.fractionDigits);
    return outcome;
}

} // namespace tvime
