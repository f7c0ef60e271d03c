#include "approximation/working_estimate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "arithmetic/digit_values.h"
#include "arithmetic/positional_list.h"
#include "arithmetic/sign_rule.h"
#include "arithmetic/tally.h"
#include "expanded/term_list.h"

namespace tvime {

namespace {

// Characters written per unit of each kind of working, fitted to the working actually
// written for the digits that make the most of it (nines, which carry at every order, and
// a power of ten less nines, which borrows at every order) and rounded up, so the estimate
// is never below the working and within twice it for such digits:
// - an addition or subtraction rewrites, for every carry or borrow, a line holding the
//   terms of the operands, so its expanded working grows with the square of each length;
// - a multiplication writes, for each pair of digits, lines that hold the pairs still left,
//   and its lines grow with the square of the number of pairs;
// - the tally working writes a few short lines per digit of a sum, and per pair of digits
//   of a product lines that grow with the length of the operands.
constexpr std::uint64_t sumPerCalculation = 100;
constexpr std::uint64_t sumPerSquaredLongerDigit = 240;
constexpr std::uint64_t additionPerSquaredShorterDigit = 185;
constexpr std::uint64_t subtractionPerSquaredShorterDigit = 70;
constexpr std::uint64_t productPerSquaredPair = 500;
constexpr std::uint64_t productPerPair = 200;
constexpr std::uint64_t sumTallyPerDigit = 75;
constexpr std::uint64_t productTallyPerPair = 640;
constexpr std::uint64_t productTallyPerPairAndDigit = 4;

// A carry runs through both operands' terms; a borrow mostly through the longer one's.
std::uint64_t expandedWorking(char16_t operation, std::uint64_t a, std::uint64_t b) {
    if (operation == u'·')
        return productPerSquaredPair * (a * b) * (a * b) + productPerPair * a * b;
    const std::uint64_t longer = std::max(a, b);
    const std::uint64_t shorter = std::min(a, b);
    const std::uint64_t perShorter =
        operation == u'+' ? additionPerSquaredShorterDigit : subtractionPerSquaredShorterDigit;
    return sumPerCalculation + sumPerSquaredLongerDigit * longer * longer +
           perShorter * shorter * shorter;
}

std::uint64_t tallyWorking(char16_t operation, std::uint64_t a, std::uint64_t b) {
    if (operation == u'·')
        return a * b * (productTallyPerPair + productTallyPerPairAndDigit * (a + b));
    return sumTallyPerDigit * (a + b);
}

} // namespace

std::uint64_t estimatedOperationWorking(char16_t operation, std::uint64_t firstDigits,
                                        std::uint64_t secondDigits, const WorkingSwitches& shown) {
    std::uint64_t estimate = 0;
    if (shown.expanded)
        estimate += expandedWorking(operation, firstDigits, secondDigits);
    if (shown.tally)
        estimate += tallyWorking(operation, firstDigits, secondDigits);
    return estimate;
}

// ---------------------------------------------------------------------------
// The working of one calculation found from the digits themselves: the steps of the expanded
// calculation are followed on the digits' values alone, and every line and tally working they
// write is counted by its length without being written.

namespace {

using TermId = expanded::TermList::Id;
constexpr TermId noTerm = expanded::TermList::none;

// The base as a number; a character that names no usable base counts as ten.
std::int64_t baseValueOf(char16_t base) {
    const int value = digitValue(base);
    return value >= 2 ? value : 10;
}

std::uint64_t decimalLength(std::int64_t value) {
    std::uint64_t length = value < 0 ? 2 : 1;
    for (std::uint64_t magnitude = value < 0 ? -static_cast<std::uint64_t>(value)
                                             : static_cast<std::uint64_t>(value);
         magnitude >= 10; magnitude /= 10)
        ++length;
    return length;
}

// A digit as the working writes it: by its character while one stands for it, else decimal.
std::uint64_t digitLength(std::int64_t digit, bool characters) {
    return characters && digit >= 0 && digit <= largestDigitValue ? 1 : decimalLength(digit);
}

// An order text without its sign, as an order group writes it inside "+(" ")".
std::uint64_t orderLength(TextView orderText) {
    return orderText.size() - (!orderText.empty() && orderText.front() == u'-' ? 1 : 0);
}

Text signedOrderText(TextView orderText) {
    if (!orderText.empty() && orderText.front() == u'-')
        return Text(orderText);
    Text out = u"+";
    out.append(orderText);
    return out;
}

Text orderTextOfTally(const TallyResult& order) {
    if (order.sign != u'-')
        return order.value;
    Text out = u"-";
    out.append(order.value);
    return out;
}

std::int64_t readWhole(TextView text) {
    std::int64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Marks of an operand of a tally operation: a lone digit character counts its value, a longer
// text is a decimal number.
std::int64_t marksOf(TextView signedOperand) {
    const TextView magnitude = signedOperand.empty() ? signedOperand : signedOperand.substr(1);
    if (magnitude.size() == 1)
        return std::max(digitValue(magnitude.front()), 0);
    return readWhole(magnitude);
}

std::uint64_t groupLength(TextView numeral) {
    return numeral.empty() ? 2 : numeral.size() + 2;
}

std::uint64_t operationLineLength(TextView first, std::uint64_t operationLength, TextView second) {
    return 5 + groupLength(first) + operationLength + groupLength(second);
}

// What a tally digit operation gives, and the length of the working it writes.
struct TallyCount {
    TallyResult result;
    std::uint64_t length = 0;
};

// Reads the operands as the tally digit operation does and counts its lines: the operation,
// its operands by value, the sign rule, the marks, a product's repeated addition, the marks
// combined and the value counted back.
TallyCount countTally(TextView first, TextView operation, TextView second) {
    const bool decimalMode = operation == additionInMultiplication;
    const TextView shownOperation = decimalMode ? TextView(u"+") : operation;
    const Text valueX = first.size() == 2 ? valueOfDigitText(first) : Text(first);
    const Text valueY = second.size() == 2 ? valueOfDigitText(second) : Text(second);
    const bool multiCharacter = first.size() > 2 || second.size() > 2;
    const SignRuleResult rule =
        applySignRule(valueX, shownOperation.size() == 1 ? shownOperation.front() : noChar, valueY);
    const Text digitX = multiCharacter ? rule.first : digitTextOfValue(rule.first);
    const Text digitY = multiCharacter ? rule.second : digitTextOfValue(rule.second);
    const char16_t operation2 = rule.operation;
    const char16_t sign = rule.resultSign == noChar ? u'+' : rule.resultSign;
    const std::int64_t marksX = marksOf(digitX);
    const std::int64_t marksY = marksOf(digitY);
    std::int64_t marks = 0;
    if (operation2 == u'+')
        marks = marksX + marksY;
    else if (operation2 == u'-')
        marks = std::max<std::int64_t>(marksX - marksY, 0);
    else if (operation2 == u'·')
        marks = marksX * marksY;
    TallyCount count;
    count.result.sign = sign;
    count.result.value = operation2 == u'·' || decimalMode || marks > largestDigitValue
                             ? toText(marks)
                             : Text(1, digitCharacter(static_cast<int>(marks)));
    const auto atLeastOne = [](std::int64_t m) {
        return static_cast<std::uint64_t>(m > 0 ? m : 1);
    };
    std::uint64_t length = 1 + operationLineLength(first, shownOperation.size(), second);
    if (multiCharacter)
        length += operationLineLength(valueX, shownOperation.size(), valueY);
    const bool ruleLine = !(sign == u'+' && TextView(&operation2, 1) == shownOperation &&
                            digitX == valueX && digitY == valueY);
    if (ruleLine)
        length += operationLineLength(digitX, 1, digitY);
    length += 12 + atLeastOne(marksX) + atLeastOne(marksY);
    if (operation2 == u'·' && marksY != 0 && marks != 0)
        length +=
            5 + static_cast<std::uint64_t>(marksY) * (static_cast<std::uint64_t>(marksX) + 4) - 1;
    if (marks != 0)
        length += 6 + static_cast<std::uint64_t>(marks);
    length += 11 + 2 * count.result.value.size();
    count.length = length;
    return count;
}

using SimTerm = expanded::Term;

// The terms of a calculation in the order they were made, kept in the calculation's own term
// list, which answers what its steps ask of them (the lowest pair of one order, the lowest
// term still to carry, borrow or take apart); and the length of every term text together.
class SimList {
  public:
    SimList(expanded::FlagRule rule, bool characters) : list_(rule), characters_(characters) {}

    TermId append(SimTerm term) {
        textLengths_ += textLength(term);
        return list_.append(std::move(term));
    }

    void remove(TermId id) {
        textLengths_ -= textLength(list_[id]);
        list_.remove(id);
    }

    const SimTerm& operator[](TermId id) const { return list_[id]; }
    std::size_t size() const { return list_.size(); }
    /// The terms in the order they were made.
    TermId first() const { return list_.first(); }
    TermId next(TermId id) const { return list_.next(id); }

    /// "+" and the term's text.
    std::uint64_t textLength(const SimTerm& t) const {
        return 18 + digitLength(t.digit, characters_) + orderLength(t.orderText);
    }
    std::uint64_t textLength(TermId id) const { return textLength(list_[id]); }
    /// Every term text together, without the joiners between them.
    std::uint64_t textLengths() const { return textLengths_; }
    /// The term texts of all terms joined by one character each.
    std::uint64_t joinedLength() const { return size() == 0 ? 0 : textLengths_ + size() - 1; }

    std::pair<TermId, TermId> equalOrderPair() const { return list_.equalOrderPair(); }
    TermId firstFlagged(TermId from = 0) const { return list_.firstFlagged(from); }
    std::int64_t highestOrder() const { return list_.highestOrder(); }
    TermId lowestWithOrder(std::int64_t order) const { return list_.lowestWithOrder(order); }
    bool anyNegative() const { return list_.anyNegative(); }

  private:
    expanded::TermList list_;
    bool characters_;
    std::uint64_t textLengths_ = 0;
};

// The digits of a numeral with their orders, as its positional list holds them.
std::vector<SimTerm> numeralTerms(TextView numeral) {
    std::vector<SimTerm> terms;
    if (numeral.empty())
        return terms;
    const TextView rest = numeral.substr(1);
    const std::size_t point = rest.find(u'.');
    std::int64_t order = point == TextView::npos ? static_cast<std::int64_t>(rest.size()) - 1
                                                 : static_cast<std::int64_t>(point) - 1;
    for (const char16_t c : rest) {
        if (c == u'.')
            continue;
        terms.push_back(SimTerm{std::max(digitValue(c), 0), order, orderText(order), u'+'});
        --order;
    }
    return terms;
}

// Counts what one calculation writes, stopping once it passes `limit`.
class WorkingCount {
  public:
    WorkingCount(const WorkingSwitches& shown, char16_t base, std::uint64_t limit)
        : expanded(shown.expanded), tally(shown.tally), base(base), limit(limit) {}

    const bool expanded;
    const bool tally;
    const char16_t base;
    const std::uint64_t limit;
    std::uint64_t total = 0;

    void line(std::uint64_t length) { total += length; }
    bool beyond() const { return total > limit; }

    TallyResult tallied(TextView first, TextView operation, TextView second) {
        TallyCount count = countTally(first, operation, second);
        if (tally)
            total += count.length;
        return std::move(count.result);
    }
};

Text signedDigitText(char16_t sign, std::int64_t digit, bool characters) {
    Text out(1, sign);
    if (characters && digit >= 0 && digit <= largestDigitValue)
        out.push_back(digitCharacter(static_cast<int>(digit)));
    else
        appendNumber(out, digit);
    return out;
}

std::int64_t readDigitValue(TextView text) {
    if (text.size() == 1)
        return std::max(digitValue(text.front()), 0);
    return readWhole(text);
}

// The merge of two terms of one order: the line of the two digits joined, the tally of their
// sum and the list line after it.
void countMerge(SimList& list, TermId i, TermId j, TextView operation, bool signedTerms,
                bool characters, WorkingCount& count) {
    const SimTerm& x = list[i];
    const SimTerm& y = list[j];
    const char16_t joiner = operation.empty() ? y.sign : u'+';
    SimTerm merged;
    merged.order = x.order;
    merged.orderText = valueOfDigitText(x.orderText);
    if (count.expanded) {
        const std::uint64_t others = list.textLengths() - list.textLength(i) - list.textLength(j);
        const std::uint64_t mergedText = 25 + digitLength(x.digit, characters) +
                                         digitLength(y.digit, characters) +
                                         orderLength(merged.orderText);
        if (!signedTerms)
            count.line(2 + others + (list.size() - 2) + mergedText + 3);
        else if (list.size() > 2)
            count.line(2 + others + (list.size() - 3) + mergedText + 3);
        else
            count.line(1 + mergedText + 2);
    }
    const Text first = signedDigitText(signedTerms ? x.sign : u'+', x.digit, characters);
    const Text second = signedDigitText(u'+', y.digit, characters);
    const TextView tallyOperation = operation.empty() ? TextView(&joiner, 1) : operation;
    const TallyResult sum = count.tallied(first, tallyOperation, second);
    merged.digit = readDigitValue(sum.value);
    merged.sign = signedTerms ? sum.sign : u'+';
    list.remove(j);
    list.remove(i);
    list.append(std::move(merged));
    if (!count.expanded)
        return;
    // A signed list of one term stands without the bracket.
    if (signedTerms && list.size() == 1)
        count.line(1 + list.textLengths() + 2);
    else
        count.line(2 + list.joinedLength() + 3);
}

void countMerges(SimList& list, TextView operation, bool signedTerms, bool characters,
                 WorkingCount& count) {
    for (auto pair = list.equalOrderPair(); pair.first != noTerm && !count.beyond();
         pair = list.equalOrderPair())
        countMerge(list, pair.first, pair.second, operation, signedTerms, characters, count);
}

// The six lines and two tally workings of a carry or a borrow of term `id`.
void countRegrouping(const SimList& list, TermId id, const SimTerm& remainder, bool signedTerms,
                     WorkingCount& count) {
    // Only the expanded working takes a term apart in lines, with its tally workings.
    if (!count.expanded)
        return;
    const SimTerm& old = list[id];
    const Text oldDigit = signedDigitText(signedTerms ? u'-' : u'+', old.digit, true);
    const char16_t operation = signedTerms ? u'+' : u'-';
    const char16_t signedBase[] = {u'+', count.base};
    const TallyResult rest =
        count.tallied(oldDigit, TextView(&operation, 1), TextView(signedBase, 2));
    const TallyResult next = count.tallied(u"+1", u"+", signedOrderText(old.orderText));
    const std::uint64_t others = list.textLengths() - list.textLength(id);
    const std::uint64_t staying =
        signedTerms ? (list.size() > 1 ? others + list.size() - 2 : 0) : others + list.size() - 1;
    const std::uint64_t m = orderLength(old.orderText);
    const std::uint64_t split = 2 + staying + (signedTerms ? 1 : 0) + 25 + m;
    count.line(split + 12 + digitLength(old.digit, true));
    count.line(split + 4 + rest.value.size());
    const std::uint64_t carryStart = 2 + staying + 1 + (signedTerms && staying != 0 ? 1 : 0) + 1;
    const std::uint64_t carryEnd = 2 + list.textLength(remainder) + 3;
    count.line(carryStart + 16 + m + carryEnd);
    count.line(carryStart + 24 + m + carryEnd);
    count.line(carryStart + 16 + m + carryEnd);
    count.line(carryStart + 16 + next.value.size() + carryEnd);
}

// The line of the result read off from the highest order down, when it differs from the list.
void countResult(const SimList& list, bool characters, WorkingCount& count) {
    if (!count.expanded || list.size() == 0)
        return;
    const std::int64_t highest = list.highestOrder();
    bool differs = false;
    std::uint64_t length = 2 + list.size() - 1 + 3;
    std::int64_t k = 0;
    for (TermId id = list.first(); id != noTerm; id = list.next(id)) {
        const std::int64_t order = highest - k++;
        const TermId holder = list.lowestWithOrder(order);
        const std::int64_t digit = holder == noTerm ? 0 : list[holder].digit;
        const Text text = orderText(order);
        differs = differs || list[id].digit != digit || list[id].orderText != text;
        length += 18 + digitLength(digit, characters) + orderLength(text);
    }
    if (differs)
        count.line(length);
}

Text nextOrderOf(TextView orderText) {
    const TallyResult next = tallyDigitOperation(signedOrderText(orderText), u"+", u"+1", nullptr);
    if (next.sign != u'-')
        return next.value;
    Text out = u"-";
    out.append(next.value);
    return out;
}

void countSum(TextView first, TextView second, WorkingCount& count) {
    const std::int64_t base = baseValueOf(count.base);
    SimList list(expanded::FlagRule::digitAtLeast(base), true);
    for (TextView numeral : {first, second})
        for (SimTerm& t : numeralTerms(numeral))
            list.append(std::move(t));
    if (count.expanded)
        count.line(2 + list.joinedLength() + 3);
    for (;;) {
        countMerges(list, u"+", false, true, count);
        bool carried = false;
        for (TermId id = list.firstFlagged(); id != noTerm && !count.beyond();
             id = list.firstFlagged(id + 1)) {
            const SimTerm& old = list[id];
            SimTerm carry{1, old.order + 1, nextOrderOf(old.orderText), u'+'};
            SimTerm remainder{old.digit - base, old.order, old.orderText, u'+'};
            countRegrouping(list, id, remainder, false, count);
            list.remove(id);
            list.append(std::move(carry));
            list.append(std::move(remainder));
            carried = true;
        }
        if (!carried || count.beyond())
            break;
    }
    countResult(list, true, count);
}

void countDifference(TextView first, TextView second, WorkingCount& count) {
    const std::int64_t base = baseValueOf(count.base);
    SimList list(expanded::FlagRule::negativeDigit(), true);
    std::uint64_t firstLengths = 0;
    std::size_t firstCount = 0;
    for (SimTerm& t : numeralTerms(first)) {
        firstLengths += list.textLength(t);
        ++firstCount;
        list.append(std::move(t));
    }
    for (SimTerm& t : numeralTerms(second)) {
        t.sign = u'-';
        list.append(std::move(t));
    }
    if (count.expanded) {
        const std::size_t secondCount = list.size() - firstCount;
        const std::uint64_t firstRange = firstLengths + (firstCount > 0 ? firstCount - 1 : 0);
        const std::uint64_t secondRange =
            list.textLengths() - firstLengths + (secondCount > 0 ? secondCount - 1 : 0);
        if (second.size() > 2)
            count.line(2 + firstRange + 3 + secondRange + 4);
        count.line(2 + firstRange + 1 + secondRange + 3);
    }
    for (;;) {
        countMerges(list, TextView(), true, true, count);
        const TermId negative = list.firstFlagged();
        if (count.beyond() || negative == noTerm || list[negative].order >= list.highestOrder())
            break;
        const SimTerm& old = list[negative];
        SimTerm carry{1, old.order + 1, orderText(old.order + 1), u'-'};
        SimTerm remainder{base - old.digit, old.order, orderText(old.order), u'+'};
        countRegrouping(list, negative, remainder, true, count);
        list.remove(negative);
        list.append(std::move(carry));
        list.append(std::move(remainder));
    }
    if (count.expanded && list.anyNegative())
        count.line(2 + list.joinedLength() + 3);
    countResult(list, true, count);
}

// A product above nine taken apart into its decimal digits: two lines with the digits at their
// places, then two lines for every digit moved to its order, with the tally of that order.
void countDecomposition(SimList& list, TermId id, WorkingCount& count) {
    const SimTerm old = list[id];
    const Text value = toText(old.digit);
    const std::size_t c = value.size();
    std::vector<std::uint64_t> placeLength(c), movedOrder(c);
    std::vector<Text> orders(c);
    for (std::size_t k = 0; k < c; ++k)
        placeLength[k] = decimalLength(static_cast<std::int64_t>(c - 1 - k));
    const std::uint64_t m = orderLength(old.orderText);
    const std::uint64_t others = list.textLengths() - list.textLength(id) + list.size() - 1;
    if (count.expanded) {
        std::uint64_t pieces = c - 1;
        std::uint64_t pending = c - 1;
        for (std::size_t k = 0; k < c; ++k) {
            pieces += 19 + placeLength[k];
            pending += 31 + placeLength[k] + m;
        }
        count.line(2 + others + 4 + pieces + 5 + 7 + m + 2 + 3);
        count.line(2 + others + pending + 3);
    }
    const Text order = signedOrderText(old.orderText);
    const auto movingLine = [&](std::size_t current, bool found) {
        std::uint64_t length = 2 + others + 3;
        bool any = false;
        for (std::size_t k = 0; k < c; ++k) {
            if (k == current)
                continue;
            length += (any ? 1 : 0) + (k < current ? 19 + movedOrder[k] : 31 + placeLength[k] + m);
            any = true;
        }
        const bool joined = c != 2 || (current == 0) != found;
        length += any && joined ? 1 : 0;
        length += found ? 19 + movedOrder[current] : 26 + placeLength[current] + m;
        count.line(length);
    };
    for (std::size_t k = 0; k < c; ++k) {
        if (count.expanded)
            movingLine(k, false);
        Text place = u"+";
        appendNumber(place, static_cast<std::int64_t>(c - 1 - k));
        orders[k] = orderTextOfTally(count.tallied(place, additionInMultiplication, order));
        movedOrder[k] = orderLength(orders[k]);
        if (count.expanded)
            movingLine(k, true);
    }
    list.remove(id);
    for (std::size_t k = 0; k < c; ++k)
        list.append(SimTerm{value[k] - u'0', old.order + static_cast<std::int64_t>(c - 1 - k),
                            std::move(orders[k]), u'+'});
}

void countProduct(TextView first, TextView second, WorkingCount& count) {
    const std::vector<SimTerm> a = numeralTerms(first);
    const std::vector<SimTerm> b = numeralTerms(second);
    SimList products(expanded::FlagRule::digitAtLeast(10), false);
    const std::size_t pairs = a.size() * b.size();
    const auto pairLength = [&](std::size_t k) {
        const SimTerm& x = a[k / b.size()];
        const SimTerm& y = b[k % b.size()];
        return 34 + digitLength(x.digit, false) + digitLength(y.digit, false) +
               orderLength(x.orderText) + orderLength(y.orderText);
    };
    std::uint64_t pairLengths = 0;
    if (count.expanded) {
        const auto group = [&](const std::vector<SimTerm>& digits) {
            std::uint64_t length = digits.size() == 1 ? 0 : 3 + digits.size() - 1;
            for (const SimTerm& t : digits)
                length += products.textLength(t);
            return length;
        };
        count.line(2 + group(a) + 1 + group(b) + 3);
        for (std::size_t k = 0; k < pairs; ++k)
            pairLengths += pairLength(k);
        count.line(2 + pairLengths + (pairs > 0 ? pairs - 1 : 0) + 3);
    }
    for (std::size_t k = 0; k < pairs && !count.beyond(); ++k) {
        const SimTerm& x = a[k / b.size()];
        const SimTerm& y = b[k % b.size()];
        const TallyResult product = count.tallied(signedDigitText(u'+', x.digit, false), u"·",
                                                  signedDigitText(u'+', y.digit, false));
        std::uint64_t start = 0;
        if (count.expanded) {
            pairLengths -= pairLength(k);
            const std::size_t waiting = pairs - k - 1;
            const std::uint64_t tail = waiting == 0 ? 0 : pairLengths + waiting - 1;
            start = 2 + tail + (tail != 0 && products.size() != 0 ? 1 : 0) +
                    products.joinedLength() + 7 + product.value.size();
            const std::uint64_t orders = orderLength(x.orderText) + orderLength(y.orderText);
            count.line(start + 24 + orders + 3);
            count.line(start + 19 + orders + 3);
        }
        Text order = orderTextOfTally(
            count.tallied(signedOrderText(x.orderText), u"+", signedOrderText(y.orderText)));
        if (count.expanded)
            count.line(start + 12 + orderLength(order) + 3);
        products.append(SimTerm{std::max<std::int64_t>(readDigitValue(product.value), 0),
                                x.order + y.order, std::move(order), u'+'});
    }
    do {
        for (TermId id = products.firstFlagged(); id != noTerm && !count.beyond();
             id = products.firstFlagged())
            countDecomposition(products, id, count);
        countMerges(products, additionInMultiplication, false, false, count);
    } while (products.firstFlagged() != noTerm && !count.beyond());
    countResult(products, false, count);
}

} // namespace

std::uint64_t countedOperationWorking(char16_t operation, TextView first, TextView second,
                                      const WorkingSwitches& shown, char16_t base,
                                      std::uint64_t limit) {
    if (!shown.expanded && !shown.tally)
        return 0;
    WorkingCount count(shown, base, limit);
    if (operation == u'+')
        countSum(first, second, count);
    else if (operation == u'-')
        countDifference(first, second, count);
    else if (operation == u'·')
        countProduct(first, second, count);
    return count.total;
}

} // namespace tvime
