#pragma once
// Double parentheses: a group whose whole content is one inner group, either
// directly, "((…))", or behind exactly one character, a sign, "(-(…))".

#include <cstdint>
#include <optional>

#include "notation/text.h"

namespace tvime {

/// Where a double parenthesis stands: 1-based positions of its outer pair.
struct DoubleParenthesis {
    std::int64_t outerOpening = 0;
    std::int64_t outerClosing = 0;
};

/// The first double parenthesis of `text`, numbering its parentheses in text
/// order and trying each outer opening parenthesis from left to right, or
/// nothing when the text holds none.
std::optional<DoubleParenthesis> findDoubleParenthesis(TextView text);

/// `text` with double parentheses taken out one after another: each time the
/// first one found loses its outer pair, and the search starts again from the
/// beginning of the shortened text, until none is left.
Text removeDoubleParentheses(TextView text);

/// The same, in place: what is kept of `text` moves up over the pairs taken out.
void takeOutDoubleParentheses(Text& text);

} // namespace tvime
