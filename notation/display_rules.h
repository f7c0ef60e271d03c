#pragma once
// The rules of the shown notation that the display clean-up and the display encoder both
// follow: which characters are operations, which are items (and in which order the
// clean-up tries them), and which minus signs before a zero are not shown.

#include <array>
#include <cstddef>
#include <cstdint>

#include "notation/character_sets.h"
#include "notation/text.h"
#include "notation/working_lines.h"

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

/// Where a numeral that is a zero beginning at `from` ends: "0", then zeros and points, up to
/// the end of `text` or a character that is no item; `TextView::npos` when none begins there.
inline std::size_t endOfZero(TextView text, std::size_t from) {
    if (from >= text.size() || text[from] != u'0')
        return TextView::npos;
    std::size_t k = from + 1;
    while (k < text.size() && (text[k] == u'0' || text[k] == u'.'))
        ++k;
    return k == text.size() || !isItem(text[k]) ? k : TextView::npos;
}

/// True when a "-" after `before` is a sign and not an operation: `before` is "(", an
/// operation ("=" among them) or the end of the line before. A "-" that begins the text is
/// a sign too.
inline bool signFollows(char16_t before) {
    return before == u'(' || before == lineEnd || isOperation(before);
}

/// A zero is shown without a minus sign: of a run of "-" that begins at `run` and ends just
/// before a zero, every one that is a sign goes. All but the first follow a "-", so they are
/// signs; the first is one at the start and where `signFollows` says so ("(A/-0)", "1+-0",
/// "-0-1", "x=-0.000" lose it) and else an operation ("5-0" stays, "5--0" shows "5-0").
/// Gives where the minus signs that go begin: `run`, or `run + 1` when the first stays.
inline std::size_t firstMinusLeftOut(TextView text, std::size_t run) {
    return run == 0 || signFollows(text[run - 1]) ? run : run + 1;
}

} // namespace tvime::display
