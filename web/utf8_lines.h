#pragma once

#include <cstddef>

#include "solver/solve.h"

namespace tvime::web {

/// Bytes past the encoded ones that encodeUtf8Lines may write: its blocks are
/// stored whole where a line ends within one.
inline constexpr std::size_t utf8Slack = 32;

/// Writes lines `first` up to `last` of `lines` as UTF-8 at `to`, each followed
/// by "\n", and returns the end. `to` has room for three bytes a unit and one a
/// line, and utf8Slack more. An unpaired surrogate becomes U+FFFD, as in the
/// command line's output. Reports are ASCII with a few Latin-1 letters and the
/// dot "·"; those go sixteen units at a time in wasm SIMD.
char* encodeUtf8Lines(char* to, const LineList& lines, std::size_t first, std::size_t last);

} // namespace tvime::web
