#pragma once
// Addition, subtraction and multiplication of two non-negative numbers in
// expanded form, digit by digit, on their positional list.

#include "notation/text.h"

namespace tvime {

/// Which working a calculation writes.
struct WorkingSwitches {
    bool expanded = true; ///< the expanded working lines ("Vis rekning om stikktal")
    bool tally = true;    ///< the tally working of digit operations ("Vis rekning om opphavstal")
};

/// The arguments every expanded operation takes.
struct ExpandedCall {
    TextView first;          ///< "+" and the first magnitude, after the sign rule
    TextView second;         ///< "+" and the second magnitude
    char16_t resultSign;     ///< '+' or '-', written before every line and the value
    TextView positionalList; ///< the positional list of the two operands
    WorkingSwitches switches;
    char16_t base = u'A';
};

/// Each returns the signed value and appends the working ("#"-ended lines) to `working`.
Text addExpanded(const ExpandedCall& call, Text& working);
Text subtractExpanded(const ExpandedCall& call, Text& working);
Text multiplyExpanded(const ExpandedCall& call, Text& working);

/// Dispatches on '+', '-' or '·'.
Text calculateExpanded(char16_t operation, const ExpandedCall& call, Text& working);

} // namespace tvime
