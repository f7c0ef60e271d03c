#include "solver/solve.h"

namespace tvime {

SolveOutcome solve(TextView equation, const SolveOptions& /*options*/) {
    // The checking, isolation and evaluation stages join this driver as they land.
    SolveOutcome outcome;
    outcome.report.append(u"Tvime:");
    outcome.report.append(equation);
    return outcome;
}

} // namespace tvime
