#pragma once

#include "notation/text.h"

namespace tvime::cli {

/// Writes `text` as UTF-8 at `to`, which has room for three bytes a unit, and returns
/// the end. An unpaired surrogate (which no solve of UTF-8 input produces) becomes
/// U+FFFD. Reports are ASCII with a few Latin-1 letters and the dot "·"; those go
/// sixteen units at a time where the processor has SSE2.
char* encodeUtf8(char* to, TextView text);

/// The same without the shuffle of SSSE3 even where the processor has it: the way
/// older processors take, for the tests to compare.
char* encodeUtf8WithoutShuffle(char* to, TextView text);

} // namespace tvime::cli
