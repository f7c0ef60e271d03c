#pragma once
// The engine's boundary: one call takes the typed equation and the settings
// and gives either the report's lines or a refusal with its exact message.

#include "notation/line_list.h"
#include "notation/refusal.h"
#include "notation/text.h"
#include "solver/solve_options.h"

namespace tvime {

struct SolveOutcome {
    /// The report pane's lines, tidied unless the canonical notation was kept.
    LineList report;
    /// Why the solve was refused, or none; the report is then empty. The front end shows
    /// the message titled "Feilmelding".
    Refusal refusal;

    bool refused() const { return refusal.has_value(); }
};

/// Runs one whole solve of `equation` as typed in the entry line.
SolveOutcome solve(TextView equation, const SolveOptions& options);

/// What a solve gives when only its result is wanted.
struct ResultOutcome {
    /// The line under the report's last "Utfall:", tidied unless the canonical notation is kept.
    Text resultLine;
    /// Why the solve was refused, or none; the result line is then empty.
    Refusal refusal;

    bool refused() const { return refusal.has_value(); }
};

/// The same solve as `solve` with the same refusals, but only the result line is written:
/// the report is not built or tidied.
ResultOutcome solveResult(TextView equation, const SolveOptions& options);

} // namespace tvime
