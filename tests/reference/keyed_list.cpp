/*
 * Writes and reads single entries of a keyed list; the reader copies nothing, so its value lives
 * only as long as the text.
 */
#include "reference/keyed_list.h"

namespace tvime {

void appendEntry(Text& list, std::int64_t row, std::int64_t column, TextView value) {
    appendNumber(list, row);
    list.push_back(u',');
    appendNumber(list, column);
    list.push_back(keyEnd);
    list.append(value);
    list.push_back(entryEnd);
}

std::optional<KeyedEntry> readEntry(TextView entry) {
    const auto comma = entry.find(u',');
    const auto keyAt = entry.find(keyEnd);
    // The first comma must precede the first "¤"; later ones belong to the value.
    if (comma == TextView::npos || keyAt == TextView::npos || comma > keyAt)
        return std::nullopt;
    return KeyedEntry{toNumber(entry.substr(0, comma)),
                      toNumber(entry.substr(comma + 1, keyAt - comma - 1)),
                      entry.substr(keyAt + 1)};
}

} // namespace tvime
