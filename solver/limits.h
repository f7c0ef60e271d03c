#pragma once
// Bounds that keep every solve within seconds and within memory: the length of the
// numbers a calculation takes, the working a calculation is about to write, and the
// length of the lists of forms and states. Beyond a bound the solve is refused with a
// message that tells the user what to change.

#include <cstddef>
#include <cstdint>

#include "notation/refusal.h"
#include "notation/text.h"

namespace tvime {

/// Digits a number may have when it enters a calculation. A raising may give far more.
inline constexpr std::size_t maxNumberDigits = 2000;
/// Digits a dividend or divisor may have: the search for the quotient's greatest order
/// makes a trial on numbers of this length for every order up to it.
inline constexpr std::size_t maxDivisionDigits = 300;
/// Characters the calculation list may reach, working included.
inline constexpr std::size_t maxCalculationCharacters = 100'000'000;
/// Characters the list of creation forms may reach.
inline constexpr std::size_t maxCreationCharacters = 20'000'000;
/// Layers of parentheses inside one another an equation may have, as typed. Every layer
/// costs the analysis, the isolation and the evaluation a pass over the whole equation.
inline constexpr std::int64_t maxNestingDepth = 500;

/// The parts of the working a calculation writes.
struct ShownWorking {
    bool expanded = false;
    bool tally = false;
    bool approximation = false;
};

/// The refusal of an equation whose parentheses lie deeper than the bound.
Refusal nestingRefusal(TextView equation);

/// The digits of a numeral, its sign and point not counted.
std::size_t digitCount(TextView numeral);

/// An upper estimate of the characters of working that one calculation ("+", "-" or "·")
/// on numbers of these digit counts writes, whatever their digits: fitted to the digits that
/// write the most. Zero for ":": a division's working depends on its settings, and the
/// division estimates it itself before its first trial.
std::uint64_t estimatedWorking(char16_t operation, std::size_t firstDigits,
                               std::size_t secondDigits, const ShownWorking& shown);

/// The estimate for the numerals themselves ("+" and digits, as the calculation gets them)
/// in `base`: the working their digits make, counted from the digits before the calculation
/// (see `countedOperationWorking`), never below it and at most a sixty-fourth and a
/// few characters above it. Beyond the bound of the calculation list the count stops, at some
/// value above the bound. Zero for ":" and when no working is shown.
std::uint64_t estimatedWorkingOf(char16_t operation, TextView first, TextView second,
                                 const ShownWorking& shown, char16_t base = u'A');

/// What a calculation's working is checked against before it starts.
struct WorkingBound {
    std::uint64_t atMost = 0;   ///< never below the working
    std::uint64_t expected = 0; ///< about the working, for the room made for it in advance
};

/// The bound of the working of a sum, difference or product in `base` with a list of
/// `listSize` before it. In base ten, a quick bound from the digit counts alone (twice
/// the estimate fitted to the digits that write the most, a sum's or difference's digits
/// padded to the longer fraction) where the list has room for it: an everyday calculation
/// needs no more. Elsewhere, and always in another base, the working counted from the digits
/// (`estimatedWorkingOf`). Zero for ":" and when no working is shown.
WorkingBound workingBound(char16_t operation, TextView first, TextView second,
                          const ShownWorking& shown, char16_t base, std::size_t listSize);

/// Why a calculation must not start: a number too long for it, or working of `estimate`
/// characters (`workingBound`, zero for a division, which estimates its own) that
/// would take the calculation list of `listSize` beyond its bound. Nothing when it may start.
Refusal calculationRefusal(char16_t operation, TextView first, TextView second,
                           std::uint64_t estimate, std::size_t listSize);

} // namespace tvime
