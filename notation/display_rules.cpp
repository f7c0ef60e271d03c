/*
 * Fills one byte per UTF-16 code unit while compiling, low bits as flags and high bits as item
 * rank.
 */
#include "notation/display_rules.h"

namespace tvime::display {

namespace {

constexpr CharacterTable makeCharacterTable() {
    // Five bits hold ranks 1 to 31; a 32nd item would wrap to 0, no item.
    static_assert(items.size() < (1u << (8 - rankShift)));
    CharacterTable table;
    for (const char16_t c : operations)
        table.flags[c] |= operation;
    for (std::size_t k = 0; k < items.size(); ++k)
        table.flags[items[k]] |= static_cast<std::uint8_t>((k + 1) << rankShift);
    for (const char16_t c : {u'(', u'+', u'='})
        table.flags[c] |= readByPlusSigns;
    for (const char16_t c : {u'(', u')'})
        table.flags[c] |= parenthesis;
    return table;
}

} // namespace

constinit const CharacterTable characterTable = makeCharacterTable();

} // namespace tvime::display
