#pragma once
// Keyed entry lists ("#L,K¤value#...") and position designators ("[L,K]"):
// the one table format of the system. Every operation returns a new text.

#include "notation/text.h"

namespace tvime {

/// The characters of `text` in reverse order.
Text reverseText(TextView text);

/// Designator of the first entry whose value is exactly `value`; "[]" when none.
Text designatorOfValue(TextView list, TextView value);

/// Value of the entry `designator` names; empty when there is none.
Text valueAtDesignator(TextView list, TextView designator);

/// Row number L of "[L,K]" (or of an entry text with one character before L).
Text rowOfDesignator(TextView designator);

/// "[L,K]" becomes "[L,K+1]".
Text nextColumn(TextView designator);

/// The list without row `row`, later rows renumbered; needs at least one entry.
Text removeRow(TextView list, TextView row);

/// Row number of the last entry, "0" for the empty list.
Text lastRowNumber(TextView list);

/// Column number of the last entry, "0" for the empty list.
Text lastColumnNumber(TextView list);

/// The list with `value` put in front of the value of the named (existing) entry.
Text setValue(TextView list, TextView designator, TextView value);

/// Appends one entry "L,K¤value#" to a list being built ("#" must already lead it).
void appendEntry(Text& list, std::int64_t row, std::int64_t column, TextView value);

} // namespace tvime
