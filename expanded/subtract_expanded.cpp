#include <algorithm>

#include "arithmetic/positional_list.h"
#include "expanded/expanded_operations.h"
#include "expanded/term_steps.h"
#include "notation/working_lines.h"

namespace tvime::expanded {

namespace {

/// The terms of the first operand are positive, those of the second negative.
std::vector<Term> signedTerms(const ExpandedCall& call, std::size_t& firstCount) {
    std::vector<Term> terms = operandTerms(call.first, call.second);
    firstCount = std::min(operandDigitCount(call.first), terms.size());
    for (std::size_t k = 0; k < terms.size(); ++k)
        terms[k].sign = k < firstCount ? u'+' : u'-';
    return terms;
}

/// Term texts of the terms from the `from`-th (counted from 0) on, `count` of them, with
/// `joiner` between them.
template <Output kind>
void termRange(const TermList& list, std::size_t from, std::size_t count, char16_t joiner,
               Writer<kind>& w) {
    std::size_t k = 0;
    for (TermList::Id id = list.first(); id != TermList::none && k < from + count;
         id = list.next(id), ++k) {
        if (k < from)
            continue;
        if (k != from)
            w.put(joiner);
        w.termText(list[id]);
    }
}

// The difference is shown first as the first operand less the second as a whole (when the
// second has more than one character), then less each of its digits.
template <Output kind>
void openingLines(const TermList& list, std::size_t firstCount, const ExpandedCall& call,
                  Writer<kind>& w) {
    const std::size_t secondCount = list.size() - firstCount;
    if (call.second.size() > 2) {
        w.open();
        termRange(list, 0, firstCount, u'+', w);
        w.put(u"-+(");
        termRange(list, firstCount, secondCount, u'+', w);
        w.closeWith(u"))=");
    }
    w.open();
    termRange(list, 0, firstCount, u'+', w);
    w.put(u'-');
    termRange(list, firstCount, secondCount, u'-', w);
    w.close();
}

// A negative digit borrows one unit of the next order: -d·A^o becomes -1·A^(o+1) plus
// (A - d)·A^o.
template <Output kind>
void borrowFor(TermList& list, TermList::Id id, std::int64_t base, Writer<kind>& w) {
    const Term& old = list[id];
    Regrouping step;
    step.signedTerms = true;
    step.baseSign = u'-';
    step.digitSign = u'-';
    step.operation = u'+';
    step.carry = Term{1, old.order + 1, orderText(old.order + 1), u'-'};
    step.remainder = Term{base - old.digit, old.order, orderText(old.order), u'+'};
    if (w.expanded())
        regroupLines(list, id, step, w);
    list.remove(id);
    list.append(std::move(step.carry));
    list.append(std::move(step.remainder));
}

} // namespace

template <Output kind> Text writeDifference(Writer<kind>& w) {
    const ExpandedCall& call = w.call;
    const std::int64_t base = baseValue(call.base);
    TermList list(FlagRule::negativeDigit(), w.valueOnly(), w.bodyForm(), w.style);
    std::size_t firstCount = 0;
    std::vector<Term> terms = signedTerms(call, firstCount);
    // A merge appends one term and a borrow two: room for a borrow at every order.
    list.reserve(4 * terms.size() + 8);
    appendAll(list, std::move(terms));
    if (w.expanded()) {
        w.reserveLines(3 * list.size() + 2, list.size() + 1);
        openingLines(list, firstCount, call, w);
    }
    for (;;) {
        mergeEqualOrders(list, {TextView(), true}, w);
        if (w.stopped())
            break;
        const TermList::Id negative = list.firstFlagged();
        // Nothing above the highest order could pay a borrow there; with the larger
        // magnitude first this never happens, and a wrong call must still end.
        if (negative == TermList::none || list[negative].order >= list.highestOrder())
            break;
        borrowFor(list, negative, base, w);
    }
    // A negative zero is never borrowed for; the list is written once more with every term
    // counted as positive.
    if (w.expanded() && list.anyNegative())
        w.listLine(list);
    Text result = readResult(list, w);
    w.finish();
    return result;
}

template Text writeDifference(Writer<Output::Canonical>&);
template Text writeDifference(Writer<Output::Shown>&);
template Text writeDifference(Writer<Output::Length>&);

} // namespace tvime::expanded
