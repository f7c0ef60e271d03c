#include "notation/scanning.h"

#include "notation/keyed_list.h"

namespace tvime {

namespace {

// Walks `text` collecting maximal stretches whose membership in `set` equals
// `members`; calls `found` with each one.
template <typename Found>
void walkStretches(TextView set, TextView text, bool members, Found found) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && inSet(text[end], set) == members) ++end;
        if (end > start) found(text.substr(start, end - start));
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

// The designator text of the first row of `layer` in column 1, or "[]".
Text firstRowOfLayer(TextView table, TextView layer) {
    return designatorOfValue(table, layer);
}

} // namespace

Text runList(TextView set, TextView text) { return listStretches(set, text, true); }
std::int64_t countRuns(TextView set, TextView text) { return countStretches(set, text, true); }
Text runCount(TextView set, TextView text) { return toText(countRuns(set, text)); }

Text gapList(TextView set, TextView text) { return listStretches(set, text, false); }
std::int64_t countGaps(TextView set, TextView text) { return countStretches(set, text, false); }
Text gapCount(TextView set, TextView text) { return toText(countGaps(set, text)); }

std::vector<Parenthesis> scanParentheses(TextView pair, TextView text) {
    std::vector<Parenthesis> result;
    if (pair.size() < 2) return result;
    std::int64_t layer = 0;
    enum class Previous { none, opening, closing } previous = Previous::none;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == pair[0]) {
            // An opening parenthesis right after a closing one stays on its layer.
            if (previous != Previous::closing) ++layer;
            result.push_back({layer, static_cast<std::int64_t>(i) + 1, true});
            previous = Previous::opening;
        } else if (c == pair[1]) {
            // A closing parenthesis right after an opening one stays on its layer.
            if (previous != Previous::opening) --layer;
            result.push_back({layer, static_cast<std::int64_t>(i) + 1, false});
            previous = Previous::closing;
        }
    }
    return result;
}

Text parenthesisTable(TextView pair, TextView text) {
    const auto parentheses = scanParentheses(pair, text);
    if (parentheses.empty()) return Text();
    Text table = u"#";
    table.reserve(parentheses.size() * 16);
    std::int64_t row = 0;
    for (const auto& p : parentheses) appendEntry(table, ++row, 1, toText(p.layer));
    row = 0;
    for (const auto& p : parentheses) appendEntry(table, ++row, 2, toText(p.position));
    return table;
}

std::int64_t deepestLayerNumber(TextView pair, TextView text) {
    std::int64_t deepest = 0;
    for (const auto& p : scanParentheses(pair, text))
        if (p.layer > deepest) deepest = p.layer;
    return deepest;
}

Text deepestLayer(TextView pair, TextView text) { return toText(deepestLayerNumber(pair, text)); }

Text firstGroupOfLayer(TextView text, TextView table, TextView layer) {
    const Text opening = firstRowOfLayer(table, layer);
    const std::int64_t from = toNumber(valueAtDesignator(table, nextColumn(opening)));
    const Text rest = removeRow(table, rowOfDesignator(opening));
    const Text closing = firstRowOfLayer(rest, layer);
    const std::int64_t to = toNumber(valueAtDesignator(rest, nextColumn(closing)));
    return copyFrom(text, from, to - from + 1);
}

Text dropFirstGroupOfLayer(TextView table, TextView layer) {
    const Text withoutOpening = removeRow(table, rowOfDesignator(firstRowOfLayer(table, layer)));
    return removeRow(withoutOpening, rowOfDesignator(firstRowOfLayer(withoutOpening, layer)));
}

bool tableHoldsLayer(TextView table, TextView layer) {
    Text probe = u"1¤";
    probe.append(layer);
    probe.push_back(u'#');
    return table.find(probe) != TextView::npos;
}

} // namespace tvime
