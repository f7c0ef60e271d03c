#pragma once
// Evaluation of the other side: group by group, innermost first, two operands
// at a time, each result written back until one signed number is left.

#include <cstdint>
#include <vector>

#include "notation/refusal.h"
#include "notation/text.h"
#include "notation/working_lines.h"
#include "solver/isolation.h"
#include "solver/solve_options.h"

namespace tvime {

struct Evaluation {
    /// Every state of the other side, every heading and the working of every
    /// calculation, each line followed by "#".
    Text calculationList;
    /// States written plus the steps counted by the divisions ("Mengde rekningar: ").
    std::int64_t calculationCount = 0;
    /// "+(x)=" followed by the value, or by "Ingen utfall." after a division by zero.
    Text resultLine;
    /// Why the evaluation stopped, or none.
    Refusal refusal;
    /// Stretches of the calculation list written already in ordinary notation, in order.
    std::vector<LineStretch> tidiedLines;
};

/// What the evaluation writes into its calculation list.
enum class EvaluationOutput {
    /// Every state, heading and working line, as the report shows them.
    WholeList,
    /// The same list for a tidied report: long working is tidied as it is written (the
    /// stretches in `tidiedLines`), so it never stands whole in canonical notation.
    TidiedList,
    /// For a result only: the states of the other side are counted, not written, and so is
    /// working nobody sees, by an upper bound, where that bound fits. The list then holds the
    /// headings and the working that was written, its bounds are checked as if everything stood
    /// in it, so every refusal comes at the same point (a bound crossed by an upper bound alone
    /// is decided by doing the evaluation again with that working written), and the result
    /// line is the same.
    ResultOnly,
};

/// Evaluates the other side of the final form of `isolation`, reading each
/// setting from `options` when a calculation uses it.
Evaluation evaluateOtherSide(const Isolation& isolation, const SolveOptions& options,
                             EvaluationOutput output = EvaluationOutput::WholeList);

} // namespace tvime
