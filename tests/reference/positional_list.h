#pragma once
// The positional list in its text form, as the worked examples write it: two operands taken
// apart digit by digit into one keyed entry list of power entries ("A/1") and digit entries
// ("5"), and its reading back into terms. The engine takes the terms from the operands at
// once (expanded::operandTerms); this is the reference it is compared with.

#include <vector>

#include "expanded/term_list.h"
#include "notation/text.h"

namespace tvime::reference {

/// The positional list of two signed numerals with the base character: the power entries
/// of every digit in row order (column 1), then the digits (column 2).
Text positionalListText(TextView first, TextView second, TextView base);

/// The terms of a positional list in row order, each with sign "+".
std::vector<expanded::Term> termsOfPositionalList(TextView list);

} // namespace tvime::reference
