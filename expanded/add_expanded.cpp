#include "expanded/expanded_operations.h"
#include "expanded/term_steps.h"

namespace tvime::expanded {

namespace {

// The order after `orderText`, counted in tally marks: "-1" gives "-0".
Text nextOrderText(TextView orderText) {
    TallyResult next = tallyDigitOperation(signedOrder(orderText), u"+", u"+1", nullptr);
    if (next.sign != u'-')
        return next.value;
    Text out = u"-";
    out.append(next.value);
    return out;
}

// A digit that reached the base becomes a carry of one at the next order and the rest here.
template <Output kind>
void carryTerm(TermList& list, TermList::Id id, std::int64_t base, Writer<kind>& w) {
    const Term& old = list[id];
    Regrouping step;
    step.carry =
        Term{1, old.order + 1, w.valueOnly() ? Text() : nextOrderText(old.orderText), u'+'};
    step.remainder = Term{old.digit - base, old.order, old.orderText, u'+'};
    if (w.expanded())
        regroupLines(list, id, step, w);
    list.remove(id);
    list.append(std::move(step.carry));
    list.append(std::move(step.remainder));
}

/// Carries every term that reached the base, in term order, the new terms included.
template <Output kind> bool carryPass(TermList& list, std::int64_t base, Writer<kind>& w) {
    bool carried = false;
    for (TermList::Id id = list.firstFlagged(); id != TermList::none && !w.stopped();
         id = list.firstFlagged(id + 1)) {
        carryTerm(list, id, base, w);
        carried = true;
    }
    return carried;
}

} // namespace

template <Output kind> Text writeSum(Writer<kind>& w) {
    const std::int64_t base = baseValue(w.call.base);
    TermList list(FlagRule::digitAtLeast(base), w.valueOnly(), w.bodyForm(), w.style);
    std::vector<Term> terms = operandTerms(w.call.first, w.call.second);
    // A merge appends one term and a carry two: room for a carry at every order.
    list.reserve(4 * terms.size() + 8);
    appendAll(list, std::move(terms));
    if (w.expanded()) {
        // About two merge lines per term and six lines per carry, each as long as the list.
        w.reserveLines(3 * list.size() + 1, list.size() + 1);
        w.listLine(list);
    }
    do {
        mergeEqualOrders(list, {u"+", false}, w);
    } while (carryPass(list, base, w) && !w.stopped());
    Text result = readResult(list, w);
    w.finish();
    return result;
}

template Text writeSum(Writer<Output::Canonical>&);
template Text writeSum(Writer<Output::Shown>&);
template Text writeSum(Writer<Output::Length>&);

} // namespace tvime::expanded
