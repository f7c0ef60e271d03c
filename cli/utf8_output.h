#pragma once

#include <cstddef>
#include <vector>

#include "notation/line_list.h"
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

/// Room that encodeUtf8Lines needs past its three bytes a unit and one a line: its blocks
/// are written whole where a line ends within one.
inline constexpr std::size_t utf8LinesSlack = 64;

/// The ways of encodeUtf8Lines: units one at a time between blocks of ASCII (SSE2, or
/// four units without it), blocks of sixteen with the SSSE3 shuffle, blocks of 32 with AVX2.
enum class Utf8Way { plain, ssse3, avx2 };

/// The ways this processor can take, the fastest last.
std::vector<Utf8Way> utf8WaysHere();

/// Writes lines `first` up to `last` of `lines` as UTF-8 at `to`, each followed by "\n",
/// and returns the end. `to` has room for three bytes a unit and one a line, and
/// utf8LinesSlack more. A line's last block may read past its end into the lines after it.
char* encodeUtf8Lines(char* to, const LineList& lines, std::size_t first, std::size_t last);

/// The same in the way given, which must be one of utf8WaysHere(): for the tests to compare.
char* encodeUtf8Lines(Utf8Way way, char* to, const LineList& lines, std::size_t first,
                      std::size_t last);

} // namespace tvime::cli
