#pragma once
// The canonical text: every term in its own parentheses, an explicit sign in
// front of every term and every group.

#include "notation/text.h"

namespace tvime {

/// The canonical text of a checked equation: sides and terms wrapped in
/// parentheses, double parentheses taken out, a "+" put before every "("
/// that has no sign of its own, and two signs left in a row where a pair was
/// taken out from between them merged into one ("-(-x)" gives "+(x)").
Text canonicalForm(TextView checkedText);

/// "(" before the left side and after "=", ")" before "=" and at the end.
Text wrapSides(TextView text);

/// "(" and ")" around every maximal run of operand characters.
Text wrapTerms(TextView text);

/// A "+" before every "(" that is not already preceded by a sign.
Text insertSigns(TextView reducedText);

/// Two signs in a row, as a parenthesised signed term leaves them when it is taken out,
/// merged into one: "--" and "++" give "+", "+-" and "-+" give "-". An operation
/// followed by its operand's sign ("+(+(3)--(x))") stays as it is.
Text mergeStackedSigns(TextView form);

/// True when `mergeStackedSigns` would change `form`: two signs stand in a row.
bool holdsStackedSigns(TextView form);

} // namespace tvime
