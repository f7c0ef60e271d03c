#include "approximation/expression_evaluator.h"

#include <optional>
#include <vector>

#include "approximation/result_text.h"
#include "arithmetic/positional_list.h"
#include "arithmetic/sign_rule.h"
#include "notation/character_sets.h"

namespace tvime {

namespace {

bool isNumeralCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
}

/// The variable side and the expression side of "variable side=expression side".
struct Sides {
    Text variable;
    Text expression;
};

// A segment with "x", "y" or "z" names the variable; a segment that holds not all three of
// them is the expression, so with one "=" the part before it is the variable side and the
// part after it the expression side.
Sides splitSides(TextView expression) {
    Sides sides;
    std::size_t start = 0;
    while (true) {
        std::size_t end = expression.find(u'=', start);
        TextView segment = expression.substr(start, end == TextView::npos ? end : end - start);
        bool hasX = segment.find(u'x') != TextView::npos;
        bool hasY = segment.find(u'y') != TextView::npos;
        bool hasZ = segment.find(u'z') != TextView::npos;
        if (hasX || hasY || hasZ)
            sides.variable = Text(segment);
        if (!(hasX && hasY && hasZ))
            sides.expression = Text(segment);
        if (end == TextView::npos)
            break;
        start = end + 1;
    }
    return sides;
}

/// One operand of an operation group: its sign and its numeral.
struct GroupOperand {
    char16_t sign = u'+';
    TextView numeral;

    Text signedNumeral() const {
        Text out(1, sign);
        out += numeral;
        return out;
    }
};

/// The innermost operation: where its group stands and what it holds.
struct OperationGroup {
    std::size_t open = 0;  ///< index of the group's "("
    std::size_t close = 0; ///< index of its ")"
    GroupOperand first;
    char16_t operation = noChar;
    GroupOperand second;
};

/// Deepest layer of the side and the index of the "(" enclosing the first parenthesis of
/// that layer (the first group one layer up that holds others), or nothing.
struct DeepestPlace {
    std::int64_t deepest = 0;
    std::optional<std::size_t> enclosingOpen;
};

DeepestPlace findDeepestPlace(TextView side) {
    DeepestPlace place;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < side.size(); ++i) {
        if (side[i] == u'(') {
            open.push_back(i);
            auto layer = static_cast<std::int64_t>(open.size());
            if (layer > place.deepest) {
                place.deepest = layer;
                place.enclosingOpen.reset();
                if (open.size() >= 2)
                    place.enclosingOpen = open[open.size() - 2];
            }
        } else if (side[i] == u')' && !open.empty()) {
            open.pop_back();
        }
    }
    return place;
}

/// Reads a signed number group "s(numeral)" at `pos`; moves `pos` past its ")".
std::optional<GroupOperand> readNumberGroup(TextView side, std::size_t& pos) {
    if (pos + 1 >= side.size() || !isSign(side[pos]) || side[pos + 1] != u'(')
        return std::nullopt;
    GroupOperand operand;
    operand.sign = side[pos];
    std::size_t begin = pos + 2;
    std::size_t end = begin;
    while (end < side.size() && isNumeralCharacter(side[end]))
        ++end;
    if (end == begin || end >= side.size() || side[end] != u')')
        return std::nullopt;
    operand.numeral = side.substr(begin, end - begin);
    pos = end + 1;
    return operand;
}

bool isExpandedOperation(char16_t c) {
    return c == u'+' || c == u'-' || c == u'·';
}

// The operation group holds exactly two signed number groups with "+", "-" or "·" between.
std::optional<OperationGroup> readOperationGroup(TextView side, std::size_t open) {
    OperationGroup group;
    group.open = open;
    std::size_t pos = open + 1;
    auto first = readNumberGroup(side, pos);
    if (!first || pos >= side.size() || !isExpandedOperation(side[pos]))
        return std::nullopt;
    group.first = *first;
    group.operation = side[pos++];
    auto second = readNumberGroup(side, pos);
    if (!second || pos >= side.size() || side[pos] != u')')
        return std::nullopt;
    group.second = *second;
    group.close = pos;
    return group;
}

void appendSignedGroup(Text& out, char16_t sign, TextView numeral) {
    out.push_back(sign);
    out.push_back(u'(');
    out += numeral;
    out.push_back(u')');
}

/// sign "(" first operation second ")=" with both operands as signed groups, as one line.
void appendOperationLine(Text& working, char16_t sign, TextView first, char16_t operation,
                         TextView second) {
    working.push_back(sign);
    working.push_back(u'(');
    appendSignedGroup(working, first.front(), first.substr(1));
    working.push_back(operation);
    appendSignedGroup(working, second.front(), second.substr(1));
    working += u")=#";
}

void appendSideLine(Text& working, TextView side) {
    working += side;
    working += u"=#";
}

/// The evaluator's state between passes.
struct Reduction {
    Text side;
    std::int64_t steps = 0;
};

