#pragma once
// Keyed entry lists ("#L,K¤value#..."): the table format the reference forms and the
// worked examples are written in, the positional list among them.

#include <cstdint>
#include <optional>

#include "notation/text.h"

namespace tvime {

/// Ends every entry of a keyed list (and leads the list).
inline constexpr char16_t entryEnd = u'#';
/// Ends the key "L,K" of an entry.
inline constexpr char16_t keyEnd = u'¤';

/// Appends one entry "L,K¤value#" to a list being built ("#" must already lead it).
void appendEntry(Text& list, std::int64_t row, std::int64_t column, TextView value);

/// One entry "L,K¤value" taken apart; the value points into the list it was read from.
struct KeyedEntry {
    std::int64_t row = 0;
    std::int64_t column = 0;
    TextView value;
};

/// Reads one entry without its "#"; none when it has no "," before its "¤".
std::optional<KeyedEntry> readEntry(TextView entry);

/// Calls `visit` with every entry of `list` that reads as one, in list order.
template <typename Visit> void forEachEntry(TextView list, Visit&& visit) {
    std::size_t pos = 0;
    while (pos < list.size()) {
        auto end = list.find(entryEnd, pos);
        if (end == TextView::npos)
            end = list.size();
        if (const std::optional<KeyedEntry> entry = readEntry(list.substr(pos, end - pos)))
            visit(*entry);
        pos = end + 1;
    }
}

} // namespace tvime
