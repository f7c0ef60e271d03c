#pragma once
// The evaluator of the small expressions a division builds for its trials: the innermost
// operation is worked out in expanded form, its value put back in its place, and the new
// expression written as a line, until one signed number is left.

#include <cstdint>

#include "expanded/expanded_operations.h"
#include "notation/text.h"

namespace tvime {

/// How the evaluator calculates and which working it writes.
struct EvaluatorSettings {
    std::int64_t fractionDigits = 3; ///< digits after the point of every value
    WorkingSwitches switches;        ///< passed on; the expanded switch also governs own lines
    char16_t base = u'A';
};

/// The reduced expression side ("+(193.000)") and the number of steps taken.
struct ReducedExpression {
    Text side;
    std::int64_t stepCount = 0;
};

/// Evaluates "variable side=expression side" and appends the working ("#"-ended lines).
ReducedExpression evaluateExpression(TextView expression, const EvaluatorSettings& settings,
                                     Text& working);

} // namespace tvime
