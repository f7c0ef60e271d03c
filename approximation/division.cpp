#include "approximation/division.h"

#include <algorithm>
#include <initializer_list>

#include "approximation/expression_evaluator.h"
#include "approximation/quotient_on_values.h"
#include "approximation/working_estimate.h"
#include "arithmetic/digit_values.h"
#include "arithmetic/settings.h"
#include "expanded/term_list.h"
#include "notation/character_sets.h"
#include "notation/messages.h"
#include "notation/working_lines.h"

namespace tvime {

namespace {

constexpr TextView approximationHeading = u"Tilnærming:";
constexpr TextView searchHeading = u"Gågar størstearten:";
constexpr TextView greatestOrderHeading = u"Størsteart:";
constexpr TextView digitsHeading = u"Gågar utfallet:";

/// Everything one division carries from trial to trial.
struct DivisionRun {
    char16_t sign = u'+';
    Text a1; ///< the dividend's magnitude as a signed group "+(7)"
    Text b1; ///< the divisor's magnitude as a signed group "+(2)"
    char16_t base = u'A';
    bool showWorking = false;
    EvaluatorSettings evaluator;
    std::int64_t fractionDigits = 0;         ///< of every value shown, as set
    std::int64_t dividendFractionDigits = 0; ///< of a, trailing zeros not counted
    std::int64_t divisorFractionDigits = 0;  ///< of b, trailing zeros not counted
    Text* working = nullptr;
    Text scratch;    ///< takes the evaluations' working when none is shown
    Text expression; ///< the trial expression, rebuilt in place
    std::int64_t count = 0;
    std::size_t workingLimit = static_cast<std::size_t>(-1);
    bool tooLong = false; ///< the working outgrew its limit: no further trial
    WorkingTidier* tidier = nullptr;
    std::size_t untidiedFrom = 0;   ///< where the working not yet tidied begins
    std::size_t removedAtStart = 0; ///< what the tidier had taken out before this division
};

/// Tidies the working written since the last time, when a tidier is given.
void tidyWritten(DivisionRun& run) {
    if (run.tidier == nullptr || !run.showWorking)
        return;
    run.tidier->tidyLines(*run.working, run.untidiedFrom);
    run.untidiedFrom = run.working->size();
}

/// The working's length as its limit counts it: what was tidied away included.
std::size_t countedWorking(const DivisionRun& run) {
    const std::size_t tidiedAway =
        run.tidier != nullptr ? run.tidier->removed() - run.removedAtStart : 0;
    return run.working->size() + tidiedAway;
}

bool isZeroMagnitude(TextView operand) {
    return compareNumeralValues(operand.substr(operand.empty() ? 0 : 1), u"0") == 0;
}

// A zero dividend gives a signed zero: "-0" when an odd number of the two operand signs and
// the result sign are "-". A zero divisor gives no result. Anything else is approximated.
std::optional<Text> preCheck(TextView first, TextView second, char16_t resultSign) {
    bool firstZero = isZeroMagnitude(first);
    bool secondZero = isZeroMagnitude(second);
    if (secondZero)
        return Text(messages::noResult);
    if (!firstZero)
        return std::nullopt;
    char16_t firstSign = first.empty() ? noChar : first.front();
    char16_t secondSign = second.empty() ? noChar : second.front();
    if (!isSign(firstSign) || !isSign(secondSign))
        return Text();
    int minus = (firstSign == u'-') + (secondSign == u'-') + (resultSign == u'-');
    return Text(minus % 2 == 1 ? u"-0" : u"+0");
}

// Every setting is checked before the first trial, so a setting out of range never starts
// work that would not end or would run for minutes.
Refusal readLimits(const DivisionSettings& settings, DivisionLimits& limits) {
    const SettingReading smallest = readSmallestOrder(settings.smallestOrder);
    const SettingReading greatest = readGreatestOrder(settings.greatestOrder);
    const SettingReading fractionDigits =
        readIntermediateFractionDigits(settings.intermediateFractionDigits);
    const SettingReading orderCount = readOrderCount(settings.orderCount);
    for (const SettingReading* reading : {&smallest, &greatest, &fractionDigits, &orderCount})
        if (reading->refusal)
            return reading->refusal;
    limits = {.smallestOrder = smallest.value,
              .greatestOrder = greatest.value,
              .orderCount = orderCount.value,
              .fractionDigits = fractionDigits.value};
    return {};
}

Text magnitudeGroup(TextView operand) {
    Text group = u"+(";
    group += operand.substr(operand.empty() ? 0 : 1);
    group.push_back(u')');
    return group;
}

/// An order or a digit as a signed group: "+(2)", "-(1)".
void appendSignedNumber(Text& out, char16_t sign, std::int64_t magnitude) {
    out.push_back(sign);
    out.push_back(u'(');
    appendNumber(out, magnitude);
    out.push_back(u')');
}

void appendOrderGroup(Text& out, std::int64_t order) {
    appendSignedNumber(out, order < 0 ? u'-' : u'+', order < 0 ? -order : order);
}

void appendPowerDigits(Text& out, std::int64_t order) {
    if (order >= 0) {
        out.push_back(u'1');
        out.append(static_cast<std::size_t>(order), u'0');
    } else {
        out += u"0.";
        out.append(static_cast<std::size_t>(-order - 1), u'0');
        out.push_back(u'1');
    }
}

/// The power numeral as a group: "+(100)"; `sign` before it.
void appendPowerGroup(Text& out, char16_t sign, std::int64_t order) {
    out.push_back(sign);
    out.push_back(u'(');
    appendPowerDigits(out, order);
    out.push_back(u')');
}

/// One line of the working written from its pieces.
void appendLineOf(DivisionRun& run, std::initializer_list<TextView> parts) {
    for (TextView part : parts)
        *run.working += part;
    endLine(*run.working);
}

/// "+(y)=+(+(" head "·" b1 ")-" a1 ")": the trial for the quotient `head`.
void appendTrial(Text& out, const DivisionRun& run, TextView head) {
    out += u"+(y)=+(+(";
    out += head;
    out += u"·";
    out += run.b1;
    out += u")-";
    out += run.a1;
    out.push_back(u')');
}

/// Digits after the point of a numeral, trailing zeros not counted: "+0.250" has 2.
std::int64_t significantFractionDigits(TextView numeral) {
    std::size_t point = numeral.find(u'.');
    if (point == TextView::npos)
        return 0;
    std::size_t end = numeral.size();
    while (end > point + 1 && numeral[end - 1] == u'0')
        --end;
    return static_cast<std::int64_t>(end - point - 1);
}

// A trial at `order` is decided on its exact value: the quotient so far and the trial digit
// reach no lower than `order`, so their product with b needs the divisor's fraction digits
// plus the order's, and the difference with a needs a's. Where that is more than the set
// fraction digits the trial is worked with as many, so no cut turns a remainder into zero or
// an overshoot into a hit, and every line of its working holds a true equality. Where it is
// not more, the trial is worked exactly as set.
std::int64_t exactTrialDigits(const DivisionRun& run, std::int64_t order) {
    const std::int64_t orderDigits = order < 0 ? -order : 0;
    return std::max(
        {run.fractionDigits, run.dividendFractionDigits, run.divisorFractionDigits + orderDigits});
}

/// Evaluates `run.expression` with `fractionDigits`, counting its steps and keeping its
/// working when it is shown.
ReducedExpression evaluate(DivisionRun& run, std::int64_t fractionDigits) {
    run.evaluator.fractionDigits = fractionDigits;
    ReducedExpression evaluation;
    if (run.showWorking) {
        evaluation = evaluateExpression(run.expression, run.evaluator, *run.working);
    } else {
        run.scratch.clear();
        evaluation = evaluateExpression(run.expression, run.evaluator, run.scratch);
    }
    run.count += evaluation.stepCount;
    tidyWritten(run);
    if (run.showWorking && countedWorking(run) > run.workingLimit)
        run.tooLong = true;
    return evaluation;
}

/// "+(4.000)" gives "+4.000".
Text withoutParentheses(TextView group) {
    Text out;
    out.reserve(group.size());
    for (char16_t c : group)
        if (c != u'(' && c != u')')
            out.push_back(c);
    return out;
}

/// How the trial's y stands to zero, with its line "+(y)>+(0)".
char16_t relationToZero(DivisionRun& run, TextView side) {
    int comparison = compareNumeralValues(withoutParentheses(side), u"+0");
    char16_t relation = comparison > 0 ? u'>' : comparison == 0 ? u'=' : u'<';
    if (run.showWorking) {
        *run.working += u"+(y)";
        run.working->push_back(relation);
        appendLine(*run.working, u"+(0)");
        appendEmptyLine(*run.working);
    }
    return relation;
}

// The division a : b = x becomes x · b - a = 0, and the quotient m is sought for which
// y = m · b - a meets zero.
void appendOpeningLines(DivisionRun& run) {
    const TextView s(&run.sign, 1);
    appendLineOf(run, {approximationHeading});
    appendLineOf(run, {s, u"(", run.a1, u":", run.b1, u")=+(x)"});
    if (run.sign == u'-')
        appendLineOf(run, {u"+(", run.a1, u":", run.b1, u")=", s, u"(x)"});
    appendLineOf(run, {run.a1, u"=+(", s, u"(x)·", run.b1, u")"});
    appendLineOf(run, {u"+(+(", s, u"(x)·", run.b1, u")-", run.a1, u")=+(0)"});
    appendLineOf(run, {u"+(+(", s, u"(m)·", run.b1, u")-", run.a1, u")=+(y)"});
    appendLineOf(run, {u"+(y)=+(+(", s, u"(m)·", run.b1, u")-", run.a1, u")"});
    appendEmptyLine(*run.working);
    appendLineOf(run, {searchHeading});
    // The quotient's form in the search, as each trial writes it (appendSearchLines).
    const TextView power = run.sign == u'-' ? u"-(-(+(p)/+(o)))" : u"+(+(p)/+(o))";
    appendLineOf(run, {u"+(y)=+(+(", power, u"·", run.b1, u")-", run.a1, u")"});
    appendEmptyLine(*run.working);
}

// The trial's quotient is the power of the base with the quotient's sign: "+(+(A)/J)", and for a
// negative quotient "-(-(+(A)/J))". The minus stands outside the power, for a sign inside it
// belongs to the base, and (-A)/J is not -(A/J) for an even J.
void appendSearchLines(DivisionRun& run, std::int64_t order) {
    Text& w = *run.working;
    Text head;
    const bool negative = run.sign == u'-';
    head.push_back(run.sign);
    head.push_back(u'(');
    if (negative)
        head += u"-(";
    head += u"+(";
    head.push_back(run.base);
    head += u")/";
    appendOrderGroup(head, order);
    head.push_back(u')');
    if (negative)
        head.push_back(u')');
    appendTrial(w, run, head);
    endLine(w);
    head.assign(1, run.sign);
    appendPowerGroup(head, run.sign, order);
    appendTrial(w, run, head);
    endLine(w);
    if (run.sign == u'-') {
        head.clear();
        appendPowerGroup(head, u'+', order);
        appendTrial(w, run, head);
        endLine(w);
    }
}

/// The trial of one order in the search: base ^ order times b, less a.
char16_t tryOrder(DivisionRun& run, std::int64_t order) {
    if (run.showWorking)
        appendSearchLines(run, order);
    Text head;
    appendPowerGroup(head, u'+', order);
    run.expression.clear();
    appendTrial(run.expression, run, head);
    return relationToZero(run, evaluate(run, exactTrialDigits(run, order)).side);
}

/// Outcome of the search for the greatest order.
struct OrderSearch {
    std::int64_t order = 0;
    Refusal refusal;
};

// From the smallest order upwards, the first order whose trial exceeds a sends the search
// one order back; the greatest order is the one whose trial meets a, or stays below it after
// an order above it exceeded.
OrderSearch searchGreatestOrder(DivisionRun& run, const DivisionLimits& limits) {
    std::int64_t order = limits.smallestOrder - 1;
    bool overshot = false;
    while (true) {
        ++order;
        char16_t relation = tryOrder(run, order);
        if (run.tooLong)
            return {order, {}};
        if (relation == u'>' && order == limits.smallestOrder)
            return {order, messages::smallestOrderTooLarge};
        if (relation == u'=' || (relation == u'<' && overshot))
            return {order, {}};
        if (relation == u'<' && order == limits.greatestOrder)
            return {order, messages::greatestOrderTooSmall};
        if (relation == u'>' && !overshot) {
            overshot = true;
            order -= 2;
        }
    }
}

void appendGreatestOrderLines(DivisionRun& run, std::int64_t order) {
    Text& w = *run.working;
    appendEmptyLine(w);
    appendLine(w, greatestOrderHeading);
    w += u"(";
    w.push_back(run.base);
    w += u")/";
    appendOrderGroup(w, order);
    endLine(w);
    appendEmptyLine(w);
    const TextView s(&run.sign, 1);
    appendLineOf(run, {digitsHeading});
    appendLineOf(run,
                 {u"+(y)=+(+(+(", s, u"(+(q)·+(+(p)/+(o)))++(n))·", run.b1, u")-", run.a1, u")"});
    appendEmptyLine(*run.working);
}

/// s "(+(" Z1 "·" power ")+" N ")": the quotient so far with a trial digit in front.
void appendDigitHead(Text& out, const DivisionRun& run, TextView digitGroup, TextView power,
                     TextView quotient) {
    out.push_back(run.sign);
    out += u"(+(";
    out += digitGroup;
    out += u"·";
    out += power;
    out += u")+";
    out += quotient;
    out.push_back(u')');
}

char16_t tryDigit(DivisionRun& run, std::int64_t order, TextView digitGroup, TextView power,
                  TextView quotient) {
    Text head;
    if (run.showWorking) {
        Text symbolic(u"+(+(");
        symbolic.push_back(run.base);
        symbolic += u")/";
        appendOrderGroup(symbolic, order);
        symbolic.push_back(u')');
        appendDigitHead(head, run, digitGroup, symbolic, quotient);
        appendTrial(*run.working, run, head);
        endLine(*run.working);
        head.clear();
    }
    appendDigitHead(head, run, digitGroup, power, quotient);
    if (run.showWorking) {
        appendTrial(*run.working, run, head);
        endLine(*run.working);
    }
    run.expression.clear();
    appendTrial(run.expression, run, head);
    return relationToZero(run, evaluate(run, exactTrialDigits(run, order)).side);
}

/// Finds the digit of `order` and returns the quotient with its share added.
Text findDigit(DivisionRun& run, std::int64_t order, TextView quotient) {
    Text power;
    appendPowerGroup(power, u'+', order);
    Text digitGroup;
    DigitTrial trial;
    while (!trial.found && !run.tooLong) {
        ++trial.digit;
        digitGroup.clear();
        appendSignedNumber(digitGroup, run.sign, trial.digit);
        stepDigitTrial(trial, tryDigit(run, order, digitGroup, power, quotient));
    }
    digitGroup.clear();
    appendSignedNumber(digitGroup, run.sign, trial.digit);
    run.expression = u"+(z)=+(";
    run.expression += quotient;
    run.expression += u"++(";
    run.expression += digitGroup;
    run.expression += u"·";
    run.expression += power;
    run.expression += u"))";
    // The orders found never lie below the set fraction digits, so the sum is exact as set.
    ReducedExpression sum = evaluate(run, run.fractionDigits);
    if (run.showWorking)
        appendEmptyLine(*run.working);
    return std::move(sum.side);
}

Text findDigits(DivisionRun& run, std::int64_t greatest, std::int64_t lowest) {
    Text quotient = u"+(0)";
    for (std::int64_t order = greatest; order >= lowest && !run.tooLong; --order)
        quotient = findDigit(run, order, quotient);
    return quotient;
}

// The extra order found for rounding is dropped, rounding half up into the order above it.
// Orders below the extra one hold only zeros and go with it; zeros fill the whole orders
// down to the units again, so the value keeps its size.
Text roundAtOrder(TextView value, std::int64_t lowest) {
    std::size_t point = value.find(u'.');
    Text kept;
    if (lowest < 0) {
        std::size_t end =
            point == TextView::npos
                ? value.size()
                : std::min(value.size(), point + 1 + static_cast<std::size_t>(-lowest));
        kept = Text(value.substr(0, end));
        return roundingStep(kept);
    }
    TextView integer = value.substr(0, point);
    std::size_t dropped = std::min(static_cast<std::size_t>(lowest), integer.size());
    kept = Text(integer.substr(0, integer.size() - dropped));
    Text rounded = roundingStep(kept);
    if (compareNumeralValues(rounded, u"0") != 0)
        rounded.append(static_cast<std::size_t>(lowest) + 1, u'0');
    return rounded;
}

DivisionOutcome refuse(Refusal refusal, Text& working, std::size_t workingStart) {
    working.resize(workingStart);
    DivisionOutcome outcome;
    outcome.refusal = std::move(refusal);
    return outcome;
}

DivisionRun startRun(TextView first, TextView second, char16_t resultSign,
                     const DivisionSettings& settings, const DivisionLimits& limits,
                     std::int64_t runningCount, Text& working) {
    DivisionRun run;
    run.sign = resultSign;
    run.a1 = magnitudeGroup(first);
    run.b1 = magnitudeGroup(second);
    run.base = settings.base;
    run.showWorking = settings.approximationWorking;
    run.fractionDigits = limits.fractionDigits;
    run.dividendFractionDigits = significantFractionDigits(first);
    run.divisorFractionDigits = significantFractionDigits(second);
    run.evaluator.base = settings.base;
    // Working nobody sees is not written.
    run.evaluator.switches =
        settings.approximationWorking ? settings.switches : WorkingSwitches{false, false};
    run.working = &working;
    run.count = runningCount;
    run.workingLimit = settings.workingLimit;
    run.tidier = settings.tidier;
    run.untidiedFrom = working.size();
    run.removedAtStart = run.tidier != nullptr ? run.tidier->removed() : 0;
    return run;
}

/// What comes before any trial: the zero pre-check and the settings. Set when the division
/// ends there.
std::optional<DivisionOutcome> settleBeforeTrials(TextView first, TextView second,
                                                  char16_t resultSign,
                                                  const DivisionSettings& settings,
                                                  std::int64_t runningCount, Text& working,
                                                  DivisionLimits& limits) {
    DivisionOutcome outcome;
    outcome.stepCount = runningCount;
    if (auto checked = preCheck(first, second, resultSign)) {
        outcome.value = std::move(*checked);
        return outcome;
    }
    if (Refusal refusal = readLimits(settings, limits))
        return refuse(std::move(refusal), working, working.size());
    return std::nullopt;
}

std::int64_t ordersFound(const DivisionSettings& settings, const DivisionLimits& limits) {
    return limits.orderCount + (settings.round ? 1 : 0);
}

TextView stopMessage(QuotientStop stop) {
    switch (stop) {
    case QuotientStop::smallestOrderTooLarge:
        return messages::smallestOrderTooLarge;
    case QuotientStop::greatestOrderTooSmall:
        return messages::greatestOrderTooSmall;
    case QuotientStop::tooFewFractionDigits:
        return messages::tooFewFractionDigits;
    case QuotientStop::none:
        break;
    }
    return {};
}

/// How many digits a number has before and after its point, as written.
struct NumberShape {
    std::int64_t whole = 1;
    std::int64_t fraction = 0;

