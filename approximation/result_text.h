#pragma once
// The texts in which a calculation returns its value, its working and its
// step count in one: the fields joined by a separator that none of them holds.

#include <cstdint>

#include "notation/text.h"

namespace tvime {

/// value, separator, working, separator, step count ("+(193.000) …working… 4").
inline Text joinResultFields(TextView value, char16_t separator, TextView working,
                             std::int64_t stepCount) {
    Text out;
    out.reserve(value.size() + working.size() + 24);
    out += value;
    out.push_back(separator);
    out += working;
    out.push_back(separator);
    appendNumber(out, stepCount);
    return out;
}

} // namespace tvime
