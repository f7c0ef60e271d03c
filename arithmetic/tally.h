#pragma once
// The tally digit operation: one operation on two single digits (or small
// whole numbers) carried out by counting "I" marks, with every working line.

#include "notation/text.h"

namespace tvime {

/// The operation the tally digit operation takes for an addition inside a multiplication:
/// always written in decimal.
inline constexpr TextView additionInMultiplication = u"tilleggjingvedgonging";

struct TallyResult {
    char16_t sign; ///< '+' or '-'
    Text value;    ///< a digit character, or decimal text
};

/// Carries out `first` `operation` `second`; operation is "+", "-", "·" or
/// "tilleggjingvedgonging". Appends the working to `working` when it is not null.
TallyResult tallyDigitOperation(TextView first, TextView operation, TextView second, Text* working);

} // namespace tvime