    std::int64_t digits() const { return whole + fraction; }
    std::int64_t length() const { return digits() + (fraction > 0 ? 1 : 0); }
};

NumberShape shapeOf(TextView signedNumeral) {
    const TextView numeral = signedNumeral.substr(signedNumeral.empty() ? 0 : 1);
    const std::size_t point = numeral.find(u'.');
    if (point == TextView::npos)
        return {static_cast<std::int64_t>(numeral.size()), 0};
    return {static_cast<std::int64_t>(point),
            static_cast<std::int64_t>(numeral.size() - point - 1)};
}

NumberShape powerShape(std::int64_t order) {
    return order >= 0 ? NumberShape{order + 1, 0} : NumberShape{1, -order};
}

// The operands of a trial are mostly zeros (powers of ten, values padded to the fraction
// digits), which carry and borrow less than the nines the estimate of one calculation is
// fitted to: a trial writes about a third of it. Fitted to divisions of nines by sevens over
// growing lengths and order counts.
struct Share {
    std::uint64_t numerator;
    std::uint64_t denominator;
};
constexpr Share expandedShare{10, 28};
constexpr Share tallyShare{1, 2};
// The estimate is at most this many times the working written (measured over the same
// divisions), so the working is at least the estimate divided by it.
constexpr Share largestOverestimate{13, 5};

/// Adds up an upper estimate of the working of the trials a shown division will write.
class WorkingEstimate {
  public:
    WorkingEstimate(const WorkingSwitches& shown, NumberShape a, NumberShape b)
        : shown_(shown), a_(a), b_(b) {}

