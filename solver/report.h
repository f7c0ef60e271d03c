#pragma once
// The report of a solve: the equation, the result, every form of the
// isolation and every line of the calculation, optionally the counts and
// lists of the analysis, and the tidying into ordinary notation.

#include <cstdint>
#include <span>

#include "notation/line_list.h"
#include "notation/text.h"
#include "notation/working_lines.h"
#include "solver/analysis.h"

namespace tvime {

/// What a finished solve hands to the report.
struct ReportInputs {
    TextView canonicalText;
    /// "+(x)=" and the value of the other side.
    TextView resultLine;
    /// Forms of the isolation, each followed by "#".
    TextView creationList;
    TextView creationCount;
    /// Lines of the calculation, each followed by "#".
    TextView calculationList;
    TextView calculationCount;
    const Analysis& analysis;
    /// Stretches of the calculation list already in ordinary notation, in order: the
    /// clean-up leaves them as they are.
    std::span<const LineStretch> tidiedCalculation = {};
};

/// The two switches the report itself reads.
struct ReportSwitches {
    /// Keep the canonical notation: no tidying passes.
    bool keepCanonical = false;
    /// Append the resolution section with the analysis.
    bool showResolution = false;
};

/// Report lines with the line counter: the lines the tidying passes look at
/// are those numbered 0 to the counter.
struct CountedLines {
    LineList lines;
    std::int64_t counter = 0;
};

/// The report lines before tidying, with the counter of the overview and of
/// the entries of the operation and side lists.
CountedLines writeReportLines(const ReportInputs& inputs, bool showResolution);

/// One line in ordinary notation; a line ending in "=" keeps its "=".
Text tidyReportLine(TextView line);

/// Tidies lines 0 to the counter that begin with a sign or "(".
LineList cleanUpPass(const CountedLines& report);

/// Drops a line equal to the one before it, lowering the counter for each.
CountedLines repeatPass(const CountedLines& report);

/// Drops a line when the next one is the same without its last character.
LineList tailPass(const CountedLines& report);

/// The clean-up, repeat and tail passes as stages of one stream over the lines.
LineList tidyReport(const CountedLines& report);

/// Writes the whole report, tidied unless the canonical notation is kept. The
/// three passes run as stages of one stream over the lines as they are written.
LineList writeReport(const ReportInputs& inputs, ReportSwitches switches);

/// The same report, built in the buffer of `calculationList`, which it takes over in
/// place of `inputs.calculationList`: a long calculation's report needs no second
/// buffer of its size.
LineList writeReport(const ReportInputs& inputs, ReportSwitches switches, Text&& calculationList);

} // namespace tvime
