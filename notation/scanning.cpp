/*
 * Splits a text into stretches inside or outside a character set, and gives parentheses their
 * layers in one pass from left to right. The run and gap functions share one walker and differ
 * only in the membership they ask for, so lists and counts agree. The layer functions all build on
 * scanParentheses.
 */
#include "notation/scanning.h"

namespace tvime {

namespace {

// Walks `text` collecting maximal stretches whose membership in `set` equals
// `members`; calls `found` with each one.
template <typename Found>
void walkStretches(TextView set, TextView text, bool members, Found found) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && inSet(text[end], set) == members)
            ++end;
        // Two breaking characters side by side leave an empty stretch between them, which is not
        // reported.
        if (end > start)
            found(text.substr(start, end - start));
        // The character at `end` has just failed the test, so it is skipped. With the digits as
        // set, "12+3" gives the runs "12" and "3".
        start = end + 1;
    }
}

Text listStretches(TextView set, TextView text, bool members) {
    Text out;
    walkStretches(set, text, members, [&](TextView stretch) {
        out.append(stretch);
        out.push_back(u'#');
    });
    return out;
}

std::int64_t countStretches(TextView set, TextView text, bool members) {
    std::int64_t count = 0;
    walkStretches(set, text, members, [&](TextView) { ++count; });
    return count;
}

} // namespace

Text runList(TextView set, TextView text) {
    return listStretches(set, text, true);
}
std::int64_t countRuns(TextView set, TextView text) {
    return countStretches(set, text, true);
}
Text runCount(TextView set, TextView text) {
    return toText(countRuns(set, text));
}

Text gapList(TextView set, TextView text) {
    return listStretches(set, text, false);
}
std::int64_t countGaps(TextView set, TextView text) {
    return countStretches(set, text, false);
}
Text gapCount(TextView set, TextView text) {
    return toText(countGaps(set, text));
}

std::vector<Parenthesis> scanParentheses(TextView pair, TextView text) {
    std::vector<Parenthesis> result;
    // Both characters of the pair are read below, so a shorter pair gives no parentheses.
    if (pair.size() < 2)
        return result;
    std::int64_t layer = 0;
    // Other characters leave `previous` alone, so only the order of the parentheses counts:
    // "(1+(2))(3)" gives the layers 1, 2, 2, 1, 1, 1.
    enum class Previous { none, opening, closing } previous = Previous::none;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == pair[0]) {
            // An opening parenthesis right after a closing one stays on its layer.
            if (previous != Previous::closing)
                ++layer;
            result.push_back({layer, static_cast<std::int64_t>(i) + 1, true});
            previous = Previous::opening;
        } else if (c == pair[1]) {
            // A closing parenthesis right after an opening one stays on its layer.
            if (previous != Previous::opening)
                --layer;
            result.push_back({layer, static_cast<std::int64_t>(i) + 1, false});
            previous = Previous::closing;
        }
    }
    return result;
}

std::int64_t deepestLayerNumber(TextView pair, TextView text) {
    // Starting at 0 keeps the result from going negative: a text that opens with ")" puts that one
    // on layer -1.
    std::int64_t deepest = 0;
    for (const auto& p : scanParentheses(pair, text))
        if (p.layer > deepest)
            deepest = p.layer;
    return deepest;
}

Text deepestLayer(TextView pair, TextView text) {
    return toText(deepestLayerNumber(pair, text));
}

} // namespace tvime
