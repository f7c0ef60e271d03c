#include "arithmetic/tally.h"

#include <algorithm>

#include "arithmetic/digit_values.h"
#include "arithmetic/sign_rule.h"
#include "notation/working_lines.h"

namespace tvime {

namespace {

constexpr char16_t tallyMark = u'I';

/// What one tally operation works with once its operands are read.
struct TallyState {
    Text operation; ///< "+", "-" or "·" as given (the keyword read as "+")
    bool decimalMode = false;
    bool multiCharacter = false;
    Text firstValue, secondValue; ///< the operands with a lone digit character read as its value
    Text firstAfterRule, secondAfterRule; ///< the operands after the sign rule
    char16_t operationAfterRule = u'+';
    char16_t sign = u'+';
    std::int64_t firstMarks = 0, secondMarks = 0, resultMarks = 0;
    Text value;
};

void appendMarks(Text& out, std::int64_t count) {
    out.append(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), tallyMark);
}

/// The mark string as a mark line writes it: "0" for no marks.
void appendMarksOrZero(Text& out, std::int64_t count) {
    if (count <= 0)
        out.push_back(u'0');
    else
        appendMarks(out, count);
}

/// A lone digit character after its sign is read as its value ("+A" becomes "+10").
Text readOperand(TextView operand) {
    return operand.size() == 2 ? valueOfDigitText(operand) : Text(operand);
}

/// Marks of an unsigned operand: a lone digit character counts its value, a longer text is a
/// decimal number.
std::int64_t countMarks(TextView signedOperand) {
    TextView magnitude = signedOperand.empty() ? signedOperand : signedOperand.substr(1);
    if (magnitude.size() == 1)
        return std::max(digitValue(magnitude.front()), 0);
    std::int64_t count = 0;
    if (!parseWholeNumber(magnitude, count) || count < 0)
        return 0;
    return count;
}

std::int64_t combineMarks(char16_t operation, std::int64_t x, std::int64_t y) {
    if (operation == u'+')
        return x + y;
    if (operation == u'-')
        return std::max<std::int64_t>(x - y, 0);
    if (operation == u'·')
        return x * y;
    return 0;
}

// Sums and differences count back into one digit character while they fit; products and
// sums inside a multiplication always count back into decimal.
Text countBack(const TallyState& state) {
    bool decimal = state.operationAfterRule == u'·' || state.decimalMode ||
                   state.resultMarks > largestDigitValue;
    if (decimal)
        return toText(state.resultMarks);
    return Text(1, digitCharacter(static_cast<int>(state.resultMarks)));
}

TallyState readOperation(TextView first, TextView operation, TextView second) {
    TallyState state;
    state.decimalMode = operation == additionInMultiplication;
    state.operation = state.decimalMode ? Text(u"+") : Text(operation);
    state.firstValue = readOperand(first);
    state.secondValue = readOperand(second);
    state.multiCharacter = first.size() > 2 || second.size() > 2;
    return state;
}

void applyRule(TallyState& state) {
    char16_t op = state.operation.size() == 1 ? state.operation.front() : noChar;
    SignRuleResult rule = applySignRule(state.firstValue, op, state.secondValue);
    state.firstAfterRule = state.multiCharacter ? rule.first : digitTextOfValue(rule.first);
    state.secondAfterRule = state.multiCharacter ? rule.second : digitTextOfValue(rule.second);
    state.operationAfterRule = rule.operation;
    state.sign = rule.resultSign == noChar ? u'+' : rule.resultSign;
    state.firstMarks = countMarks(state.firstAfterRule);
    state.secondMarks = countMarks(state.secondAfterRule);
    state.resultMarks = combineMarks(state.operationAfterRule, state.firstMarks, state.secondMarks);
    state.value = countBack(state);
}

// The sign-rule line is left out when the rule changed nothing that the lines show.
bool ruleLineNeeded(const TallyState& state) {
    return !(state.sign == u'+' && TextView(&state.operationAfterRule, 1) == state.operation &&
             state.firstAfterRule == state.firstValue &&
             state.secondAfterRule == state.secondValue);
}

void appendMarkLine(Text& w, const TallyState& s) {
    w.push_back(s.sign);
    w.append(u"(+(");
    appendMarksOrZero(w, s.firstMarks);
    w.push_back(u')');
    w.push_back(s.operationAfterRule);
    w.append(u"+(");
    appendMarksOrZero(w, s.secondMarks);
    appendLine(w, u"))=");
}

// A product is shown first as the marks of the first operand added once for every mark of
// the second.
void appendRepeatedAddition(Text& w, const TallyState& s) {
    if (s.operationAfterRule != u'·' || s.secondMarks == 0 || s.resultMarks == 0)
        return;
    w.push_back(s.sign);
    w.push_back(u'(');
    for (std::int64_t i = 0; i < s.secondMarks; ++i) {
        if (i != 0)
            w.push_back(u'+');
        w.append(u"+(");
        appendMarks(w, s.firstMarks);
        w.push_back(u')');
    }
    appendLine(w, u")=");
}

void appendCombinedMarks(Text& w, const TallyState& s) {
    if (s.resultMarks == 0)
        return;
    w.push_back(s.sign);
    w.append(u"+(");
    appendMarks(w, s.resultMarks);
    appendLine(w, u")=");
}

void appendClosingLines(Text& w, const TallyState& s) {
    w.push_back(s.sign);
    w.append(u"+(");
    w.append(s.value);
    appendLine(w, u")=");
    w.push_back(s.sign);
    w.push_back(u'(');
    w.append(s.value);
    appendLine(w, u")");
    appendEmptyLine(w);
}

void appendWorking(Text& w, TextView first, TextView second, const TallyState& s) {
    appendEmptyLine(w);
    appendOperationLine(w, u'+', first, s.operation, second);
    if (s.multiCharacter)
        appendOperationLine(w, u'+', s.firstValue, s.operation, s.secondValue);
    if (ruleLineNeeded(s))
        appendOperationLine(w, s.sign, s.firstAfterRule, TextView(&s.operationAfterRule, 1),
                            s.secondAfterRule);
    appendMarkLine(w, s);
    appendRepeatedAddition(w, s);
    appendCombinedMarks(w, s);
    appendClosingLines(w, s);
}

} // namespace

TallyResult tallyDigitOperation(TextView first, TextView operation, TextView second,
                                Text* working) {
    TallyState state = readOperation(first, operation, second);
    applyRule(state);
    if (working != nullptr)
        appendWorking(*working, first, second, state);
    return {state.sign, std::move(state.value)};
}

} // namespace tvime
