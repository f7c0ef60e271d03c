#pragma once
// Whole-number settings of the option panel. A text that is no whole number, or a number
// outside the range in which a calculation stays sensible and finishes in reasonable time,
// is refused with a message that names the field; the solve then stops like on any refusal.

#include <cstdint>
#include <optional>

#include "notation/refusal.h"
#include "notation/text.h"

namespace tvime {

/// The values the option panel shows at start: the one place every front end, the option
/// table of the tests and the division's own defaults take them from.
namespace startValues {
inline constexpr TextView finalFractionDigits = u"3";        ///< Edit2
inline constexpr TextView finalBase = u"A";                  ///< Edit3
inline constexpr TextView intermediateFractionDigits = u"3"; ///< Edit6
inline constexpr TextView intermediateBase = u"A";           ///< Edit7
inline constexpr TextView smallestOrder = u"-2";             ///< Edit18
inline constexpr TextView greatestOrder = u"20";             ///< Edit19
inline constexpr TextView orderCount = u"3";                 ///< Edit20
inline constexpr bool keepCanonical = false;                 ///< CheckBox1
inline constexpr bool expandedWorking = true;                ///< CheckBox3
inline constexpr bool showResolution = false;                ///< CheckBox5
inline constexpr bool tallyWorking = true;                   ///< CheckBox7
inline constexpr bool approximationWorking = false;          ///< CheckBox10
inline constexpr bool roundDivision = false;                 ///< CheckBox11
inline constexpr bool roundFinal = false;                    ///< CheckBox12
} // namespace startValues

/// One whole-number field: how a refusal names it and the range it accepts.
struct SettingField {
    TextView name;
    std::int64_t lowest;
    std::int64_t highest;
};

/// The value read from a field, or the refusal message when the text does not fit.
struct SettingReading {
    std::int64_t value = 0;
    Refusal refusal;
};

// The ranges keep a division with all its working shown within seconds: the working of one
// trial grows with the square of the length of its numbers.
/// Fraction digits of intermediate and final results.
inline constexpr std::int64_t maxFractionDigits = 30;
/// The smallest order of a division, either way: each order below the quotient adds a trial.
inline constexpr std::int64_t maxSmallestOrderMagnitude = 30;
/// The greatest order of a division only bounds the search, which stops at the quotient.
inline constexpr std::int64_t maxGreatestOrderMagnitude = 1000;
/// Quotient digits a division may be asked for; at least one, or the digit loop never ends.
inline constexpr std::int64_t maxOrderCount = 30;

/// Reads `text` as an optionally signed decimal whole number within the field's range.
SettingReading readWholeNumberSetting(TextView text, const SettingField& field);

/// Intermediate fraction digits ("Mengde tidelingar" under "Utfallsart ved mellomrekning:").
SettingReading readIntermediateFractionDigits(TextView text);

/// Final fraction digits ("Mengde tidelingar" under "Utfallsart til utfall ved siste rekning:").
SettingReading readFinalFractionDigits(TextView text);

/// Smallest order of the division ("Minsteart"): a whole number or an order letter.
SettingReading readSmallestOrder(TextView text);

/// Greatest order of the division ("Størsteart"): whole numbers only.
SettingReading readGreatestOrder(TextView text);

/// Number of quotient digits of the division ("Mengde artar").
SettingReading readOrderCount(TextView text);

/// The order an order letter stands for: "M" 3, "N" 2, "Å" 1, "I" 0, "V" -1, "W" -2, "X" -3.
std::optional<std::int64_t> orderOfLetter(TextView text);

} // namespace tvime
