#pragma once
// Division by approximation: the quotient is found order by order and digit
// by digit by trial, each trial evaluated in expanded form.

#include <cstddef>
#include <cstdint>

#include "arithmetic/settings.h"
#include "expanded/expanded_operations.h"
#include "notation/refusal.h"
#include "notation/text.h"
#include "notation/working_lines.h"
#include "notation/working_tidier.h"

namespace tvime {

/// The settings of one division, as the option panel holds them.
struct DivisionSettings {
    Text greatestOrder = Text(startValues::greatestOrder); ///< "Størsteart" (Edit19)
    /// "Minsteart" (Edit18), a number or an order letter
    Text smallestOrder = Text(startValues::smallestOrder);
    Text orderCount = Text(startValues::orderCount); ///< "Mengde artar" (Edit20)
    /// "Mengde tidelingar" (Edit6)
    Text intermediateFractionDigits = Text(startValues::intermediateFractionDigits);
    bool round = startValues::roundDivision;                       ///< "Avrunding" (CheckBox11)
    bool approximationWorking = startValues::approximationWorking; ///< (CheckBox10)
    WorkingSwitches switches;
    char16_t base = u'A';
    /// The length the working may reach; a division whose working grows beyond it stops
    /// with `workingLimitMessage`, its working taken back.
    std::size_t workingLimit = static_cast<std::size_t>(-1);
    TextView workingLimitMessage;
    /// When given, tidies each trial's working once it is written; the limit still counts
    /// the characters it takes out.
    WorkingTidier* tidier = nullptr;
};

struct DivisionOutcome {
    Refusal refusal;            ///< a setting refused, or the working grown too long
    Text value;                 ///< signed quotient, a signed zero, or "Ingen utfall."
    std::int64_t stepCount = 0; ///< the running step count after this division
};

/// Divides `first` by `second` (signed magnitudes after the sign rule) with
/// `resultSign`; appends the working to `working` when the approximation
/// working is on. `runningCount` is the caller's calculation count. Without that working the
/// trials are decided on numbers, with the same value, step count and refusals.
DivisionOutcome divideByApproximation(TextView first, TextView second, char16_t resultSign,
                                      const DivisionSettings& settings, std::int64_t runningCount,
                                      Text& working);

/// The same division with every trial built as text and evaluated as its working would show
/// it, whether shown or not: the way a shown division takes, and the measure of the other.
DivisionOutcome divideOnTrialTexts(TextView first, TextView second, char16_t resultSign,
                                   const DivisionSettings& settings, std::int64_t runningCount,
                                   Text& working);

/// An upper estimate of the characters of working the division writes with its working shown,
/// made on numbers before any trial: within twice the working for the digits that make the
/// most of it. Zero when the working is not shown; none when the division ends before its
/// trials (a zero, a refused setting) or its operands are no plain numerals.
std::optional<std::uint64_t> estimatedDivisionWorking(TextView first, TextView second,
                                                      char16_t resultSign,
                                                      const DivisionSettings& settings);

/// The numeral of the base ten raised to `order` after `prefix`: "+100" for 2, "+0.01" for
/// -2, "+1" for 0.
Text powerNumeral(TextView prefix, std::int64_t order);

} // namespace tvime
