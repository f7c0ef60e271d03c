#pragma once
// The fixed character sets of the notation, tested by membership.

#include "notation/text.h"

namespace tvime::sets {

/// Characters that make up a term: digits of every base up to nineteen, the point, unknown letters.
inline constexpr TextView operandCharacters = u"0123456789ABCDEFGHK.xyz";
/// Characters that may act as a sign.
inline constexpr TextView signs = u"+-";
/// The six operations plus "=".
inline constexpr TextView operationsWithEquals = u"+-·:/\\=";
/// The first character opens, the second closes.
inline constexpr TextView parentheses = u"()";
/// The six operations.
inline constexpr TextView operations = u"+-·:/\\";
inline constexpr TextView equals = u"=";
/// Every letter that may name a quantity.
inline constexpr TextView letters = u"abcdefghijklmnopqrstuvwxyzæøå";
/// Letters the division by approximation uses for its own quantities.
inline constexpr TextView internalVariableLetters = u"mnopqrstuvw";
/// Letters that stand for unknowns.
inline constexpr TextView unknownLetters = u"xyzæøå";
/// Characters that stand alone in a tidied line: digits, the point, the internal and
/// unknown letters and the tally mark. Their order matters to the display clean-up.
inline constexpr TextView shownItems = u"0123456789ABCDEFGHK.mnopqxyzI";
/// The nineteen digit characters with the values 0 to 18.
inline constexpr TextView digitAlphabet = u"0123456789ABCDEFGHK";

// Sets used only by the equation check.
inline constexpr TextView inputAlphabet = u"x0123456789.+-·:/\\=()";
inline constexpr TextView numberCharacters = u"0123456789.";
inline constexpr TextView sideStart = u"+-(0123456789x";
inline constexpr TextView sideEnd = u")0123456789x";
inline constexpr TextView nonAdditiveOperations = u"·:/\\";
inline constexpr TextView typedTermCharacters = u"0123456789.x";

} // namespace tvime::sets

namespace tvime {

/// True for the two signs, "+" and "-".
inline bool isSign(char16_t c) {
    return c == u'+' || c == u'-';
}

/// Merges two adjacent signs into one: "++" and "--" give "+", "+-" and "-+" give "-".
inline char16_t mergedSign(char16_t first, char16_t second) {
    return first == second ? u'+' : u'-';
}

} // namespace tvime