    std::uint64_t total() const { return total_; }

    /// The trial of `order` in the search for the greatest order.
    void orderTrial(std::int64_t order, std::int64_t fractionDigits) {
        const NumberShape power = powerShape(order);
        const std::int64_t side = trialSide(power.length() + 3);
        add(3 * (side + 8) + 16);
        startEvaluation(side, fractionDigits);
        const NumberShape product = operation(u'·', power, b_, power.whole + b_.whole);
        operation(u'-', product, a_, std::max(product.whole, a_.whole));
    }

    /// A trial of one digit at `order` with the quotient so far shaped as `quotient`.
    void digitTrial(std::int64_t order, NumberShape quotient, std::int64_t fractionDigits) {
        const NumberShape power = powerShape(order);
        const std::int64_t side = trialSide(power.length() + quotient.length() + 24);
        add(2 * (side + 8) + 16);
        startEvaluation(side, fractionDigits);
        const NumberShape head = digitTimesPower(power, quotient);
        const NumberShape product = operation(u'·', head, b_, head.whole + b_.whole);
        operation(u'-', product, a_, std::max(product.whole, a_.whole));
    }

    /// The sum that adds the digit found at `order` to the quotient.
    void digitSum(std::int64_t order, NumberShape quotient, std::int64_t fractionDigits) {
        const NumberShape power = powerShape(order);
        startEvaluation(power.length() + quotient.length() + 24, fractionDigits);
        digitTimesPower(power, quotient);
        add(2);
    }

