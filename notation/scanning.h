#pragma once
// Runs and gaps of a character set, and the parentheses with their layers: the two
// ways the checks, the rewriting and the analysis look at an equation.

#include <cstdint>
#include <vector>

#include "notation/text.h"

namespace tvime {

/// The maximal runs of characters of `set` in `text`, each followed by "#".
Text runList(TextView set, TextView text);
/// The number of runs, as a number and as decimal text.
std::int64_t countRuns(TextView set, TextView text);
Text runCount(TextView set, TextView text);

/// The maximal gaps (runs of characters outside `set`), each followed by "#".
Text gapList(TextView set, TextView text);
std::int64_t countGaps(TextView set, TextView text);
Text gapCount(TextView set, TextView text);

/// One parenthesis of a text with its layer and 1-based position.
struct Parenthesis {
    std::int64_t layer = 0;
    std::int64_t position = 0;
    bool opening = false;
};

/// The parentheses of `text` in text order with their layers; `pair` names
/// the opening and the closing character.
std::vector<Parenthesis> scanParentheses(TextView pair, TextView text);

/// Highest layer number in the text, 0 without parentheses.
std::int64_t deepestLayerNumber(TextView pair, TextView text);
Text deepestLayer(TextView pair, TextView text);

} // namespace tvime
