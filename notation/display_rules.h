#pragma once
// The rules of the shown notation that the display clean-up and the display encoder both
// follow: which characters are operations, which are items (and in which order the
// clean-up tries them), and when a side is a zero whose minus sign is not shown.

#include <array>
#include <cstddef>
#include <cstdint>

#include "notation/character_sets.h"
#include "notation/text.h"

namespace tvime::display {

/// Operations of the clean-up; ">" and "<" never occur in this system's texts.
inline constexpr TextView operations = u"+-·:/\\=><";
/// Items: what a "(" before it and a ")" after it are not shown around. Their order
/// matters when closings after items are removed.
inline constexpr TextView items = sets::shownItems;

// One table answers for every code unit what it is to the rules, so reading a character
// costs one look-up and no test of its range.
inline constexpr std::uint8_t readByPlusSigns = 1; ///< "(", "+" and "="
inline constexpr std::uint8_t parenthesis = 2;
inline constexpr std::uint8_t operation = 4;
/// The bits above give an item's place in the item order plus one, its rank; any other
/// character has rank 0.
inline constexpr int rankShift = 3;

struct CharacterTable {
    std::array<std::uint8_t, 0x10000> flags{};
};

/// Built once, in display_rules.cpp, so the includers do not each evaluate it.
extern const CharacterTable characterTable;

inline unsigned flagsOf(char16_t c) {
    return characterTable.flags[c];
}

inline int rankOf(unsigned flags) {
    return static_cast<int>(flags >> rankShift);
}

inline bool isOperation(char16_t c) {
    return (flagsOf(c) & operation) != 0;
}

inline bool isItem(char16_t c) {
    return rankOf(flagsOf(c)) != 0;
}

/// Where a numeral that is a zero ("0", then zeros and points) beginning at `from` ends;
/// `TextView::npos` when none begins there. A side made of "-" and such a numeral is
/// shown without its minus sign.
inline std::size_t endOfZero(TextView text, std::size_t from) {
    if (from >= text.size() || text[from] != u'0')
        return TextView::npos;
    std::size_t k = from + 1;
    while (k < text.size() && (text[k] == u'0' || text[k] == u'.'))
        ++k;
    return k;
}

} // namespace tvime::display
