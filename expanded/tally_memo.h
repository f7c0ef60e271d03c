#pragma once
// The tally digit operations of the expanded working, each worked out once for the whole
// program: the same few digits meet again and again, and an operation's lines depend on
// nothing but its operands.

#include <cstddef>

#include "arithmetic/tally.h"
#include "notation/text.h"

namespace tvime::expanded {

/// A tally digit operation with its working, canonical and as shown.
struct TallyWorking {
    TallyResult result;
    Text canonical;          ///< the "#"-ended lines in canonical notation
    Text shown;              ///< the same lines as the report shows them
    std::size_t removed = 0; ///< the characters the shown lines leave out
};

/// The tally operation `first` `operation` `second`. One with short operands and a short
/// working is kept in a table and given from there; any other, or one that finds the
/// table full, is worked out into `spare`.
const TallyWorking& tallyWorking(TextView first, TextView operation, TextView second,
                                 TallyWorking& spare);

} // namespace tvime::expanded
