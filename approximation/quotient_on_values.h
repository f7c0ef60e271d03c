#pragma once
// The division's quotient found on numbers when none of its trials is shown: every trial is
// decided by the same exact comparison the written trial comes to, and each counts the steps
// its written evaluation takes, so value, step count and refusals stay those of the trials
// written out.

#include <cstdint>
#include <optional>
#include <vector>

#include "notation/text.h"

namespace tvime {

/// The settings of a division read as numbers.
struct DivisionLimits {
    std::int64_t smallestOrder = 0;
    std::int64_t greatestOrder = 0;
    std::int64_t orderCount = 0;
    std::int64_t fractionDigits = 0;
};

/// Steps one evaluated trial or sum adds to the running count: each of its operations is
/// one step to put its value in place and one to merge the two signs that then meet.
inline constexpr std::int64_t orderTrialSteps = 4; ///< base ^ order · b, less a
inline constexpr std::int64_t digitTrialSteps = 8; ///< (digit · base ^ order + q) · b, less a
inline constexpr std::int64_t digitSumSteps = 4;   ///< q + digit · base ^ order

/// Where the quotient stands between two trials of one order.
struct DigitTrial {
    std::int64_t digit = -1;
    bool overshot = false;
    bool found = false;
};

/// The rule both ways of dividing follow for the digits of one order: the digits 0, 1, 2, ...
/// are tried until one overshoots (its trial exceeds a, `relation` '>'); the one below it is
/// the digit, unless a trial meets a exactly ('='). A zero digit that already overshoots
/// stays zero. Takes the relation of the trial of `trial.digit`.
inline void stepDigitTrial(DigitTrial& trial, char16_t relation) {
    if (relation == u'=' || (relation == u'<' && trial.overshot)) {
        trial.found = true;
    } else if (relation == u'>' && !trial.overshot) {
        trial.overshot = true;
        trial.digit -= 2;
        if (trial.digit < -1) {
            trial.digit = 0;
            trial.found = true;
        }
    }
}

/// Where the division on numbers stopped.
enum class QuotientStop {
    none,
    smallestOrderTooLarge,
    greatestOrderTooSmall,
    tooFewFractionDigits,
};

struct QuotientOnValues {
    QuotientStop stop = QuotientStop::none;
    std::int64_t greatest = 0; ///< the greatest order, or the order the search stopped at
    bool meets = false;        ///< base ^ greatest · b is a
    std::vector<std::int64_t> digitTrials; ///< the trials made at each order, greatest first
    Text value;                 ///< the signed quotient with the set fraction digits, not rounded
    std::int64_t lowest = 0;    ///< the lowest order found
    std::int64_t stepCount = 0; ///< the running count after the division
};

/// The quotient of the magnitudes of `first` and `second` (each a sign and a plain numeral,
/// neither zero) with `sign`, to `orders` orders from the greatest. None when an operand is
/// no plain numeral: the trials written out then give the quotient.
std::optional<QuotientOnValues> quotientOnValues(TextView first, TextView second, char16_t sign,
                                                 const DivisionLimits& limits, std::int64_t orders,
                                                 std::int64_t runningCount);

} // namespace tvime
