#pragma once
// A list of text lines kept in one buffer, so a report of a million lines
// costs one growing allocation instead of a million small ones; and the
// scanning of "#"-ended entry texts, which can run to many megabytes.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "notation/text.h"

namespace tvime {

namespace scan {

inline constexpr std::uint64_t lowBits = 0x0001000100010001u;
inline constexpr std::uint64_t highBits = 0x8000800080008000u;

// Four characters at `at` as one number.
inline std::uint64_t blockAt(const char16_t* at) {
    std::uint64_t block = 0;
    std::memcpy(&block, at, sizeof block);
    return block;
}

// The high bit of each of the four characters that is not zero.
inline std::uint64_t nonZeroLanes(std::uint64_t block) {
    return (((block & ~highBits) + ~highBits) | block) & highBits;
}

} // namespace scan

/// Index of the first `c` in `text` at or after `from`, npos when there is
/// none. Eight characters are compared at once where the processor has SSE2,
/// four elsewhere.
inline std::size_t findCharacter(TextView text, char16_t c, std::size_t from) {
    std::size_t index = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    for (; index + 8 <= text.size(); index += 8) {
        const __m128i block =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + index));
        const auto equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted)));
        if (equal != 0)
            return index + static_cast<std::size_t>(std::countr_zero(equal)) / 2;
    }
#endif
    const std::uint64_t pattern = scan::lowBits * c;
    for (; index + 4 <= text.size(); index += 4)
        if (scan::nonZeroLanes(scan::blockAt(text.data() + index) ^ pattern) != scan::highBits)
            break;
    for (; index < text.size(); ++index)
        if (text[index] == c)
            return index;
    return TextView::npos;
}

/// How often `c` occurs in `text`, eight characters at a time where the
/// processor has SSE2, four elsewhere.
inline std::size_t countCharacter(TextView text, char16_t c) {
    std::size_t count = 0;
    std::size_t index = 0;
#if defined(__SSE2__)
    // Each match adds one to its lane of sixteen bits; a lane is summed into the count
    // before it can overflow.
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    const __m128i ones = _mm_set1_epi16(1);
    constexpr std::size_t blocksPerSum = 0x7FFF;
    while (index + 8 <= text.size()) {
        __m128i lanes = _mm_setzero_si128();
        for (std::size_t block = 0; block < blocksPerSum && index + 8 <= text.size();
             ++block, index += 8) {
            const __m128i chars =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + index));
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(chars, wanted));
        }
        // Pairs of lanes summed into four of 32 bits, then those four.
        const __m128i pairs = _mm_madd_epi16(lanes, ones);
        alignas(16) std::int32_t four[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(four), pairs);
        count += static_cast<std::size_t>(four[0]) + static_cast<std::size_t>(four[1]) +
                 static_cast<std::size_t>(four[2]) + static_cast<std::size_t>(four[3]);
    }
#endif
    const std::uint64_t pattern = scan::lowBits * c;
    for (; index + 4 <= text.size(); index += 4) {
        const std::uint64_t equal =
            ~scan::nonZeroLanes(scan::blockAt(text.data() + index) ^ pattern) & scan::highBits;
        // The four high bits moved down to the bottom of their characters and
        // summed into the top one by the multiplication.
        count += static_cast<std::size_t>(((equal >> 15) * scan::lowBits) >> 48);
    }
    for (; index < text.size(); ++index)
        count += text[index] == c ? 1 : 0;
    return count;
}

/// Calls `each` with every "#"-ended entry of an entry text, and with an
/// unterminated rest as a last entry. Where the processor has SSE2, the "#" of
/// sixteen characters are found at once, as bits, so a short entry costs no search
/// of its own.
template <typename Each> void forEachEntry(TextView entries, Each each) {
    std::size_t start = 0;
    // Every "#" before this has ended its entry.
    std::size_t scanned = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(u'#'));
    for (; scanned + 16 <= entries.size(); scanned += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(entries.data() + scanned);
        const __m128i low = _mm_cmpeq_epi16(_mm_loadu_si128(at), wanted);
        const __m128i high = _mm_cmpeq_epi16(_mm_loadu_si128(at + 1), wanted);
        auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
        while (ends != 0) {
            const std::size_t end = scanned + static_cast<std::size_t>(std::countr_zero(ends));
            ends &= ends - 1;
            each(entries.substr(start, end - start));
            start = end + 1;
        }
    }
#endif
    while (start < entries.size()) {
        std::size_t end = findCharacter(entries, u'#', std::max(start, scanned));
        if (end == TextView::npos)
            end = entries.size();
        each(entries.substr(start, end - start));
        start = end + 1;
    }
}

/// The number of entries forEachEntry gives: every "#" ends one, and an
/// unterminated rest is one more.
inline std::size_t entryCount(TextView entries) {
    const bool unterminatedRest = !entries.empty() && entries.back() != u'#';
    return countCharacter(entries, u'#') + (unterminatedRest ? 1 : 0);
}

class LineList {
  public:
    LineList() = default;

    /// Takes over lines already laid out: `characters` holds them back to back and
    /// line i ends at `ends[i]`, as lineEnds() gives them.
    LineList(Text characters, std::vector<std::size_t> ends)
        : buffer_(std::move(characters)), ends_(std::move(ends)) {}

    /// Appends one line (without its terminator).
    void append(TextView line) {
        buffer_.append(line);
        ends_.push_back(buffer_.size());
    }

    /// Appends every "#"-ended entry of a line-list text as a line.
    void appendEntries(TextView entries) {
        forEachEntry(entries, [this](TextView entry) { append(entry); });
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

    /// Line `index` (0 is the first); valid until the list changes.
    TextView operator[](std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return TextView(buffer_).substr(begin, ends_[index] - begin);
    }

    /// All lines joined by `separator`, for filling a pane in one go.
    Text joined(char16_t separator) const {
        Text out;
        out.reserve(buffer_.size() + ends_.size());
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            if (i != 0)
                out.push_back(separator);
            out.append((*this)[i]);
        }
        return out;
    }

    void reserve(std::size_t characters, std::size_t lines) {
        buffer_.reserve(characters);
        ends_.reserve(lines);
    }

    /// Total characters of all lines.
    std::size_t characterCount() const { return buffer_.size(); }

    /// All lines' characters back to back, without terminators.
    TextView characters() const { return buffer_; }
    /// Where each line ends in characters(): line i runs from the end of line
    /// i - 1 (0 for the first) to lineEnds()[i].
    const std::vector<std::size_t>& lineEnds() const { return ends_; }

  private:
    Text buffer_;
    std::vector<std::size_t> ends_;
};

} // namespace tvime
