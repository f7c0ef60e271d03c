#include "solver/evaluation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "approximation/division.h"
#include "arithmetic/positional_list.h"
#include "arithmetic/power.h"
#include "arithmetic/result_cutting.h"
#include "arithmetic/settings.h"
#include "arithmetic/sign_rule.h"
#include "expanded/expanded_operations.h"
#include "notation/messages.h"
#include "notation/scanning.h"
#include "notation/working_lines.h"
#include "solver/group_items.h"
#include "solver/limits.h"

namespace tvime {

namespace {

bool isOn(const Text& box) {
    return box == u"1";
}

// The working switches as the option panel holds them for one calculation.
ShownWorking readShownWorking(const SolveOptions& options) {
    return {isOn(options.expandedWorking()), isOn(options.tallyWorking()),
            isOn(options.approximationWorking())};
}

char16_t baseCharacter(TextView text) {
    return text.empty() ? u'A' : text[0];
}

// A numeral operand: a sign, then digits with at most one point between two digits.
bool isNumeral(TextView text) {
    if (text.size() < 2 || !isSign(text[0]))
        return false;
    bool point = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9')
            continue;
        if (c != u'.' || point || i == 1 || i + 1 == text.size())
            return false;
        point = true;
    }
    return true;
}

TextView headingOf(char16_t operation) {
    switch (operation) {
    case u'+':
        return u"Tilleggjing:";
    case u'-':
        return u"Fråtrekkjing:";
    case u'·':
        return u"Gonging:";
    case u'/':
        return u"Opphøgjing:";
    case u'\\':
        return u"Nedhøgjing:";
    default:
        return u"Deling:";
    }
}

// One calculation: the operands and the operation as written in the group, and
// as the sign rule leaves them (the same for raising and roots).
struct Calculation {
    Text first;
    Text second;
    char16_t operation = noChar;
    SignRuleResult signed_;
    bool final = false; // no operand of the group remains after it
};

// Whether the working of this calculation is shown: expanded working for
// everything but division, approximation working for division.
bool showsCalculation(const Calculation& c, const ShownWorking& switches) {
    return c.signed_.operation == u':' ? switches.approximation : switches.expanded;
}

// An empty line and the heading of the operation.
void writeHeading(Text& list, const Calculation& c, const ShownWorking& switches) {
    const bool division = c.signed_.operation == u':';
    if (division ? !switches.approximation : !(switches.expanded || switches.tally))
        return;
    appendEmptyLine(list);
    appendLine(list, headingOf(c.signed_.operation));
}

// The calculation as written, and again after the sign rule when it changed anything.
void writeCalculationLines(Text& list, const Calculation& c, const ShownWorking& switches) {
    if (!showsCalculation(c, switches))
        return;
    appendOperationLine(list, u'+', c.first, TextView(&c.operation, 1), c.second);
    const SignRuleResult& s = c.signed_;
    if (s.resultSign == noChar)
        return;
    if (s.first == c.first && s.second == c.second && s.operation == c.operation)
        return;
    appendOperationLine(list, s.resultSign, s.first, TextView(&s.operation, 1), s.second);
}

// The value of one calculation ("Ingen utfall." included), or why the solve stops.
struct Value {
    Text text;
    std::optional<Text> refusal;
};

Value refusedValue(TextView message) {
    return {Text(), Text(message)};
}

// The evaluation between calculations.
struct EvaluationState {
    const SolveOptions& options;
    Text other;
    std::vector<bool> rootRaisings; // one flag per "/" left in the other side
    Evaluation out;
    bool noResult = false;
    std::size_t stateCharacters = 0; // of the list, what the states of the other side take
    bool writeStates = true;
    std::size_t unwritten = 0; // characters of the states counted but not written
};

// The length of the calculation list, the states not written included.
std::size_t listSize(const EvaluationState& ev) {
    return ev.out.calculationList.size() + ev.unwritten;
}

Value expandedValue(EvaluationState& ev, const Calculation& c, const ShownWorking& switches) {
    const SignRuleResult& s = c.signed_;
    // Without working only the value counts: it is found on the digits at once.
    if (!switches.expanded && !switches.tally && ev.options.finalBase() == u"A") {
        std::optional<Text> value = expandedValueOnly(s.operation, s.first, s.second, s.resultSign,
                                                      baseCharacter(ev.options.intermediateBase()));
        if (value)
            return {std::move(*value), std::nullopt};
    }
    // Room for the whole working at once, from the same estimate the bound uses: a list
    // that doubles while a long working is written holds it twice at that moment.
    ev.out.calculationList.reserve(
        ev.out.calculationList.size() +
        static_cast<std::size_t>(
            estimatedWorking(s.operation, digitCount(s.first), digitCount(s.second), switches)));
    const Text positionalList = buildPositionalList(s.first, s.second, ev.options.finalBase());
    const ExpandedCall call{s.first,
                            s.second,
                            s.resultSign,
                            positionalList,
                            {switches.expanded, switches.tally},
                            baseCharacter(ev.options.intermediateBase())};
    return {calculateExpanded(s.operation, call, ev.out.calculationList), std::nullopt};
}

Value divisionValue(EvaluationState& ev, const Calculation& c, const ShownWorking& switches) {
    DivisionSettings settings;
    settings.greatestOrder = ev.options.greatestOrder();
    settings.smallestOrder = ev.options.smallestOrder();
    settings.orderCount = ev.options.orderCount();
    settings.intermediateFractionDigits = ev.options.intermediateFractionDigits();
    settings.round = isOn(ev.options.roundDivision());
    settings.approximationWorking = switches.approximation;
    settings.switches = {switches.expanded, switches.tally};
    settings.base = baseCharacter(ev.options.intermediateBase());
    // The division sees only the list as written; the states not written count against it.
    settings.workingLimit =
        ev.unwritten < maxCalculationCharacters ? maxCalculationCharacters - ev.unwritten : 0;
    settings.workingLimitMessage = messages::workingTooLong;
    const SignRuleResult& s = c.signed_;
    DivisionOutcome outcome = divideByApproximation(
        s.first, s.second, s.resultSign, settings, ev.out.calculationCount, ev.out.calculationList);
    if (outcome.refusal)
        return refusedValue(*outcome.refusal);
    ev.out.calculationCount = outcome.stepCount;
    return {std::move(outcome.value), std::nullopt};
}

// Raising and roots, worked from the exact operands. A root is never negative and
// takes no root of a negative number; a raising that undoes a root therefore has
// no solution for a negative base.
Value floatValue(const Calculation& c, bool undoesRoot) {
    const std::optional<ExactDecimal> base = readExactDecimal(c.first);
    const std::optional<ExactDecimal> exponent = readExactDecimal(c.second);
    if (!base || !exponent)
        return refusedValue(messages::resultNotFinite);
    if (c.operation == u'\\' && base->isNegative())
        return refusedValue(messages::rootOfNegative);
    if (c.operation != u'\\' && undoesRoot && base->isNegative())
        return refusedValue(messages::noSolutionNegativeRoot);
    std::optional<Text> text =
        c.operation == u'\\' ? rootText(*base, *exponent) : raisedText(*base, *exponent);
    if (!text)
        return refusedValue(messages::resultNotFinite);
    if ((*text)[0] != u'-')
        text->insert(text->begin(), u'+');
    return {std::move(*text), std::nullopt};
}

// The flag of the group's next "/": the first "/" after the group's opening.
bool takeRootFlag(EvaluationState& ev, std::size_t groupPosition) {
    const auto before = static_cast<std::size_t>(std::count(
        ev.other.begin(), ev.other.begin() + static_cast<std::ptrdiff_t>(groupPosition), u'/'));
    if (before >= ev.rootRaisings.size())
        return false;
    const bool flag = ev.rootRaisings[before];
    ev.rootRaisings.erase(ev.rootRaisings.begin() + static_cast<std::ptrdiff_t>(before));
    return flag;
}

// One group being evaluated: where it stands in the other side and what is left of it.
struct OpenGroup {
    std::size_t position = 0; // index of its "(" in the other side
    std::size_t length = 0;
    std::vector<Text> operands; // signed numerals
    Text operations;
};

// A calculation on numbers too long, or whose working would not fit in the list, is
// refused before it starts.
std::optional<TextView> boundRefusal(const EvaluationState& ev, const Calculation& c,
                                     const ShownWorking& switches) {
    if (!isExpandedOperation(c.signed_.operation) && c.signed_.operation != u':')
        return std::nullopt;
    return calculationRefusal(c.signed_.operation, c.signed_.first, c.signed_.second, switches,
                              listSize(ev));
}

Value calculatedValue(EvaluationState& ev, const Calculation& c, const ShownWorking& switches,
                      std::size_t groupPosition) {
    if (auto refusal = boundRefusal(ev, c, switches))
        return refusedValue(*refusal);
    if (isExpandedOperation(c.operation))
        return expandedValue(ev, c, switches);
    if (c.operation == u':')
        return divisionValue(ev, c, switches);
    return floatValue(c, c.operation == u'/' && takeRootFlag(ev, groupPosition));
}

// Within a group a result keeps the intermediate fraction digits; the group's
// last result keeps the final ones and may be rounded.
Value cutValue(const EvaluationState& ev, const Calculation& c, const Text& value) {
    if (!c.final) {
        const SettingReading digits =
            readIntermediateFractionDigits(ev.options.intermediateFractionDigits());
        if (digits.refusal)
            return refusedValue(*digits.refusal);
        return {cutIntermediateResult(value, digits.value), std::nullopt};
    }
    const SettingReading digits = readFinalFractionDigits(ev.options.finalFractionDigits());
    if (digits.refusal)
        return refusedValue(*digits.refusal);
    return {cutFinalResult(value, digits.value, isOn(ev.options.roundFinal())), std::nullopt};
}

// The other side as it stands now, one more state counted. A list grown beyond its
// bound stops the evaluation: when the states fill most of it, only a shorter equation
// helps; otherwise less working does.
void writeState(EvaluationState& ev) {
    if (ev.writeStates) {
        ev.out.calculationList.append(ev.other);
        appendLine(ev.out.calculationList, u"=");
    } else {
        ev.unwritten += ev.other.size() + 2;
    }
    ++ev.out.calculationCount;
    ev.stateCharacters += ev.other.size() + 2;
    if (listSize(ev) > maxCalculationCharacters && !ev.out.refusal) {
        const bool statesFill = ev.stateCharacters > maxCalculationCharacters / 2;
        ev.out.refusal = Text(statesFill ? messages::equationTooLong : messages::workingTooLong);
    }
}

// True when the group whose "(" stands at `open` holds nothing but a numeral of zeros.
bool holdsZero(TextView side, std::size_t open) {
    if (open >= side.size() || side[open] != u'(')
        return false;
    const std::size_t close = side.find(u')', open);
    return close != TextView::npos && isZeroNumeral(side.substr(open + 1, close - open - 1));
}

// Two signs before the group merge into one, and a zero keeps no minus sign; the merged state is
// written too.
void mergeSignsBefore(EvaluationState& ev, std::size_t position) {
    if (position == 0 || position >= ev.other.size())
        return;
    if (!isSign(ev.other[position - 1]) || !isSign(ev.other[position]))
        return;
    ev.other[position - 1] = mergedSign(ev.other[position - 1], ev.other[position]);
    ev.other.erase(position, 1);
    if (holdsZero(ev.other, position))
        ev.other[position - 1] = u'+';
    writeState(ev);
}

// The value replaces the group: in front of the remaining operands while some
// remain, otherwise as the group's one signed number.
void writeBack(EvaluationState& ev, OpenGroup& group, Text value) {
    if (!isSign(value[0]))
        value.insert(value.begin(), u'+');
    Text groupText;
    if (group.operands.empty()) {
        appendSignedGroup(groupText, value);
    } else {
        group.operands.insert(group.operands.begin(), std::move(value));
        groupText.push_back(u'(');
        for (std::size_t i = 0; i < group.operands.size(); ++i) {
            if (i != 0)
                groupText.push_back(group.operations[i - 1]);
            appendSignedGroup(groupText, group.operands[i]);
        }
        groupText.push_back(u')');
    }
    ev.other.replace(group.position, group.length, groupText);
    group.length = groupText.size();
    writeState(ev);
    mergeSignsBefore(ev, group.position);
}

// A division by zero leaves no result: the other side becomes "Ingen utfall.".
void writeNoResult(EvaluationState& ev) {
    ev.other = Text(messages::noResult);
    ev.rootRaisings.clear();
    writeState(ev);
    ev.noResult = true;
}

Calculation nextCalculation(OpenGroup& group) {
    Calculation c;
    c.operation = group.operations.front();
    group.operations.erase(0, 1);
    c.first = std::move(group.operands[0]);
    c.second = std::move(group.operands[1]);
    group.operands.erase(group.operands.begin(), group.operands.begin() + 2);
    c.final = group.operands.empty();
    if (isExpandedOperation(c.operation) || c.operation == u':')
        c.signed_ = applySignRule(c.first, c.operation, c.second);
    else
        c.signed_ = {c.first, c.second, c.operation, noChar};
    return c;
}

// Calculates the group's first two operands and writes the result back.
// False when the evaluation ends here: a refusal or a division by zero.
bool calculateOnce(EvaluationState& ev, OpenGroup& group) {
    const ShownWorking switches = readShownWorking(ev.options);
    const Calculation c = nextCalculation(group);
    Text& list = ev.out.calculationList;
    writeHeading(list, c, switches);
    writeCalculationLines(list, c, switches);
    Value value = calculatedValue(ev, c, switches, group.position);
    if (!value.refusal && value.text == messages::noResult) {
        writeNoResult(ev);
        return false;
    }
    if (!value.refusal)
        value = cutValue(ev, c, value.text);
    if (value.refusal) {
        ev.out.refusal = std::move(value.refusal);
        return false;
    }
    if (showsCalculation(c, switches)) {
        appendSignedGroup(list, value.text);
        endLine(list);
        appendEmptyLine(list);
    }
    writeBack(ev, group, std::move(value.text));
    return !ev.out.refusal;
}

// Reads the group at `open` into its operands; false when an item is no number.
bool openGroup(const EvaluationState& ev, std::size_t open, const GroupItems& items,
               OpenGroup& group) {
    group.position = open;
    group.length = items.close - open + 1;
    group.operations = items.operations;
    for (const GroupItem& item : items.items) {
        const TextView text = itemText(ev.other, item);
        Text numeral{text[0]};
        numeral.append(text.substr(2, text.size() - 3));
        if (!isNumeral(numeral))
            return false;
        group.operands.push_back(std::move(numeral));
    }
    return true;
}

// Evaluates one group operand by operand; a group of one item just gives it up.
void evaluateGroup(EvaluationState& ev, OpenGroup& group) {
    if (group.operands.size() == 1) {
        Text only = std::move(group.operands[0]);
        group.operands.clear();
        writeBack(ev, group, std::move(only));
        return;
    }
    while (group.operands.size() >= 2)
        if (!calculateOnce(ev, group))
            return;
    mergeSignsBefore(ev, group.position);
}

// One pass: the first group with items on the layer above the deepest one is
// evaluated. Gives that layer, or 0 when no group was evaluated.
std::int64_t evaluatePass(EvaluationState& ev) {
    const auto parentheses = scanParentheses(u"()", ev.other);
    std::int64_t deepest = 0;
    for (const auto& p : parentheses)
        deepest = std::max(deepest, p.layer);
    const std::int64_t layer = deepest - 1;
    if (layer < 1)
        return 0;
    for (const auto& p : parentheses) {
        if (!p.opening || p.layer != layer)
            continue;
        const auto open = static_cast<std::size_t>(p.position - 1);
        const auto items = readGroupItems(ev.other, open);
        OpenGroup group;
        if (!items || !openGroup(ev, open, *items, group)) {
            ev.out.refusal = Text(messages::noStepForForm);
            return 0;
        }
        if (group.operands.empty())
            continue;
        evaluateGroup(ev, group);
        return layer;
    }
    return 0;
}

TextView lastLine(TextView list) {
    const TextView body = list.substr(0, list.size() - 1);
    const std::size_t previous = body.rfind(lineEnd);
    return previous == TextView::npos ? body : body.substr(previous + 1);
}

} // namespace

