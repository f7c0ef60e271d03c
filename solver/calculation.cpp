#include "solver/calculation.h"

#include "notation/large_buffer.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "approximation/division.h"
#include "arithmetic/power.h"
#include "arithmetic/result_cutting.h"
#include "arithmetic/settings.h"
#include "expanded/expanded_operations.h"
#include "notation/messages.h"
#include "notation/working_lines.h"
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

// Whether the working of this calculation is shown: expanded working for
// everything but division, approximation working for division.
bool showsCalculation(const Calculation& c, const ShownWorking& switches) {
    return c.afterSignRule.operation == u':' ? switches.approximation : switches.expanded;
}

// An empty line and the heading of the operation.
void writeHeading(Text& list, const Calculation& c, const ShownWorking& switches) {
    const bool division = c.afterSignRule.operation == u':';
    if (division ? !switches.approximation : !(switches.expanded || switches.tally))
        return;
    appendEmptyLine(list);
    appendLine(list, headingOf(c.afterSignRule.operation));
}

// The calculation as written, and again after the sign rule when it changed anything.
void writeCalculationLines(Text& list, const Calculation& c, const ShownWorking& switches) {
    if (!showsCalculation(c, switches))
        return;
    appendOperationLine(list, u'+', c.first, TextView(&c.operation, 1), c.second);
    const SignRuleResult& s = c.afterSignRule;
    if (s.resultSign == noChar)
        return;
    if (s.first == c.first && s.second == c.second && s.operation == c.operation)
        return;
    appendOperationLine(list, s.resultSign, s.first, TextView(&s.operation, 1), s.second);
}

CalculatedValue refusedValue(Refusal refusal) {
    return {Text(), std::move(refusal)};
}

// The length counted for working nobody will see, never below it, where the working may be
// left unwritten: in a result-only evaluation, when that length fits in the list. Where it
// does not, the working is written and counted exactly.
std::optional<std::size_t> unseenWorkingBound(const CalculationList& list, std::uint64_t atMost) {
    if (!list.skipsUnseenWorking)
        return std::nullopt;
    if (atMost > maxCalculationCharacters || list.size() + atMost > maxCalculationCharacters)
        return std::nullopt;
    return static_cast<std::size_t>(atMost);
}

// A division's estimate of its working is measured, not proven, never to fall below it: a
// result-only evaluation counts working it leaves unwritten by this many times it.
constexpr std::uint64_t unseenDivisionMargin = 2;

// `bound` is what the working the calculation writes with these switches is at most, and
// about, as found before.
CalculatedValue expandedValue(const Calculation& c, const SolveOptions& options,
                              CalculationList list, const ShownWorking& switches,
                              const WorkingBound& bound) {
    const SignRuleResult& s = c.afterSignRule;
    // Without working, or with working nobody sees, only the value counts: it is found on the
    // digits at once.
    const bool noWorking = !switches.expanded && !switches.tally;
    const std::optional<std::size_t> unseen =
        noWorking ? std::optional<std::size_t>(0) : unseenWorkingBound(list, bound.atMost);
    if (unseen && options.finalBase() == u"A") {
        const char16_t base = baseCharacter(options.intermediateBase());
        std::optional<Text> value =
            expandedValueOnly(s.operation, s.first, s.second, s.resultSign, base);
        if (value && list.countsUnseenExactly && !noWorking) {
            // The bound fitted, so the count stops below its limit.
            const std::uint64_t counted = countedOperationWorking(
                s.operation, s.first, s.second, {switches.expanded, switches.tally}, base,
                maxCalculationCharacters);
            return {std::move(*value), {}, static_cast<std::size_t>(counted)};
        }
        if (value)
            return {std::move(*value), {}, *unseen};
    }
    // Room for the whole working at once: a list that doubles while a long working is
    // written holds it twice at that moment.
    reserveLarge(list.text, list.text.size() + static_cast<std::size_t>(bound.expected));
    const ExpandedCall call{s.first,
                            s.second,
                            s.resultSign,
                            {switches.expanded, switches.tally},
                            baseCharacter(options.intermediateBase()),
                            list.tidier};
    return {calculateExpanded(s.operation, call, list.text), {}};
}

CalculatedValue divisionValue(const Calculation& c, const SolveOptions& options,
                              CalculationList list, const ShownWorking& switches) {
    DivisionSettings settings;
    settings.greatestOrder = options.greatestOrder();
    settings.smallestOrder = options.smallestOrder();
    settings.orderCount = options.orderCount();
    settings.intermediateFractionDigits = options.intermediateFractionDigits();
    settings.round = isOn(options.roundDivision());
    settings.approximationWorking = switches.approximation;
    settings.switches = {switches.expanded, switches.tally};
    settings.base = baseCharacter(options.intermediateBase());
    // The division sees only the list as written; the states not written and the
    // characters tidied away count against it.
    const std::size_t notWritten = list.size() - list.text.size();
    settings.workingLimit =
        notWritten < maxCalculationCharacters ? maxCalculationCharacters - notWritten : 0;
    settings.tidier = list.tidier;
    settings.workingLimitMessage = messages::workingTooLong;
    const SignRuleResult& s = c.afterSignRule;
    // Trials nobody sees are decided on numbers, with the same value, steps and refusals.
    std::size_t unseen = 0;
    if (settings.approximationWorking && options.intermediateBase() == u"A" &&
        !list.countsUnseenExactly) {
        const std::optional<std::uint64_t> estimate =
            estimatedDivisionWorking(s.first, s.second, s.resultSign, settings);
        const std::optional<std::size_t> bound =
            estimate ? unseenWorkingBound(list, unseenDivisionMargin * *estimate) : std::nullopt;
        if (bound) {
            settings.approximationWorking = false;
            unseen = *bound;
        }
    }
    DivisionOutcome outcome =
        divideByApproximation(s.first, s.second, s.resultSign, settings, list.count, list.text);
    if (outcome.refusal)
        return refusedValue(std::move(outcome.refusal));
    list.count = outcome.stepCount;
    return {std::move(outcome.value), {}, unseen};
}

