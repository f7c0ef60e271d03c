#include "expanded/expanded_operations.h"
#include "expanded/term_steps.h"

namespace tvime {

namespace {

using expanded::Term;
using expanded::TermList;
using expanded::Writer;

// The order after `orderText`, counted in tally marks: "-1" gives "-0".
Text nextOrderText(TextView orderText) {
    TallyResult next = tallyDigitOperation(expanded::signedOrder(orderText), u"+", u"+1", nullptr);
    if (next.sign != u'-')
        return next.value;
    Text out = u"-";
    out.append(next.value);
    return out;
}

// A digit that reached the base becomes a carry of one at the next order and the rest here.
void carryTerm(TermList& list, TermList::Id id, std::int64_t base, Writer& w) {
    const Term& old = list[id];
    expanded::Regrouping step;
    step.carry =
        Term{1, old.order + 1, w.valueOnly() ? Text() : nextOrderText(old.orderText), u'+'};
    step.remainder = Term{old.digit - base, old.order, old.orderText, u'+'};
    if (w.expanded())
        expanded::regroupLines(list, id, step, w);
    list.remove(id);
    list.append(std::move(step.carry));
    list.append(std::move(step.remainder));
}

/// Carries every term that reached the base, in term order, the new terms included.
bool carryPass(TermList& list, std::int64_t base, Writer& w) {
    bool carried = false;
    for (TermList::Id id = list.firstFlagged(); id != TermList::none;
         id = list.firstFlagged(id + 1)) {
        carryTerm(list, id, base, w);
        carried = true;
    }
    return carried;
}

} // namespace

Text addExpanded(const ExpandedCall& call, Text& working) {
    const std::int64_t base = expanded::baseValue(call.base);
    Writer w{call, working, expanded::DigitStyle::Characters};
    TermList list(expanded::FlagRule::digitAtLeast(base), w.valueOnly(), w.bodyForm());
    std::vector<Term> terms = expanded::readPositionalList(call.positionalList);
    // A merge appends one term and a carry two: room for a carry at every order.
    list.reserve(4 * terms.size() + 8);
    expanded::appendAll(list, std::move(terms));
    if (w.expanded()) {
        // About two merge lines per term and six lines per carry, each as long as the list.
        w.reserveLines(3 * list.size() + 1, list.size() + 1);
        w.listLine(list);
    }
    do {
        expanded::mergeEqualOrders(list, {u"+", false}, w);
    } while (carryPass(list, base, w));
    Text result = expanded::readResult(list, w);
    w.finish();
    return result;
}

} // namespace tvime
