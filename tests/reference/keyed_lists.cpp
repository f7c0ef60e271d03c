/*
 * Handles keyed lists and parenthesis tables as plain text: it finds cells by searching for a key
 * or value together with its separators, and edits by building a new text. Cells are passed
 * between functions as designators such as "[2,1]". The group functions chain these steps: find
 * the row of a layer, step to the next column for its position, remove the row and search again.
 * Widening reads the old list into a map and writes the cells column by column, so that the last
 * entry again tells the size of the table.
 */
#include "reference/keyed_lists.h"

#include <map>
#include <utility>

#include "notation/scanning.h"
#include "reference/keyed_list.h"

namespace tvime::reference {

namespace {

// The last entry of a well-formed list: the text between its last two "#".
TextView lastEntry(TextView list) {
    // Without the closing "#", the last "#" found is the one before the last entry:
    // "#1,1¤a#2,1¤b#" gives "2,1¤b".
    TextView body = list.substr(0, list.size() - 1);
    auto start = body.rfind(entryEnd);
    return start == TextView::npos ? body : body.substr(start + 1);
}

// `text` with one character before and one after it.
Text enclosed(char16_t before, TextView text, char16_t after) {
    Text out;
    out.reserve(text.size() + 2);
    out.push_back(before);
    out.append(text);
    out.push_back(after);
    return out;
}

TextView keyOf(TextView entry) {
    auto end = entry.find(keyEnd);
    return end == TextView::npos ? entry : entry.substr(0, end);
}

// The designator text of the first row of `layer` in column 1, or "[]".
Text firstRowOfLayer(TextView table, TextView layer) {
    // The first match lies in column 1 if the layer occurs there, because `parenthesisTable`
    // writes the layers before the positions.
    return designatorOfValue(table, layer);
}

/// The entries of a keyed list by key; a key that occurs twice keeps its first value.
class EntryTable {
  public:
    explicit EntryTable(TextView list) {
        forEachEntry(list, [this](const KeyedEntry& entry) {
            values_.try_emplace({entry.row, entry.column}, entry.value);
        });
    }

    TextView valueAt(std::int64_t row, std::int64_t column) const {
        auto found = values_.find({row, column});
        return found == values_.end() ? TextView() : found->second;
    }

