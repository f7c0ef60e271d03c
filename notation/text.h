#pragma once
// The one text type of the engine and the small helpers that keep the
// 1-based positions of the algorithms free of off-by-one fixes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tvime {

using Text = std::u16string;
using TextView = std::u16string_view;

/// Stands for "no character": a position outside the text.
inline constexpr char16_t noChar = u'\0';

/// The character at 1-based position `pos`, or noChar outside the text.
inline char16_t charAt(TextView text, std::int64_t pos) {
    if (pos < 1 || pos > static_cast<std::int64_t>(text.size()))
        return noChar;
    return text[static_cast<std::size_t>(pos - 1)];
}

/// Up to `count` characters from 1-based position `pos`; clipped to the text.
inline Text copyFrom(TextView text, std::int64_t pos, std::int64_t count) {
    if (pos < 1) {
        count += pos - 1;
        pos = 1;
    }
    if (count <= 0 || pos > static_cast<std::int64_t>(text.size()))
        return Text();
    return Text(text.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count)));
}

/// True when `c` is a character of `set`; noChar belongs to no set.
inline bool inSet(char16_t c, TextView set) {
    return c != noChar && set.find(c) != TextView::npos;
}

/// Membership in a fixed set of characters below U+0100, looked up in a table instead of
/// searched for; noChar belongs to no set.
class CharacterTable {
  public:
    constexpr explicit CharacterTable(TextView set) {
        for (const char16_t c : set)
            if (c != noChar && c < member_.size())
                member_[c] = true;
    }
    constexpr bool operator()(char16_t c) const { return c < member_.size() && member_[c]; }

  private:
    std::array<bool, 256> member_{};
};

/// 1-based position of the first occurrence of `needle` in `haystack`, 0 when absent.
inline std::int64_t positionOf(TextView needle, TextView haystack) {
    auto found = haystack.find(needle);
    return found == TextView::npos ? 0 : static_cast<std::int64_t>(found) + 1;
}

/// Writes the decimal digits of `value`, "-" first when it is negative, one character at a
/// time through `put`: the one number-to-text loop, for texts and fixed buffers alike.
template <typename Put> constexpr void putNumber(std::int64_t value, Put put) {
    char16_t digits[24] = {};
    int count = 0;
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        put(u'-');
    while (count > 0)
        put(digits[--count]);
}

/// Decimal text of a whole number ("-12", "0").
Text toText(std::int64_t value);

/// Appends the decimal text of `value` to `out` without a temporary.
void appendNumber(Text& out, std::int64_t value);

/// Reads an optionally signed decimal whole number. Returns false for
/// anything else (empty text, other characters, too large to hold).
bool parseWholeNumber(TextView text, std::int64_t& value);

/// Reads a decimal whole number the way the list primitives need it: the
/// callers keep the text well formed, so anything unreadable counts as 0.
std::int64_t toNumber(TextView text);

} // namespace tvime
