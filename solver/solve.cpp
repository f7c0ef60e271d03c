#include "solver/solve.h"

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

SolveOutcome refusedWith(Refusal refusal) {
    SolveOutcome outcome;
    outcome.refusal = std::move(refusal);
    return outcome;
}

ReportSwitches reportSwitchesFrom(const SolveOptions& options) {
    return ReportSwitches{options.keepCanonical() == u"1", options.showResolution() == u"1"};
}

// What the stages up to the evaluation give, or the first refusal on the way.
struct Solved {
    Text canonicalText;
    Isolation isolation;
    Evaluation evaluation;
    Refusal refusal;
};

// Checking, canonical form, isolation of the unknown and evaluation of the other
// side, in this order; the first refusal ends the solve.
Solved solveUpToReport(TextView equation, const SolveOptions& options, EvaluationOutput output) {
    Solved solved;
    CheckOutcome checked = checkEquation(equation);
    if (checked.refusal) {
        solved.refusal = std::move(checked.refusal);
        return solved;
    }
    if (Refusal tooDeep = nestingRefusal(checked.checkedText)) {
        solved.refusal = std::move(tooDeep);
        return solved;
    }
    solved.canonicalText = canonicalForm(checked.checkedText);
    solved.isolation = isolateUnknown(solved.canonicalText);
    if (solved.isolation.refusal) {
        solved.refusal = std::move(solved.isolation.refusal);
        return solved;
    }
    solved.evaluation = evaluateOtherSide(solved.isolation, options, output);
    if (solved.evaluation.refusal)
        solved.refusal = std::move(solved.evaluation.refusal);
    return solved;
}

} // namespace

// The stages, then the report. The analysis only feeds the resolution section, so it
// runs only when that section is shown.
SolveOutcome solve(TextView equation, const SolveOptions& options) {
    const ReportSwitches switches = reportSwitchesFrom(options);
    Solved solved = solveUpToReport(equation, options,
                                    switches.keepCanonical ? EvaluationOutput::WholeList
                                                           : EvaluationOutput::TidiedList);
    if (solved.refusal)
        return refusedWith(solved.refusal);
    const Analysis analysis =
        switches.showResolution ? analyseCanonicalText(solved.canonicalText) : Analysis();
    const Text creationCount = toText(solved.isolation.creationCount);
    const Text calculationCount = toText(solved.evaluation.calculationCount);
    const ReportInputs inputs{solved.canonicalText,
                              solved.evaluation.resultLine,
                              solved.isolation.creationList,
                              creationCount,
                              TextView(), // taken over below
                              calculationCount,
                              analysis,
                              solved.evaluation.tidiedLines};
    SolveOutcome outcome;
    // The report takes over the calculation list's buffer: it is by far the longest part.
    outcome.report = writeReport(inputs, switches, std::move(solved.evaluation.calculationList));
    return outcome;
}

// The result line stands last in the report, under the last "Utfall:", and no tidying
// pass removes it or its heading; only the clean-up pass changes it.
ResultOutcome solveResult(TextView equation, const SolveOptions& options) {
    Solved solved = solveUpToReport(equation, options, EvaluationOutput::ResultOnly);
    ResultOutcome outcome;
    if (solved.refusal) {
        outcome.refusal = std::move(solved.refusal);
        return outcome;
    }
    if (reportSwitchesFrom(options).keepCanonical)
        outcome.resultLine = std::move(solved.evaluation.resultLine);
    else
        outcome.resultLine = tidyReportLine(solved.evaluation.resultLine);
    return outcome;
}

} // namespace tvime
