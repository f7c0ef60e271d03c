#include "approximation/expression_evaluator.h"

#include <optional>
#include <vector>

#include "arithmetic/result_cutting.h"
#include "arithmetic/sign_rule.h"
#include "notation/character_sets.h"
#include "notation/working_lines.h"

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

void appendSideLine(Text& working, TextView side) {
    working += side;
    appendLine(working, u"=");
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
        appendEmptyLine(working);
        appendOperationLine(working, u'+', first, TextView(&group.operation, 1), second);
    }
    SignRuleResult rule = applySignRule(first, group.operation, second);
    bool changed =
        rule.operation != group.operation || rule.first != first || rule.second != second;
    if (expanded && changed)
        appendOperationLine(working, rule.resultSign, rule.first, TextView(&rule.operation, 1),
                            rule.second);
    // Without working only the value counts: it is found on the digits at once.
    std::optional<Text> direct;
    if (!expanded && !settings.switches.tally)
        direct = expandedValueOnly(rule.operation, rule.first, rule.second, rule.resultSign,
                                   settings.base);
    if (!direct) {
        ExpandedCall call{rule.first, rule.second, rule.resultSign, settings.switches,
                          settings.base};
        direct = calculateExpanded(rule.operation, call, working);
    }
    Text value = cutEvaluatorValue(*direct, settings.fractionDigits);
    if (expanded) {
        appendLine(working, value);
        appendEmptyLine(working);
    }
    return value;
}

// The value takes the place of the group; the sign that stood before the group stays, so
// two signs meet and are merged into one with a line of their own.
void putValueInPlace(Reduction& state, const OperationGroup& group, TextView value, Text& working) {
    Text replacement;
    replacement.reserve(value.size() + 2);
    if (!value.empty() && isSign(value.front())) {
        appendSignedGroup(replacement, value);
    } else {
        replacement.append(u"+(");
        replacement.append(value);
        replacement.push_back(u')');
    }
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

} // namespace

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
    // The "=" that ends the last line goes: the last line holds the result.
    dropTrailingEquals(working);
    return {std::move(state.side), state.steps};
}

} // namespace tvime