    void add(std::int64_t characters) { total_ += static_cast<std::uint64_t>(characters); }

  private:
    // The trial's side: the head, the divisor and the dividend in their groups.
    std::int64_t trialSide(std::int64_t head) const {
        return head + a_.length() + b_.length() + 16;
    }

    void startEvaluation(std::int64_t side, std::int64_t fractionDigits) {
        fractionDigits_ = fractionDigits;
        // Values come back padded to the fraction digits, so the side may grow by them.
        side_ = side + fractionDigits;
        add(8 + side_);
    }

    // digit · power, then the quotient added.
    NumberShape digitTimesPower(NumberShape power, NumberShape quotient) {
        const NumberShape digitTimes = operation(u'·', NumberShape{1, 0}, power, power.whole + 1);
        return operation(u'+', digitTimes, quotient,
                         std::max(digitTimes.whole, quotient.whole) + 1);
    }

    // One operation of an evaluation: its value put in place and the signs merged (two side
    // lines), and with the expanded working its own lines around the calculation's working.
    NumberShape operation(char16_t op, NumberShape x, NumberShape y, std::int64_t valueWhole) {
        const NumberShape value{std::max<std::int64_t>(valueWhole, 1), fractionDigits_};
        add(side_ + 4);
        if (shown_.expanded)
            add(2 * (x.length() + y.length() + 8) + value.length() + 8);
        const auto first = static_cast<std::uint64_t>(x.digits());
        const auto second = static_cast<std::uint64_t>(y.digits());
        if (shown_.expanded)
            total_ += estimatedOperationWorking(op, first, second, {true, false}) *
                      expandedShare.numerator / expandedShare.denominator;
        if (shown_.tally)
            total_ += estimatedOperationWorking(op, first, second, {false, true}) *
                      tallyShare.numerator / tallyShare.denominator;
        return value;
    }

