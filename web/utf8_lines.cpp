#include "web/utf8_lines.h"

#include "cli/utf8_blocks.h"

#include <cstdint>
#include <vector>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace tvime::web {

namespace {

using cli::encodeOne;

#if defined(__wasm_simd128__)
using cli::gather;

// The first `count` (1 to 16) of the sixteen units at `in`, when all sixteen fit a
// byte: ASCII stays, each wide byte c becomes its pair (0xC2 or 0xC3, c & 0xBF), and
// one swizzle a half gathers the bytes in order. Up to 32 bytes from `out` are
// written, whatever `count` is; the bytes past the encoded ones are left for the next
// writes. False, and nothing encoded, when a unit beyond U+00FF is among the sixteen.
inline bool block16(char*& out, const char16_t* in, unsigned count) {
    const v128_t first = wasm_v128_load(in);
    const v128_t second = wasm_v128_load(in + 8);
    if (wasm_v128_any_true(wasm_v128_and(wasm_v128_or(first, second), wasm_i16x8_splat(-256))))
        return false;
    const v128_t packed = wasm_u8x16_narrow_i16x8(first, second);
    const unsigned wide = static_cast<unsigned>(wasm_i8x16_bitmask(packed)) & ((1u << count) - 1u);
    if (wide == 0) {
        wasm_v128_store(out, packed);
        out += count;
        return true;
    }
    const v128_t isWide = wasm_i8x16_lt(packed, wasm_i8x16_splat(0));
    // 0x40 set gives 0xC3, else 0xC2.
    const v128_t wideLead =
        wasm_i8x16_add(wasm_i8x16_splat(static_cast<char>(0xC2)),
                       wasm_u8x16_shr(wasm_v128_and(packed, wasm_i8x16_splat(0x40)), 6));
    const v128_t lead = wasm_v128_bitselect(wideLead, packed, isWide);
    const v128_t trail = wasm_v128_and(packed, wasm_i8x16_splat(static_cast<char>(0xBF)));
    const v128_t lowPairs =
        wasm_i8x16_shuffle(lead, trail, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const v128_t highPairs = wasm_i8x16_shuffle(lead, trail, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28,
                                                13, 29, 14, 30, 15, 31);
    const unsigned low = wide & 0xFF;
    const unsigned high = wide >> 8;
    wasm_v128_store(out, wasm_i8x16_swizzle(lowPairs, wasm_v128_load(gather.index[low])));
    wasm_v128_store(out + gather.length[low],
                    wasm_i8x16_swizzle(highPairs, wasm_v128_load(gather.index[high])));
    // Each half's length is eight and its wide units; the units past `count` count as
    // ASCII and are taken off again.
    out += gather.length[low] + gather.length[high] - (16 - count);
    return true;
}
#endif

// The units from `in` to `end` (a line), each block of sixteen read whole even where
// the line ends within it, while `readable` allows; what is left goes one unit at a time.
char* encodeLine(char* out, const char16_t* in, const char16_t* end,
                 [[maybe_unused]] const char16_t* readable) {
    while (in < end) {
        const auto left = static_cast<std::size_t>(end - in);
        const unsigned count = left < 16 ? static_cast<unsigned>(left) : 16u;
#if defined(__wasm_simd128__)
        if (readable - in >= 16 && block16(out, in, count)) {
            in += count;
            continue;
        }
#endif
        // A pair of surrogates may end one past the block, within the line.
        const char16_t* const stop = in + count;
        while (in < stop)
            in = encodeOne(out, in, end);
    }
    return out;
}

} // namespace

char* encodeUtf8Lines(char* to, const LineList& lines, std::size_t first, std::size_t last) {
    const TextView characters = lines.characters();
    const char16_t* const base = characters.data();
    const char16_t* const readable = base + characters.size();
    const std::vector<std::size_t>& ends = lines.lineEnds();
    std::size_t begin = first == 0 ? 0 : ends[first - 1];
    for (std::size_t i = first; i < last; ++i) {
        to = encodeLine(to, base + begin, base + ends[i], readable);
        *to++ = '\n';
        begin = ends[i];
    }
    return to;
}

} // namespace tvime::web
