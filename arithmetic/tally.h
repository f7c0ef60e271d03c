#pragma once
// The tally digit operation: one operation on two single digits (or small
// whole numbers) carried out by counting "I" marks, with every working line.

#include "notation/text.h"

namespace tvime {

struct TallyResult {
    char16_t sign;  ///< '+' or '-'
    Text value;     ///< a digit character, or decimal text
};

/// Carries out `first` `operation` `second`; operation is "+", "-", "·" or
/// "tilleggjingvedgonging". Appends the working to `working` when it is not null.
TallyResult tallyDigitOperation(TextView first, TextView operation, TextView second,
                                Text* working);

/// The text form: sign, value, one blank, working.
Text tallyDigitOperationText(TextView first, TextView operation, TextView second);

} // namespace tvime
