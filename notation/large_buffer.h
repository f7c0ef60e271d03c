#pragma once
// Room for a long working or report made at once, backed by huge pages where the system
// gives them on request: writing a buffer of many megabytes then takes one page fault per
// two megabytes instead of one per four kilobytes.

#include <cstddef>

#include "notation/text.h"

namespace tvime {

/// Makes room in `text` for `characters` characters at least.
void reserveLarge(Text& text, std::size_t characters);

} // namespace tvime
