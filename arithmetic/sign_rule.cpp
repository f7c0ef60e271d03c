#include "arithmetic/sign_rule.h"

#include "arithmetic/digit_values.h"

namespace tvime {

namespace {

constexpr char16_t multiplication = u'·';

/// An operand taken apart into its sign and its magnitude.
struct Operand {
    bool negative = false;
    TextView magnitude;
};

Operand splitOperand(TextView operand) {
    if (operand.empty())
        return {};
    return {operand.front() == u'-', operand.substr(1)};
}

Text plusMagnitude(TextView magnitude) {
    Text out;
    out.reserve(magnitude.size() + 1);
    out.push_back(u'+');
    out += magnitude;
    return out;
}

char16_t signOf(bool negative) {
    return negative ? u'-' : u'+';
}

bool isKnownOperation(char16_t operation) {
    return operation == u'+' || operation == u'-' || operation == multiplication ||
           operation == u':';
}

// Adding or subtracting: subtracting b is adding b with its sign turned. Equal signs add the
// magnitudes under that sign; different signs subtract the smaller magnitude from the larger,
// and the result takes the sign of the larger.
SignRuleResult additiveRule(const Operand& a, char16_t operation, const Operand& b) {
    bool bNegative = operation == u'-' ? !b.negative : b.negative;
    Text first = plusMagnitude(a.magnitude);
    Text second = plusMagnitude(b.magnitude);
    if (a.negative == bNegative)
        return {first, second, u'+', signOf(a.negative)};
    if (compareNumeralValues(a.magnitude, b.magnitude) >= 0)
        return {first, second, u'-', signOf(a.negative)};
    return {second, first, u'-', signOf(bNegative)};
}

} // namespace

SignRuleResult applySignRule(TextView first, char16_t operation, TextView second) {
    Operand a = splitOperand(first);
    Operand b = splitOperand(second);
    if (!isKnownOperation(operation))
        return {Text(a.magnitude), Text(b.magnitude), operation, noChar};
    if (operation == u'+' || operation == u'-')
        return additiveRule(a, operation, b);
    // Multiplying or dividing: equal signs give "+", different signs "-".
    return {plusMagnitude(a.magnitude), plusMagnitude(b.magnitude), operation,
            signOf(a.negative != b.negative)};
}

} // namespace tvime
