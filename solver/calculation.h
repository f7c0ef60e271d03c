#pragma once
// One calculation of the evaluation: two operands of a group and the operation between
// them worked out, value only or with its working, within the bounds of the calculation
// list.

#include <cstdint>

#include "arithmetic/sign_rule.h"
#include "notation/refusal.h"
#include "notation/text.h"
#include "notation/working_lines.h"
#include "notation/working_tidier.h"
#include "solver/solve_options.h"

namespace tvime {

/// What the isolation tells of an operation of the other side: whether it undoes an operation
/// of the unknown's side, so that a zero as its second operand leaves the equation no solution.
struct UndoneOperation {
    bool root = false;     ///< a raising that undoes a root, its exponent the root's index
    bool division = false; ///< a product that undoes a division, its second factor the divisor
};

/// One operation of a group: the operands and the operation as written in the group, and as
/// the sign rule leaves them (the same for raising and roots).
struct Calculation {
    Text first;
    Text second;
    char16_t operation = noChar;
    SignRuleResult afterSignRule;
    bool final = false;     ///< no operand of the group remains after it
    UndoneOperation undoes; ///< what the isolation flagged the operation as undoing
};

/// The calculation of `first` `operation` `second`, with the sign rule applied where the
/// operation takes it.
Calculation makeCalculation(Text first, char16_t operation, Text second, bool final,
                            UndoneOperation undoes = {});

/// Where a calculation writes: the calculation list and its count of calculations.
struct CalculationList {
    Text& text;
    std::int64_t& count;
    /// Characters counted against the list but not written in it: the states of a result-only
    /// evaluation, and an upper bound of the working it did not write.
    std::size_t unwritten = 0;
    /// When given, tidies long working as it is written; what it takes out still counts.
    WorkingTidier* tidier = nullptr;
    /// For a result only: working nobody sees is not written where an upper bound of its
    /// length fits in the list; the value is found on numbers, and the bound given back.
    bool skipsUnseenWorking = false;
    /// With `skipsUnseenWorking`: the working of a sum, difference or product left unwritten
    /// is counted to the character instead (the calculation's own working counted, not
    /// written), and a division's is written, so the list's length is what writing all of it
    /// would make.
    bool countsUnseenExactly = false;

    /// The length of the list, the states not written and the characters tidied away
    /// included.
    std::size_t size() const {
        return text.size() + unwritten + (tidier != nullptr ? tidier->removed() : 0);
    }
};

/// The value of one calculation ("Ingen utfall." included), or why the solve stops.
struct CalculatedValue {
    Text text;
    Refusal refusal;
    /// An upper bound of the working not written (its length, where the list counts unseen
    /// working exactly), which the list counts from now on.
    std::size_t unseenWorking = 0;
};

/// Works out `c` with the settings of `options`: the heading, the calculation lines, the
/// working and the line of the value, as the switches show them, into `list`. The value is
/// cut to the fraction digits of a group's intermediate or final result. A division by zero,
/// and a zero divisor or root index of the unknown's side met again here, gives "Ingen utfall."
/// and writes no working and no value line.
CalculatedValue calculate(const Calculation& c, const SolveOptions& options, CalculationList list);

} // namespace tvime
