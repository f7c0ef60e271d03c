/*
 * Rewrites a term list until each order occurs once, writes the working of a carry or borrow, and
 * reads the finished value off the list. Merging changes the list; the other two steps only read
 * it, so the caller of the regrouping makes the actual change. Reading takes one term per order,
 * so equal orders must be merged first. Lines go out through the writer, whose kind is fixed at
 * compile time.
 */
#include "expanded/term_steps.h"

#include <utility>
#include <vector>

#include "arithmetic/positional_list.h"
#include "arithmetic/tally.h"

namespace tvime::expanded {

namespace {

// Two terms of one order become one whose digit is their (signed) sum.
template <Output kind>
void mergePair(TermList& list, TermList::Id i, TermList::Id j, const MergeRules& rules,
               Writer<kind>& w) {
    // These refer to records inside the list, which an append may move, so everything needed from
    // them is copied before the list changes.
    const Term& x = list[i];
    const Term& y = list[j];
    // With no fixed operation, the second term's sign becomes the operation and its digit goes in
    // as positive: a term of -3 is tallied as "-" with "+3".
    const char16_t operation = rules.operation.empty() ? y.sign : u'+';
    Term merged;
    merged.order = x.order;
    merged.orderText = mergedOrderText(x.orderText);
    if (w.expanded())
        mergeLine(list, i, j, operation, merged.orderText, rules.signedTerms, w);
    const Text first = w.signedDigit(rules.signedTerms ? x.sign : u'+', x.digit);
    const Text second = w.signedDigit(u'+', y.digit);
    const TextView tallyOperation =
        rules.operation.empty() ? TextView(&operation, 1) : rules.operation;
    TallyResult sum = w.tally(first, tallyOperation, second);
    merged.digit = readDigitText(sum.value);
    merged.sign = rules.signedTerms ? sum.sign : u'+';
    list.remove(j);
    list.remove(i);
    // The merged term gets a new, highest id and stands last. The old ids are not reused, so they
    // can still name the removed terms below.
    const TermList::Id added = list.append(std::move(merged));
    if (w.expanded())
        w.listLineAfterMerge(list, i, j, added, rules.signedTerms);
}

} // namespace

template <Output kind>
void mergeEqualOrders(TermList& list, const MergeRules& rules, Writer<kind>& writer) {
    // The pair is asked for afresh because a merged term can pair again: of ids 0, 1 and 2 at one
    // order, 0 and 1 become 3, then 2 merges with 3. A stopped writer can leave equal orders
    // behind.
    for (auto pair = list.equalOrderPair(); pair.first != TermList::none && !writer.stopped();
         pair = list.equalOrderPair())
        mergePair(list, pair.first, pair.second, rules, writer);
}

template <Output kind>
void regroupLines(const TermList& list, TermList::Id id, const Regrouping& step, Writer<kind>& w) {
    RegroupLines<kind> lines{list, id, step, w};
    // The digit is the base and what it differs from the base by.
    lines.digitAgainstBaseLine();
    const char16_t operation = step.operation;
    const char16_t signedBase[] = {u'+', w.call.base};
    lines.baseAndRestLine(w.tally(w.signedDigit(step.digitSign, lines.old().digit),
                                  TextView(&operation, 1), TextView(signedBase, 2)));
    // The base at an order is one unit of the next order.
    lines.baseAtOrderLine();
    lines.basePowerOneLine();
    lines.nextOrderSumLine();
    lines.unitAtNextOrderLine(w.tally(u"+1", u"+", signedOrder(lines.old().orderText)));
}

template <Output kind> Text readResult(const TermList& list, Writer<kind>& w) {
    if (list.size() == 0)
        return Text{w.call.resultSign, u'0'};
    const std::int64_t highest = list.highestOrder();
    const auto count = static_cast<std::int64_t>(list.size());
    Text value(1, w.call.resultSign);
    value.reserve(static_cast<std::size_t>(count) + 2);
    // The digits are kept for the sorted list's line, which only a written working has.
    std::vector<std::int64_t> digits;
    if (w.expanded())
        digits.reserve(list.size());
    bool differs = false;
    TermList::Id current = list.first();
    // The orders run down from the highest while `current` follows term-number order, so comparing
    // the two shows whether the list already stands sorted.
    for (std::int64_t k = 0; k < count; ++k, current = list.next(current)) {
        const std::int64_t order = highest - k;
        const TermList::Id holder = list.lowestWithOrder(order);
        const std::int64_t digit = holder == TermList::none ? 0 : list[holder].digit;
        if (w.expanded())
            digits.push_back(digit);
        w.digitText(value, digit);
        // Orders 1, 0, -1 with digits 4, 2, 5 give 42.5 after the sign; when order 0 is the last,
        // no point is written.
        if (order == 0 && k != count - 1)
            value.push_back(u'.');
        if (w.expanded() && !differs)
            differs = list[current].digit != digit || list[current].orderText != orderText(order);
    }
    if (!differs)
        return value;
    sortedListLine(digits, highest, w);
    return value;
}

// The template bodies are visible only here, so each output kind needs its instantiation in this
// list to link elsewhere.
template void mergeEqualOrders(TermList&, const MergeRules&, Writer<Output::Canonical>&);
template void mergeEqualOrders(TermList&, const MergeRules&, Writer<Output::Shown>&);
template void mergeEqualOrders(TermList&, const MergeRules&, Writer<Output::Length>&);
template void regroupLines(const TermList&, TermList::Id, const Regrouping&,
                           Writer<Output::Canonical>&);
template void regroupLines(const TermList&, TermList::Id, const Regrouping&,
                           Writer<Output::Shown>&);
template void regroupLines(const TermList&, TermList::Id, const Regrouping&,
                           Writer<Output::Length>&);
template Text readResult(const TermList&, Writer<Output::Canonical>&);
template Text readResult(const TermList&, Writer<Output::Shown>&);
template Text readResult(const TermList&, Writer<Output::Length>&);

} // namespace tvime::expanded
