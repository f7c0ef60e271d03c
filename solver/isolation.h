#pragma once
// Isolation of the unknown: the outermost operation around x is undone step by
// step and carried over to the other side, and every form is written down.

#include <cstdint>
#include <vector>

#include "notation/refusal.h"
#include "notation/text.h"

namespace tvime {

struct Isolation {
    /// Every form of the isolation, each followed by "#", starting with the canonical text.
    Text creationList;
    /// The number of forms written after the canonical text ("Mengde skapingar: ").
    std::int64_t creationCount = 0;
    /// The last form, "+(x)=" followed by the other side.
    Text finalForm;
    /// Why the isolation stopped, or none.
    Refusal refusal;
    /// One flag for every "/" of the final form's other side, in text order:
    /// true where the raising undoes a root of the unknown's side, whose
    /// result can never have been negative.
    std::vector<bool> raisingUndoesRoot;
    /// One flag for every "·" of the final form's other side, in text order: true where the
    /// product undoes a division of the unknown's side, its second factor being the divisor.
    std::vector<bool> productUndoesDivision;
};

/// What the isolation writes down.
enum class IsolationOutput {
    /// Every form in the creation list, with their count.
    WholeList,
    /// The final form (and the refusal, at the same point) only: the creation list stays
    /// empty and the count is not given. The forms are counted against the list's bound,
    /// and where that count alone crosses it, the forms are listed to decide.
    FinalForm,
};

/// Isolates the unknown of a canonical equation text.
Isolation isolateUnknown(TextView canonicalText,
                         IsolationOutput output = IsolationOutput::WholeList);

} // namespace tvime
