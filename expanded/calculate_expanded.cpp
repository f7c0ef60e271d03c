/*
 * Picks the algorithm and the writer for one calculation in expanded form. The operation character
 * selects sum, difference or product; the output kind, fixed at compile time, selects canonical
 * text, shown notation or a bare length. Calculating and counting go through the same templates,
 * so a count follows the steps of the working it measures.
 */
#include "expanded/expanded_operations.h"
#include "expanded/term_steps.h"

namespace tvime {

namespace {

using expanded::Output;
using expanded::Writer;

// Sums and differences write a digit as its character while one stands for it; a product
// and the sums inside it write every digit in decimal.
expanded::DigitStyle styleOf(char16_t operation) {
    return operation == u'·' ? expanded::DigitStyle::Decimal : expanded::DigitStyle::Characters;
}

// Every character but '+' and '-' falls through to the product, so callers must first turn away
// others with isExpandedOperation.
template <Output kind> Text written(char16_t operation, Writer<kind>& w) {
    if (operation == u'+')
        return expanded::writeSum(w);
    if (operation == u'-')
        return expanded::writeDifference(w);
    return expanded::writeProduct(w);
}

} // namespace

Text calculateExpanded(char16_t operation, const ExpandedCall& call, Text& working) {
    if (!isExpandedOperation(operation))
        return Text();
    if (call.tidier != nullptr) {
        Writer<Output::Shown> w(call, working, styleOf(operation));
        return written(operation, w);
    }
    Writer<Output::Canonical> w(call, working, styleOf(operation));
    return written(operation, w);
}

Text addExpanded(const ExpandedCall& call, Text& working) {
    return calculateExpanded(u'+', call, working);
}

Text subtractExpanded(const ExpandedCall& call, Text& working) {
    return calculateExpanded(u'-', call, working);
}

Text multiplyExpanded(const ExpandedCall& call, Text& working) {
    return calculateExpanded(u'·', call, working);
}

std::uint64_t countedOperationWorking(char16_t operation, TextView first, TextView second,
                                      const WorkingSwitches& shown, char16_t base,
                                      std::uint64_t limit) {
    if (!isExpandedOperation(operation) || (!shown.expanded && !shown.tally))
        return 0;
    // Either result sign is one character long, so a fixed '+' serves for counting.
    const ExpandedCall call{first, second, u'+', shown, base};
    Writer<Output::Length> w(call, styleOf(operation), limit);
    // The value is dropped: the count stays in the writer, and passing `limit` ends the
    // calculation's loops early.
    written(operation, w);
    return w.length();
}

} // namespace tvime
