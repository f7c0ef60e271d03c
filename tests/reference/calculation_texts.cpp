/*
 * Runs calculations, or takes their finished outcomes, and flattens the results into single texts.
 * Where a calculation produces working, it writes that into a local text first, and the fields are
 * joined only afterwards. Nothing is kept between calls.
 */
#include "reference/calculation_texts.h"

#include "arithmetic/digit_values.h"
#include "arithmetic/sign_rule.h"
#include "arithmetic/tally.h"

namespace tvime::reference {

Text joinResultFields(TextView value, char16_t separator, TextView working,
                      std::int64_t stepCount) {
    Text out;
    // 24 leaves room for two separators and the longest 64-bit number, 20 characters with its
    // sign.
    out.reserve(value.size() + working.size() + 24);
    out += value;
    out.push_back(separator);
    out += working;
    out.push_back(separator);
    appendNumber(out, stepCount);
    return out;
}

Text compareNumerals(TextView first, TextView second) {
    return toText(compareNumeralValues(first, second));
}

Text signRule(TextView first, TextView operation, TextView second) {
    // An operation of any length but one becomes `noChar` for the rule; the original text is still
    // at hand for the output.
    const char16_t op = operation.size() == 1 ? operation.front() : noChar;
    const SignRuleResult result = applySignRule(first, op, second);
    Text out;
    out.reserve(result.first.size() + result.second.size() + operation.size() + 5);
    out += result.first;
    out.push_back(u'#');
    out += result.second;
    out.push_back(u'#');
    // Without a result sign the given operation is copied back and the sign field stays empty. Its
    // "#" is still written, so the text has four fields either way.
    if (result.resultSign != noChar)
        out.push_back(result.operation);
    else
        out += operation;
    out.push_back(u'#');
    if (result.resultSign != noChar)
        out.push_back(result.resultSign);
    out.push_back(u'#');
    return out;
}

Text tallyDigitOperationText(TextView first, TextView operation, TextView second) {
    Text working;
    // Must run before the reserve below, which reads the size of the working filled in here.
    const TallyResult result = tallyDigitOperation(first, operation, second, &working);
    Text out;
    out.reserve(result.value.size() + working.size() + 2);
    out.push_back(result.sign);
    out.append(result.value);
    out.push_back(u' ');
    out.append(working);
    return out;
}

Text divisionResultText(const DivisionOutcome& outcome, TextView working) {
    // A refusal hides the value, the working and the count alike.
    if (outcome.refusal)
        return u"Stogging";
    return joinResultFields(outcome.value, u'&', working, outcome.stepCount);
}

Text evaluateExpressionText(TextView expression, const EvaluatorSettings& settings) {
    Text working;
    const ReducedExpression evaluation = evaluateExpression(expression, settings, working);
    return joinResultFields(evaluation.side, u' ', working, evaluation.stepCount);
}

} // namespace tvime::reference
