#pragma once
// Keyed entry lists ("#L,K¤value#..."): the one table format of the system, in which
// the positional list is written.

#include <cstdint>

#include "notation/text.h"

namespace tvime {

/// Ends every entry of a keyed list (and leads the list).
inline constexpr char16_t entryEnd = u'#';
/// Ends the key "L,K" of an entry.
inline constexpr char16_t keyEnd = u'¤';

/// Appends one entry "L,K¤value#" to a list being built ("#" must already lead it).
void appendEntry(Text& list, std::int64_t row, std::int64_t column, TextView value);

} // namespace tvime
