#pragma once
// Addition, subtraction and multiplication of two non-negative numbers in
// expanded form, digit by digit, on their positional list.

#include <cstdint>
#include <optional>

#include "notation/text.h"
#include "notation/working_lines.h"
#include "notation/working_tidier.h"

namespace tvime {

/// Which working a calculation writes.
struct WorkingSwitches {
    bool expanded = true; ///< the expanded working lines ("Vis rekning om stikktal")
    bool tally = true;    ///< the tally working of digit operations ("Vis rekning om opphavstal")
};

/// The arguments every expanded operation takes.
struct ExpandedCall {
    TextView first;      ///< "+" and the first magnitude, after the sign rule
    TextView second;     ///< "+" and the second magnitude
    char16_t resultSign; ///< '+' or '-', written before every line and the value
    WorkingSwitches switches;
    char16_t base = u'A';
    /// When given, the working is written straight in shown notation and handed to it as
    /// tidied lines.
    WorkingTidier* tidier = nullptr;
};

// Each returns the signed value, every order from the highest to the lowest written out, and
// appends its working ("#"-ended lines) to `working`.

/// The sum: equal orders merged, digits that reached the base carried to the next order.
Text addExpanded(const ExpandedCall& call, Text& working);

/// The difference of the first magnitude less the second, which is not larger: the second's
/// digits count negative, and a negative digit borrows one unit of the next order.
Text subtractExpanded(const ExpandedCall& call, Text& working);

/// The product: every pair of digits multiplied, products above nine taken apart into their
/// decimal digits, equal orders added, until each order holds one digit.
Text multiplyExpanded(const ExpandedCall& call, Text& working);

/// True for the operations worked out in expanded form: '+', '-' and '·'.
inline bool isExpandedOperation(char16_t operation) {
    return operation == u'+' || operation == u'-' || operation == u'·';
}

/// The value `calculateExpanded` gives when it writes no working, found on the digits at once
/// instead of on the list of terms. None when the call lies outside what this covers (a base
/// other than ten, an operand that is no plain numeral, a difference whose first magnitude is
/// the smaller); the expanded calculation then gives the value.
std::optional<Text> expandedValueOnly(char16_t operation, TextView first, TextView second,
                                      char16_t resultSign, char16_t base);

/// Dispatches on '+', '-' or '·'; any other operation gives the empty text and writes nothing.
Text calculateExpanded(char16_t operation, const ExpandedCall& call, Text& working);

/// The characters of working one calculation ("+", "-" or "·") on these numerals ("+" and
/// digits, as the calculation gets them) writes with `shown` working in `base`: the same
/// calculation, its lines counted instead of written. Linear in the digits for a sum or
/// difference, in the pairs of digits for a product. Once the count passes `limit` it
/// stops, at some value above it.
std::uint64_t countedOperationWorking(char16_t operation, TextView first, TextView second,
                                      const WorkingSwitches& shown, char16_t base,
                                      std::uint64_t limit);

} // namespace tvime
