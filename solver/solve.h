#pragma once
// The engine's boundary: one call takes the typed equation and the settings
// and gives either the report's lines or a refusal with its exact message.
// Everything a front end takes from the engine comes through this header: the
// text and line types, the settings, and the messages it shows itself (the
// refusal box's title, an entry too long, no memory left).

#include <cstddef>

#include "notation/line_list.h"
#include "notation/messages.h"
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

/// Runs one whole solve of `equation` as typed in the entry line. A text whose length
/// alone decides that its forms grow beyond their bound (`FormLengthFloor`) is refused
/// before it is copied; a solve that runs out of memory is refused with
/// `messages::outOfMemory` and leaves nothing behind.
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

/// The least length the canonical form of a text can have, counted in one pass as the text
/// goes by, in pieces if need be (a front end reading a long line), without keeping it. For
/// a text that passes the equation check the canonical form is never shorter: every operand
/// character, operation and "=" stays, and every term gets its own "(", ")" and sign. The
/// canonical form is the first form the isolation lists, so beyond the bound of that list
/// the solve can only be refused for the length of its forms.
class FormLengthFloor {
  public:
    /// Counts `piece`, the next part of the text.
    void add(TextView piece);
    /// The floor of the text counted so far.
    std::size_t floor() const { return floor_; }
    /// True when the text counted so far is refused for its length, whatever follows it.
    bool decidesRefusal() const;
    /// No text of at most this many characters (or UTF-8 bytes) is refused for its length:
    /// no character adds more than four to the floor.
    static std::size_t longestNeverRefused();

  private:
    std::size_t floor_ = 0;
    unsigned char last_ = 0; // the kind of the last character that is no blank
};

/// True when the length of `equation` alone decides that its solve is refused for the
/// length of its forms; reads no further than it needs to.
bool tooLongForItsForms(TextView equation);

} // namespace tvime