  private:
    // The values are views into the list, which must outlive the table.
    std::map<std::pair<std::int64_t, std::int64_t>, TextView> values_;
};

/// The value an entry of the widened list takes: the old entry `shift` places back along the
/// widened direction, nothing at the new place itself.
TextView shiftedValue(const EntryTable& table, std::int64_t row, std::int64_t column,
                      bool shiftRows, std::int64_t inserted) {
    std::int64_t along = shiftRows ? row : column;
    if (along == inserted)
        return TextView();
    // With a new row 2, row 3 takes the value of old row 2 and row 1 keeps its own.
    if (along > inserted)
        --along;
    return shiftRows ? table.valueAt(along, column) : table.valueAt(row, along);
}

// Rows or columns are widened by one; the list is written anew column by column.
Text widenList(TextView list, TextView position, bool shiftRows) {
    // An empty list becomes a single empty cell, whatever the position.
    if (list.empty())
        return u"#1,1¤#";
    const std::int64_t inserted = toNumber(position);
    const EntryTable table(list);
    // The size is read from the last entry, so that entry must hold both the highest row and the
    // highest column. Cells that the old list lacks come out empty.
    const std::int64_t rows = toNumber(lastRowNumber(list)) + (shiftRows ? 1 : 0);
    const std::int64_t columns = toNumber(lastColumnNumber(list)) + (shiftRows ? 0 : 1);
    Text result;
    result.reserve(list.size() + static_cast<std::size_t>(rows + columns) * 6 + 1);
    for (std::int64_t column = 1; column <= columns; ++column) {
        for (std::int64_t row = 1; row <= rows; ++row) {
            result.push_back(u'#');
            appendNumber(result, row);
            result.push_back(u',');
            appendNumber(result, column);
            result.push_back(u'¤');
            result.append(shiftedValue(table, row, column, shiftRows, inserted));
        }
    }
    result.push_back(u'#');
    return result;
}

} // namespace

Text reverseText(TextView text) {
    return Text(text.rbegin(), text.rend());
}

// The separators in the probe make it match a whole value, so "1" is not found in "12". For "b" in
// "#1,1¤a#2,1¤b#" the text before the match ends in "#2,1", which gives "[2,1]". Without a match
// the search starts from the closing "#" and gives "[]".
Text designatorOfValue(TextView list, TextView value) {
    const Text probe = enclosed(keyEnd, value, entryEnd);
    TextView before = list;
    auto found = list.find(probe);
    if (found != TextView::npos)
        before = list.substr(0, found);
    auto lastHash = before.rfind(entryEnd);
    TextView key = lastHash == TextView::npos ? before : before.substr(lastHash + 1);
    return enclosed(u'[', key, u']');
}

Text valueAtDesignator(TextView list, TextView designator) {
    TextView key =
        designator.size() >= 2 ? designator.substr(1, designator.size() - 2) : TextView();
    // The leading "#" keeps key "2,1" from matching inside "12,1".
    const Text probe = enclosed(entryEnd, key, keyEnd);
    TextView rest = list;
    auto found = list.find(probe);
    // Without a match `rest` is still the whole list, and its leading "#" makes the result empty.
    if (found != TextView::npos)
        rest = list.substr(found + probe.size());
    auto end = rest.find(entryEnd);
    return Text(end == TextView::npos ? rest : rest.substr(0, end));
}

Text rowOfDesignator(TextView designator) {
    if (designator.empty())
        return Text();
    TextView rest = designator.substr(1);
    auto comma = rest.find(u',');
    return Text(comma == TextView::npos ? rest : rest.substr(0, comma));
}

// "[3,1]" becomes "[3,2]"; a designator without a comma, such as "[]", comes back unchanged.
Text nextColumn(TextView designator) {
    if (designator.size() < 2)
        return Text(designator);
    auto firstComma = designator.find(u',');
    auto lastComma = designator.rfind(u',');
    if (firstComma == TextView::npos)
        return Text(designator);
    TextView row = designator.substr(1, firstComma - 1);
    TextView column = designator.substr(lastComma + 1, designator.size() - lastComma - 2);
    Text result = u"[";
    result.append(row);
    result.push_back(u',');
    appendNumber(result, toNumber(column) + 1);
    result.push_back(u']');
    return result;
}

// Later rows move up by one, so designators taken before the call may name other rows after it:
// removing row 2 from "#1,1¤a#2,1¤b#3,1¤c#" gives "#1,1¤a#2,1¤c#". Entries without a comma are
// dropped.
Text removeRow(TextView list, TextView row) {
    const std::int64_t removed = toNumber(row);
    Text out;
    out.reserve(list.size());
    std::size_t pos = list.empty() ? 0 : 1;
    while (pos < list.size()) {
        auto end = list.find(entryEnd, pos);
        if (end == TextView::npos)
            end = list.size();
        TextView entry = list.substr(pos, end - pos);
        pos = end + 1;
        auto comma = entry.find(u',');
        if (comma == TextView::npos)
            continue;
        std::int64_t entryRow = toNumber(entry.substr(0, comma));
        if (entryRow == removed)
            continue;
        out.push_back(entryEnd);
        appendNumber(out, entryRow < removed ? entryRow : entryRow - 1);
        out.append(entry.substr(comma));
    }
    // When no entry is left the result is empty text, not a lone "#".
    if (!out.empty())
        out.push_back(entryEnd);
    return out;
}

namespace {

// The row (before the comma) or the column (after it) of the last entry's key.
Text lastKeyPart(TextView list, bool row) {
    // An empty list counts as having zero rows and columns.
    if (list.empty())
        return u"0";
    TextView key = keyOf(lastEntry(list));
    auto comma = key.find(u',');
    if (comma == TextView::npos)
        return Text(key);
    return Text(row ? key.substr(0, comma) : key.substr(comma + 1));
}

} // namespace

Text lastRowNumber(TextView list) {
    return lastKeyPart(list, true);
}

Text lastColumnNumber(TextView list) {
    return lastKeyPart(list, false);
}

Text setValue(TextView list, TextView designator, TextView value) {
    TextView key =
        designator.size() >= 2 ? designator.substr(1, designator.size() - 2) : TextView();
    Text result(list);
    auto found = list.find(key);
    if (found == TextView::npos)
        return result;
    // The value is inserted, not exchanged: text that the entry already holds stays behind it. The
    // "¤" is stepped over where it follows the key.
    std::size_t insertAt = found + key.size();
    if (insertAt < result.size() && result[insertAt] == keyEnd)
        ++insertAt;
    result.insert(insertAt, value);
    return result;
}

// Row n of column 1 holds the layer of the n-th parenthesis and row n of column 2 its position.
// Text without parentheses gives an empty table.
Text parenthesisTable(TextView pair, TextView text) {
    const auto parentheses = scanParentheses(pair, text);
    if (parentheses.empty())
        return Text();
    Text table = u"#";
    table.reserve(parentheses.size() * 16);
    std::int64_t row = 0;
    for (const auto& p : parentheses)
        appendEntry(table, ++row, 1, toText(p.layer));
    row = 0;
    for (const auto& p : parentheses)
        appendEntry(table, ++row, 2, toText(p.position));
    return table;
}

// The first two rows of the layer bound the group, both ends included. With layers 1, 2, 2, 1 at
// positions 1, 3, 5, 6, layer 2 runs from 3 to 5, so three characters are copied.
Text firstGroupOfLayer(TextView text, TextView table, TextView layer) {
    const Text opening = firstRowOfLayer(table, layer);
    const std::int64_t from = toNumber(valueAtDesignator(table, nextColumn(opening)));
    const Text rest = removeRow(table, rowOfDesignator(opening));
    const Text closing = firstRowOfLayer(rest, layer);
    // The position must be read from `rest`, as the removal has renumbered the rows that `closing`
    // refers to.
    const std::int64_t to = toNumber(valueAtDesignator(rest, nextColumn(closing)));
    return copyFrom(text, from, to - from + 1);
}

Text dropFirstGroupOfLayer(TextView table, TextView layer) {
    // The second search needs the reduced table; in the old one it would find the same row again.
    const Text withoutOpening = removeRow(table, rowOfDesignator(firstRowOfLayer(table, layer)));
    return removeRow(withoutOpening, rowOfDesignator(firstRowOfLayer(withoutOpening, layer)));
}

bool tableHoldsLayer(TextView table, TextView layer) {
    // The "1" is the column at the end of a key, so an equal number among the positions in column
    // 2 does not count.
    Text probe = u"1¤";
    probe.append(layer);
    probe.push_back(u'#');
    return table.find(probe) != TextView::npos;
}

// Inserting row 2 into "#1,1¤a#2,1¤b#" gives "#1,1¤a#2,1¤#3,1¤b#". A position past the last row
// adds one empty row at the end.
Text insertRow(TextView list, TextView row) {
    return widenList(list, row, true);
}

// Inserting column 1 into "#1,1¤a#" gives "#1,1¤#1,2¤a#".
Text insertColumn(TextView list, TextView column) {
    return widenList(list, column, false);
}

} // namespace tvime::reference
