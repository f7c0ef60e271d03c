#include "solver/solve.h"

#include <optional>
#include <utility>

#include "checking/canonical_form.h"
#include "checking/check_equation.h"
#include "solver/analysis.h"
#include "solver/evaluation.h"
#include "solver/isolation.h"
#include "solver/limits.h"
#include "solver/report.h"

namespace tvime {

namespace {

SolveOutcome refusedWith(Text message) {
    SolveOutcome outcome;
    outcome.refusal = Refusal{std::move(message)};
    return outcome;
}

ReportSwitches reportSwitchesFrom(const SolveOptions& options) {
    return ReportSwitches{options.keepCanonical() == u"1", options.showResolution() == u"1"};
}

} // namespace

// Checking, canonical form, analysis, isolation of the unknown, evaluation of
// the other side and the report, in this order; the first refusal ends the solve.
SolveOutcome solve(TextView equation, const SolveOptions& options) {
    CheckOutcome checked = checkEquation(equation);
    if (checked.refusal)
        return refusedWith(std::move(*checked.refusal));
    if (const auto tooDeep = nestingRefusal(checked.checkedText))
        return refusedWith(Text(*tooDeep));

    const Text canonicalText = canonicalForm(checked.checkedText);
    // The analysis only feeds the resolution section; without it the work is skipped.
    const ReportSwitches switches = reportSwitchesFrom(options);
    const Analysis analysis =
        switches.showResolution ? analyseCanonicalText(canonicalText) : Analysis();

    Isolation isolation = isolateUnknown(canonicalText);
    if (isolation.refusal)
        return refusedWith(std::move(*isolation.refusal));

    Evaluation evaluation = evaluateOtherSide(isolation, options);
    if (evaluation.refusal)
        return refusedWith(std::move(*evaluation.refusal));

    const Text creationCount = toText(isolation.creationCount);
    const Text calculationCount = toText(evaluation.calculationCount);
    const ReportInputs inputs{canonicalText, evaluation.resultLine,      isolation.creationList,
                              creationCount, evaluation.calculationList, calculationCount,
                              analysis};
    SolveOutcome outcome;
    outcome.report = writeReport(inputs, switches);
    return outcome;
}

} // namespace tvime
