#pragma once
// Every result of a calculation on the other side is cut to the fraction digits
// the option panel asks for before it is written back.

#include <cstdint>

#include "notation/text.h"

namespace tvime {

/// True for a numeral of zeros, with or without a point ("0", "0.000"); no sign.
bool isZeroNumeral(TextView numeral);

/// A result within a group: `digits` digits after the point are kept (cut, not
/// rounded; no point when 0) and leading zeros dropped ("+003.14159" with 3
/// gives "+3.141"). A zero is written with "+".
Text cutIntermediateResult(TextView value, std::int64_t digits);

/// A group's final result: cut to `digits` fraction digits, or with `round`
/// rounded half up from one digit more; leading zeros dropped; the fraction
/// padded with zeros to `digits` ("+3" with 3 gives "+3.000"). A zero is written with "+".
Text cutFinalResult(TextView value, std::int64_t digits, bool round);

/// A value of the approximation's evaluator: cut to `digits` fraction digits (not rounded),
/// leading zeros dropped, padded with zeros to `digits`, and its sign kept as the
/// calculation gave it ("-0.0005" with 3 gives "-0.000").
Text cutEvaluatorValue(TextView value, std::int64_t digits);

} // namespace tvime
