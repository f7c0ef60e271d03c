#pragma once
// The one-text forms in which the calculations once returned their results: value,
// working and step count joined by a separator. Only the tests read them: the worked
// examples are written in these forms, so a test compares a whole calculation at once.

#include <cstdint>

#include "approximation/division.h"
#include "approximation/expression_evaluator.h"
#include "notation/text.h"

namespace tvime::reference {

/// value, separator, working, separator, step count ("+(193.000) …working… 4").
Text joinResultFields(TextView value, char16_t separator, TextView working, std::int64_t stepCount);

/// A comparison of two signed numerals as text: "1", "0" or "-1".
Text compareNumerals(TextView first, TextView second);

/// The sign rule as text: first operand, second operand, operation, result sign, each
/// followed by "#"; an unknown operation comes back as it was given, with no sign.
Text signRule(TextView first, TextView operation, TextView second);

/// A tally digit operation as text: sign, value, one blank, working.
Text tallyDigitOperationText(TextView first, TextView operation, TextView second);

/// A division as text: value "&" working "&" running count, or "Stogging" after a refusal.
Text divisionResultText(const DivisionOutcome& outcome, TextView working);

/// An evaluation as text: reduced side, " ", working, " ", step count.
Text evaluateExpressionText(TextView expression, const EvaluatorSettings& settings);

} // namespace tvime::reference