// Raising and roots, worked from the exact operands. A root is never negative and
// takes no root of a negative number; a raising that undoes a root therefore has
// no solution for a negative base.
CalculatedValue powerValue(const Calculation& c) {
    const std::optional<ExactDecimal> base = readExactDecimal(c.first);
    const std::optional<ExactDecimal> exponent = readExactDecimal(c.second);
    if (!base || !exponent)
        return refusedValue(messages::resultNotFinite);
    if (c.operation == u'\\' && base->isNegative())
        return refusedValue(messages::rootOfNegative);
    if (c.operation != u'\\' && c.undoes.root && base->isNegative())
        return refusedValue(messages::noSolutionNegativeRoot);
    if (c.operation != u'\\' && c.undoes.root && exponent->isZero())
        return {Text(messages::noResult), {}};
    std::optional<Text> text =
        c.operation == u'\\' ? rootText(*base, *exponent) : raisedText(*base, *exponent);
    if (!text)
        return refusedValue(messages::resultNotFinite);
    if ((*text)[0] != u'-')
        text->insert(text->begin(), u'+');
    return {std::move(*text), {}};
}

// A calculation on numbers too long, or whose working would not fit in the list, is
// refused before it starts. The bound of a sum's, difference's or product's working is found
// once, for this check and for the calculation itself.
CalculatedValue calculatedValue(const Calculation& c, const SolveOptions& options,
                                CalculationList list, const ShownWorking& switches) {
    const SignRuleResult& s = c.afterSignRule;
    if (!isExpandedOperation(s.operation) && s.operation != u':')
        return powerValue(c);
    // x:d=c has no solution when d is zero, although c·d has a value.
    if (c.undoes.division && isZeroNumeral(TextView(c.second).substr(1)))
        return {Text(messages::noResult), {}};
    // A division estimates its own working, from the trials its settings make.
    const WorkingBound bound =
        s.operation == u':' ? WorkingBound{}
                            : workingBound(s.operation, s.first, s.second, switches,
                                           baseCharacter(options.intermediateBase()), list.size());
    if (Refusal refusal =
            calculationRefusal(s.operation, s.first, s.second, bound.atMost, list.size()))
        return refusedValue(std::move(refusal));
    if (s.operation == u':')
        return divisionValue(c, options, list, switches);
    return expandedValue(c, options, list, switches, bound);
}

// Within a group a result keeps the intermediate fraction digits; the group's
// last result keeps the final ones and may be rounded.
CalculatedValue cutValue(const Calculation& c, const SolveOptions& options, const Text& value) {
    if (!c.final) {
        const SettingReading digits =
            readIntermediateFractionDigits(options.intermediateFractionDigits());
        if (digits.refusal)
            return refusedValue(digits.refusal);
        return {cutIntermediateResult(value, digits.value), {}};
    }
    const SettingReading digits = readFinalFractionDigits(options.finalFractionDigits());
    if (digits.refusal)
        return refusedValue(digits.refusal);
    return {cutFinalResult(value, digits.value, isOn(options.roundFinal())), {}};
}

} // namespace

Calculation makeCalculation(Text first, char16_t operation, Text second, bool final,
                            UndoneOperation undoes) {
    Calculation c;
    c.first = std::move(first);
    c.second = std::move(second);
    c.operation = operation;
    c.final = final;
    c.undoes = undoes;
    if (isExpandedOperation(c.operation) || c.operation == u':')
        c.afterSignRule = applySignRule(c.first, c.operation, c.second);
    else
        c.afterSignRule = {c.first, c.second, c.operation, noChar};
    return c;
}

CalculatedValue calculate(const Calculation& c, const SolveOptions& options, CalculationList list) {
    const std::size_t start = list.text.size();
    const ShownWorking switches = readShownWorking(options);
    writeHeading(list.text, c, switches);
    writeCalculationLines(list.text, c, switches);
    CalculatedValue value = calculatedValue(c, options, list, switches);
    if (value.refusal || value.text == messages::noResult)
        return value;
    const std::size_t unseen = value.unseenWorking;
    value = cutValue(c, options, value.text);
    if (value.refusal)
        return value;
    value.unseenWorking = unseen;
    if (showsCalculation(c, switches)) {
        appendSignedGroup(list.text, value.text);
        endLine(list.text);
        appendEmptyLine(list.text);
    }
    // What the calculation wrote is tidied before the next one adds to the list.
    if (list.tidier != nullptr)
        list.tidier->tidyLines(list.text, start);
    return value;
}

} // namespace tvime