    WorkingSwitches shown_;
    NumberShape a_;
    NumberShape b_;
    std::int64_t side_ = 0;
    std::int64_t fractionDigits_ = 0;
    std::uint64_t total_ = 0;
};

/// The quotient so far as the sums write it once `orders` orders below `greatest` are found.
NumberShape quotientShape(std::int64_t greatest, std::int64_t fractionDigits) {
    return {std::max<std::int64_t>(greatest + 1, 1), fractionDigits};
}

} // namespace

Text powerNumeral(TextView prefix, std::int64_t order) {
    Text out(prefix);
    appendPowerDigits(out, order);
    return out;
}

DivisionOutcome divideOnTrialTexts(TextView first, TextView second, char16_t resultSign,
                                   const DivisionSettings& settings, std::int64_t runningCount,
                                   Text& working) {
    DivisionLimits limits;
    if (auto settled =
            settleBeforeTrials(first, second, resultSign, settings, runningCount, working, limits))
        return std::move(*settled);
    DivisionOutcome outcome;
    const std::size_t workingStart = working.size();
    DivisionRun run = startRun(first, second, resultSign, settings, limits, runningCount, working);
    if (run.showWorking)
        appendOpeningLines(run);
    OrderSearch search = searchGreatestOrder(run, limits);
    if (run.tooLong)
        return refuse(settings.workingLimitMessage, working, workingStart);
    if (search.refusal)
        return refuse(std::move(search.refusal), working, workingStart);
    const std::int64_t lowest = search.order - ordersFound(settings, limits) + 1;
    if (lowest < -limits.fractionDigits)
        return refuse(messages::tooFewFractionDigits, working, workingStart);
    if (run.showWorking)
        appendGreatestOrderLines(run, search.order);
    Text value = withoutParentheses(findDigits(run, search.order, lowest));
    if (run.tooLong)
        return refuse(settings.workingLimitMessage, working, workingStart);
    tidyWritten(run);
    outcome.value = settings.round ? roundAtOrder(value, lowest) : std::move(value);
    outcome.stepCount = run.count;
    return outcome;
}

std::optional<std::uint64_t> estimatedDivisionWorking(TextView first, TextView second,
                                                      char16_t resultSign,
                                                      const DivisionSettings& settings) {
    if (!settings.approximationWorking)
        return 0;
    Text unused;
    DivisionLimits limits;
    if (settleBeforeTrials(first, second, resultSign, settings, 0, unused, limits))
        return std::nullopt;
    const std::int64_t orders = ordersFound(settings, limits);
    std::optional<QuotientOnValues> quotient =
        quotientOnValues(first, second, resultSign, limits, orders, 0);
    if (!quotient)
        return std::nullopt;
    const NumberShape a = shapeOf(first);
    const NumberShape b = shapeOf(second);
    WorkingEstimate estimate(settings.switches, a, b);
    estimate.add(10 * (a.length() + b.length() + 40));
    const std::int64_t smallest = limits.smallestOrder;
    const std::int64_t greatest = quotient->greatest;
    const DivisionRun run = startRun(first, second, resultSign, settings, limits, 0, unused);
    // The climb: every order from the smallest to where it stopped, then one above and the
    // greatest again unless the greatest met a or the search stopped.
    std::int64_t last = greatest;
    if (quotient->stop == QuotientStop::none && !quotient->meets)
        last = greatest + 1;
    for (std::int64_t order = smallest; order <= last; ++order)
        estimate.orderTrial(order, exactTrialDigits(run, order));
    if (last != greatest)
        estimate.orderTrial(greatest, exactTrialDigits(run, greatest));
    if (quotient->stop == QuotientStop::tooFewFractionDigits ||
        quotient->stop == QuotientStop::none) {
        const NumberShape q = quotientShape(greatest, limits.fractionDigits);
        std::int64_t order = greatest;
        for (const std::int64_t trials : quotient->digitTrials) {
            for (std::int64_t k = 0; k < trials; ++k)
                estimate.digitTrial(order, q, exactTrialDigits(run, order));
            estimate.digitSum(order, q, limits.fractionDigits);
            --order;
        }
    }
    return estimate.total();
}

DivisionOutcome divideByApproximation(TextView first, TextView second, char16_t resultSign,
                                      const DivisionSettings& settings, std::int64_t runningCount,
                                      Text& working) {
    // Shown trials are written out, unless their working surely would not fit: that is
    // refused before the first trial. Where it may fit, the trials are made and the working
    // checked after each, so nothing that fits is refused.
    if (settings.approximationWorking && expanded::baseValue(settings.base) == 10) {
        const std::optional<std::uint64_t> estimate =
            estimatedDivisionWorking(first, second, resultSign, settings);
        if (estimate && working.size() + *estimate * largestOverestimate.denominator /
                                             largestOverestimate.numerator >
                            settings.workingLimit)
            return refuse(settings.workingLimitMessage, working, working.size());
        // Room for the whole working at once: a list that doubles while the trials are
        // written holds it twice at that moment. Room not written to costs no memory.
        if (estimate && working.size() < settings.workingLimit)
            working.reserve(working.size() +
                            static_cast<std::size_t>(std::min<std::uint64_t>(
                                *estimate, settings.workingLimit - working.size())));
    }
    // Trials nobody sees are decided on numbers; shown ones are written out.
    if (settings.approximationWorking || expanded::baseValue(settings.base) != 10)
        return divideOnTrialTexts(first, second, resultSign, settings, runningCount, working);
    DivisionLimits limits;
    if (auto settled =
            settleBeforeTrials(first, second, resultSign, settings, runningCount, working, limits))
        return std::move(*settled);
    std::optional<QuotientOnValues> quotient = quotientOnValues(
        first, second, resultSign, limits, ordersFound(settings, limits), runningCount);
    if (!quotient)
        return divideOnTrialTexts(first, second, resultSign, settings, runningCount, working);
    if (quotient->stop != QuotientStop::none)
        return refuse(stopMessage(quotient->stop), working, working.size());
    DivisionOutcome outcome;
    outcome.value = settings.round ? roundAtOrder(quotient->value, quotient->lowest)
                                   : std::move(quotient->value);
    outcome.stepCount = quotient->stepCount;
    return outcome;
}

} // namespace tvime