Evaluation evaluateOtherSide(const Isolation& isolation, const SolveOptions& options,
                             EvaluationOutput output) {
    EvaluationState ev{options, Text(), {}, Evaluation(), false, 0};
    ev.writeStates = output == EvaluationOutput::WholeList;
    if (isolation.refusal) {
        ev.out.refusal = isolation.refusal;
        return std::move(ev.out);
    }
    const TextView form = isolation.finalForm;
    const std::size_t equals = form.find(u'=');
    if (equals == TextView::npos || !isSignedGroup(form.substr(equals + 1))) {
        ev.out.refusal = Text(messages::noStepForForm);
        return std::move(ev.out);
    }
    const TextView unknownSide = form.substr(0, equals);
    ev.other = Text(form.substr(equals + 1));
    ev.rootRaisings = isolation.raisingUndoesRoot;
    ev.rootRaisings.resize(
        static_cast<std::size_t>(std::count(ev.other.begin(), ev.other.end(), u'/')), false);
    Text& list = ev.out.calculationList;
    list.reserve(4 * form.size() + 64);
    appendLine(list, Text(unknownSide) + u"=");
    appendLine(list, ev.other + u"=");
    // Each pass evaluates one group and writes its result back; the last pass is
    // the one on the outermost layer.
    for (;;) {
        const std::int64_t layer = evaluatePass(ev);
        if (ev.out.refusal)
            return std::move(ev.out);
        if (layer <= 1 || ev.noResult)
            break;
    }
    // An other side that is a zero with a minus sign from the start (nothing calculated
    // gave it a "+") is written once more as the zero it is.
    if (!ev.noResult && ev.other.size() > 1 && ev.other[0] == u'-' && holdsZero(ev.other, 1) &&
        ev.other.back() == u')' && ev.other.find(u')') == ev.other.size() - 1) {
        ev.other[0] = u'+';
        writeState(ev);
        if (ev.out.refusal)
            return std::move(ev.out);
    }
    // The last line written is always a state of the other side: the other side as it
    // stands now.
    if (!ev.writeStates) {
        ev.out.resultLine = Text(unknownSide) + u"=" + ev.other;
        return std::move(ev.out);
    }
    // The last line loses the "=" of the write-back: it is the value itself.
    dropTrailingEquals(list);
    ev.out.resultLine = Text(unknownSide) + u"=" + Text(lastLine(list));
    return std::move(ev.out);
}

} // namespace tvime
