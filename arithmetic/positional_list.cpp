/*
 * Writes an order as text; the range check comes first, so negating and narrowing to int only meet
 * small values.
 */
#include "arithmetic/positional_list.h"

#include "arithmetic/digit_values.h"

namespace tvime {

Text orderText(std::int64_t order) {
    if (order < -largestDigitValue || order > largestDigitValue)
        return toText(order);
    Text text;
    if (order < 0)
        text.push_back(u'-');
    text.push_back(digitCharacter(static_cast<int>(order < 0 ? -order : order)));
    return text;
}

} // namespace tvime
