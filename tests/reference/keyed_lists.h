#pragma once
// The keyed-list algebra in its text form, which only the tests use: looking entries up by
// designator ("[L,K]"), taking rows out, widening a list by a row or a column, and the
// parenthesis table with its group lookups. The engine works on parsed data instead; these
// are the reference the tests compare it with and the worked examples are written in.

#include "notation/text.h"

namespace tvime::reference {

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

/// A new list with an empty row `row` in every column; rows from `row` on move up.
Text insertRow(TextView list, TextView row);

/// A new list with an empty column `column` in every row; columns from `column` on move up.
Text insertColumn(TextView list, TextView column);

/// The parenthesis table as a keyed entry list: rows in text order, column 1
/// the layer, column 2 the position.
Text parenthesisTable(TextView pair, TextView text);

/// The text from the first opening parenthesis of `layer` through its match.
Text firstGroupOfLayer(TextView text, TextView table, TextView layer);

/// The table without the two rows of the first group of `layer`.
Text dropFirstGroupOfLayer(TextView table, TextView layer);

/// Whether the table still holds a parenthesis of `layer` in column 1.
bool tableHoldsLayer(TextView table, TextView layer);

} // namespace tvime::reference
