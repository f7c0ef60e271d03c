#pragma once
// The steps that rewrite a term list, each writing its lines as it goes: the merge of
// equal orders, the carry or borrow of one term, and the reading of the result.

#include "expanded/term_lines.h"
#include "expanded/term_list.h"
#include "notation/text.h"

namespace tvime::expanded {

/// The rules a merge of two equal orders follows in one operation.
struct MergeRules {
    /// Operation passed to the tally digit operation; empty when each merge takes it from the
    /// sign of its second term.
    TextView operation;
    bool signedTerms = false;
};

/// Merges terms of equal order, two at a time, lowest pair first, until each order occurs
/// once (or until a count has passed its limit); every merge appends its lines.
template <Output kind>
void mergeEqualOrders(TermList& list, const MergeRules& rules, Writer<kind>& writer);

/// Writes the eight lines of taking term `id` apart into a carry and a remainder, with the
/// tally working of the split and of the next order between them.
template <Output kind>
void regroupLines(const TermList& list, TermList::Id id, const Regrouping& step,
                  Writer<kind>& writer);

/// Reads the value off the list from the highest order down and writes the sorted list's
/// line when it differs from the list as it stands.
template <Output kind> Text readResult(const TermList& list, Writer<kind>& writer);

// The three operations, each written once for every output: they return the signed value,
// every order from the highest to the lowest written out, and write their working through
// the writer.
template <Output kind> Text writeSum(Writer<kind>& w);
template <Output kind> Text writeDifference(Writer<kind>& w);
template <Output kind> Text writeProduct(Writer<kind>& w);

} // namespace tvime::expanded