/// Works out the operation of `group` and returns its shaped signed value.
Text calculateGroup(const OperationGroup& group, const EvaluatorSettings& settings, Text& working) {
    const bool expanded = settings.switches.expanded;
    Text first = group.first.signedNumeral();
    Text second = group.second.signedNumeral();
    if (expanded) {
        working.push_back(u'#');
        appendOperationLine(working, u'+', first, group.operation, second);
    }
    SignRuleResult rule = applySignRule(first, group.operation, second);
    bool changed =
        rule.operation != group.operation || rule.first != first || rule.second != second;
    if (expanded && changed)
        appendOperationLine(working, rule.resultSign, rule.first, rule.operation, rule.second);
    // Without working only the value counts: it is found on the digits at once.
    std::optional<Text> direct;
    if (!expanded && !settings.switches.tally)
        direct = expandedValueOnly(rule.operation, rule.first, rule.second, rule.resultSign,
                                   settings.base);
    if (!direct) {
        Text list = buildPositionalList(rule.first, rule.second, TextView(&settings.base, 1));
        ExpandedCall call{rule.first, rule.second,       rule.resultSign,
                          list,       settings.switches, settings.base};
        direct = calculateExpanded(rule.operation, call, working);
    }
    Text value = shapeIntermediateValue(*direct, settings.fractionDigits);
    if (expanded) {
        working += value;
        working += u"##";
    }
    return value;
}

// The value takes the place of the group; the sign that stood before the group stays, so
// two signs meet and are merged into one with a line of their own.
void putValueInPlace(Reduction& state, const OperationGroup& group, TextView value, Text& working) {
    Text replacement;
    replacement.reserve(value.size() + 2);
    if (!value.empty() && isSign(value.front()))
        appendSignedGroup(replacement, value.front(), value.substr(1));
    else
        appendSignedGroup(replacement, u'+', value);
    state.side.replace(group.open, group.close - group.open + 1, replacement);
    appendSideLine(working, state.side);
    ++state.steps;
    std::size_t p = group.open;
    if (p == 0 || !isSign(state.side[p - 1]) || !isSign(state.side[p]))
        return;
    char16_t merged = state.side[p - 1] == state.side[p] ? u'+' : u'-';
    state.side.replace(p - 1, 2, 1, merged);
    appendSideLine(working, state.side);
    ++state.steps;
}

/// The "=" that ends the last line goes: the last line holds the result.
void closeLastLine(Text& working) {
    if (working.size() >= 2 && working.back() == u'#' && working[working.size() - 2] == u'=')
        working.erase(working.size() - 2, 1);
}

} // namespace

Text shapeIntermediateValue(TextView value, std::int64_t fractionDigits) {
    Text out;
    out.reserve(value.size() + static_cast<std::size_t>(fractionDigits) + 2);
    std::size_t point = value.find(u'.');
    TextView integer = value.substr(0, point);
    TextView fraction = point == TextView::npos ? TextView() : value.substr(point + 1);
    if (fraction.size() > static_cast<std::size_t>(fractionDigits))
        fraction = fraction.substr(0, static_cast<std::size_t>(fractionDigits));
    bool hasPoint = point != TextView::npos && fractionDigits > 0;
    // Leading zeros go from a signed value, one digit stays before the point.
    std::size_t shapedLength = integer.size() + (hasPoint ? 1 + fraction.size() : 0);
    if (shapedLength > 2 && !integer.empty() && isSign(integer.front())) {
        out.push_back(integer.front());
        integer.remove_prefix(1);
        while (integer.size() > 1 && integer.front() == u'0')
            integer.remove_prefix(1);
    }
    out += integer;
    if (fractionDigits > 0) {
        out.push_back(u'.');
        out += fraction;
        out.append(static_cast<std::size_t>(fractionDigits) - fraction.size(), u'0');
    }
    return out;
}

ReducedExpression evaluateExpression(TextView expression, const EvaluatorSettings& settings,
                                     Text& working) {
    Sides sides = splitSides(expression);
    Reduction state{sides.expression, 0};
    appendSideLine(working, sides.variable);
    appendSideLine(working, state.side);
    while (true) {
        DeepestPlace place = findDeepestPlace(state.side);
        std::int64_t layer = place.deepest - 1;
        if (layer >= 1) {
            auto group = place.enclosingOpen ? readOperationGroup(state.side, *place.enclosingOpen)
                                             : std::nullopt;
            // Nothing the evaluator can reduce: the side stays as it is.
            if (!group)
                layer = 0;
            else
                putValueInPlace(state, *group, calculateGroup(*group, settings, working), working);
        }
        if (layer <= 1)
            break;
    }
    closeLastLine(working);
    return {std::move(state.side), state.steps};
}

Text evaluateExpressionText(TextView expression, const EvaluatorSettings& settings) {
    Text working;
    ReducedExpression evaluation = evaluateExpression(expression, settings, working);
    return joinResultFields(evaluation.side, u' ', working, evaluation.stepCount);
}

} // namespace tvime
