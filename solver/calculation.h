#pragma once
// One calculation of the evaluation: two operands of a group and the operation between
// them worked out, value only or with its working, within the bounds of the calculation
// list.

#include <cstdint>

#include "arithmetic/sign_rule.h"
#include "notation/refusal.h"
#include "notation/text.h"
#include "notation/working_lines.h"
#include "solver/solve_options.h"

namespace tvime {

/// One operation of a group: the operands and the operation as written in the group, and as
/// the sign rule leaves them (the same for raising and roots).
struct Calculation {
    Text first;
    Text second;
    char16_t operation = noChar;
    SignRuleResult signed_;
    bool final = false;      ///< no operand of the group remains after it
    bool undoesRoot = false; ///< a raising the isolation flagged as undoing a root
};

/// The calculation of `first` `operation` `second`, with the sign rule applied where the
/// operation takes it.
Calculation makeCalculation(Text first, char16_t operation, Text second, bool final,
                            bool undoesRoot);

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
    /// An upper bound of the working not written, which the list counts from now on.
    std::size_t unseenWorking = 0;
};

/// Works out `c` with the settings of `options`: the heading, the calculation lines, the
/// working and the line of the value, as the switches show them, into `list`. The value is
/// cut to the fraction digits of a group's intermediate or final result. A division by zero
/// gives "Ingen utfall." and writes no value line.
CalculatedValue calculate(const Calculation& c, const SolveOptions& options, CalculationList list);

} // namespace tvime
