#include "cli/utf8_output.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__GNUC__)
#include <tmmintrin.h>
#define TVIME_UTF8_SSSE3 1
// MinGW's GCC does not align the stack for 32-byte vectors it spills, so Windows
// builds keep to sixteen units at a time.
#if !defined(_WIN32)
#include <immintrin.h>
#define TVIME_UTF8_AVX2 1
#endif
#endif
#endif

#include "cli/utf8_blocks.h"

namespace tvime::cli {

namespace {

// The units from `at` up to `stop` one at a time (a pair of surrogates may end one past
// `stop`, within `end`), apart from the blocks so that these keep their registers.
struct Encoded {
    char* to;
    const char16_t* at;
};

[[gnu::noinline, maybe_unused]] Encoded encodeUnits(char* to, const char16_t* at,
                                                    const char16_t* stop, const char16_t* end) {
    while (at < stop)
        at = encodeOne(to, at, end);
    return {to, at};
}

#if defined(__SSE2__)
// Sixteen units at a time while at least sixteen are left.
void blocksSse2(char*& to, const char16_t*& at, const char16_t* end) {
    // Kept in locals: a store through char* could alias the references.
    char* out = to;
    const char16_t* in = at;
    const __m128i highBytes = _mm_set1_epi16(static_cast<short>(0xFF00));
    const __m128i zero = _mm_setzero_si128();
    while (end - in >= 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
        const __m128i high = _mm_and_si128(_mm_or_si128(first, second), highBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero)) != 0xFFFF) {
            // A unit beyond U+00FF: these sixteen go one by one.
            const char16_t* const stop = in + 16;
            while (in < stop)
                in = encodeOne(out, in, end);
            continue;
        }
        // Every unit fits a byte: ASCII stays, U+0080..U+00FF take two bytes each.
        const __m128i packed = _mm_packus_epi16(first, second);
        auto wide = static_cast<unsigned>(_mm_movemask_epi8(packed));
        if (wide == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
            out += 16;
            in += 16;
            continue;
        }
        // The ASCII runs between the wide bytes are copied sixteen bytes at a time from a
        // buffer with room behind them; each copy may run past its run, and the next one
        // writes over the excess. The last copy ends within 48 bytes (the room of the
        // sixteen units).
        alignas(16) unsigned char bytes[32] = {};
        _mm_store_si128(reinterpret_cast<__m128i*>(bytes), packed);
        unsigned start = 0;
        do {
            const auto wideAt = static_cast<unsigned>(std::countr_zero(wide));
            wide &= wide - 1;
            std::memcpy(out, bytes + start, 16);
            out += wideAt - start;
            const unsigned char c = bytes[wideAt];
            out[0] = static_cast<char>(0xC0 | (c >> 6));
            out[1] = static_cast<char>(0x80 | (c & 0x3F));
            out += 2;
            start = wideAt + 1;
        } while (wide != 0);
        std::memcpy(out, bytes + start, 16);
        out += 16 - start;
        in += 16;
    }
    to = out;
    at = in;
}
#endif

#if defined(TVIME_UTF8_SSSE3)
// The first `count` (1 to 16) of the sixteen units at `in`, when all sixteen fit a byte:
// each wide byte c becomes its pair (0xC2 or 0xC3, c & 0xBF) and one shuffle a half
// gathers the bytes in order. Up to 32 bytes from `out` are written, whatever `count`
// is; the bytes past the encoded ones are left for the next writes. False, and nothing
// encoded, when a unit beyond U+00FF is among the sixteen.
__attribute__((target("ssse3"))) inline bool block16(char*& out, const char16_t* in,
                                                     unsigned count) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i zero = _mm_setzero_si128();
    const __m128i high =
        _mm_and_si128(_mm_or_si128(first, second), _mm_set1_epi16(static_cast<short>(0xFF00)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero)) != 0xFFFF)
        return false;
    const __m128i packed = _mm_packus_epi16(first, second);
    const unsigned wide = static_cast<unsigned>(_mm_movemask_epi8(packed)) & ((1u << count) - 1u);
    if (wide == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
        out += count;
        return true;
    }
    const __m128i isWide = _mm_cmplt_epi8(packed, zero);
    // 0x40 set gives 0xC3, else 0xC2; ASCII bytes stay themselves.
    const __m128i wideLead =
        _mm_add_epi8(_mm_set1_epi8(static_cast<char>(0xC2)),
                     _mm_srli_epi16(_mm_and_si128(packed, _mm_set1_epi8(0x40)), 6));
    const __m128i lead =
        _mm_or_si128(_mm_andnot_si128(isWide, packed), _mm_and_si128(isWide, wideLead));
    const __m128i trail = _mm_and_si128(packed, _mm_set1_epi8(static_cast<char>(0xBF)));
    const unsigned low = wide & 0xFF;
    const unsigned upper = wide >> 8;
    const __m128i lowOut =
        _mm_shuffle_epi8(_mm_unpacklo_epi8(lead, trail),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(gather.index[low])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lowOut);
    const __m128i upperOut =
        _mm_shuffle_epi8(_mm_unpackhi_epi8(lead, trail),
                         _mm_load_si128(reinterpret_cast<const __m128i*>(gather.index[upper])));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + gather.length[low]), upperOut);
    // Each half's length is eight and its wide units; the units past `count` count as
    // ASCII and are taken off again.
    out += gather.length[low] + gather.length[upper] - (16 - count);
    return true;
}

// Sixteen units at a time while at least sixteen are left.
__attribute__((target("ssse3"))) void blocksSsse3(char*& to, const char16_t*& at,
                                                  const char16_t* end) {
    // Kept in locals: a store through char* could alias the references.
    char* out = to;
    const char16_t* in = at;
    while (end - in >= 16) {
        if (block16(out, in, 16)) {
            in += 16;
            continue;
        }
        const Encoded done = encodeUnits(out, in, in + 16, end);
        out = done.to;
        in = done.at;
    }
    to = out;
    at = in;
}

// The units from `in` to `end` (a line), each block of sixteen read whole even where the
// line ends within it, while `readable` allows; what is left goes one unit at a time.
__attribute__((target("ssse3"))) inline char*
lineSsse3(char* out, const char16_t* in, const char16_t* end, const char16_t* readable) {
    for (;;) {
        while (end - in >= 16 && block16(out, in, 16))
            in += 16;
        const auto left = static_cast<std::size_t>(end - in);
        if (left == 0)
            return out;
        const unsigned count = left < 16 ? static_cast<unsigned>(left) : 16u;
        if (count < 16 && readable - in >= 16 && block16(out, in, count))
            return out;
        const Encoded done = encodeUnits(out, in, in + count, end);
        out = done.to;
        in = done.at;
    }
}
#endif

#if defined(TVIME_UTF8_AVX2)
// The first `count` (1 to 32) of the 32 units at `in`, the way block16 takes sixteen, with
// four gathers of eight. Up to 64 bytes from `out` are written.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) inline bool block32(char*& out, const char16_t* in,
                                                                    unsigned count) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 16));
    if (!_mm256_testz_si256(_mm256_or_si256(first, second),
                            _mm256_set1_epi16(static_cast<short>(0xFF00))))
        return false;
    // The pack interleaves the halves of its two inputs; the permutation puts them in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
    const unsigned wide = _bzhi_u32(static_cast<unsigned>(_mm256_movemask_epi8(packed)), count);
    if (wide == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
        out += count;
        return true;
    }
    const __m256i wideLead =
        _mm256_add_epi8(_mm256_set1_epi8(static_cast<char>(0xC2)),
                        _mm256_srli_epi16(_mm256_and_si256(packed, _mm256_set1_epi8(0x40)), 6));
    const __m256i lead =
        _mm256_blendv_epi8(packed, wideLead, _mm256_cmpgt_epi8(_mm256_setzero_si256(), packed));
    const __m256i trail = _mm256_and_si256(packed, _mm256_set1_epi8(static_cast<char>(0xBF)));
    // Within each half of sixteen bytes: the low one pairs units 0-7 (16-23), the high one
    // units 8-15 (24-31).
    const __m256i lowPairs = _mm256_unpacklo_epi8(lead, trail);
    const __m256i highPairs = _mm256_unpackhi_epi8(lead, trail);
    const unsigned m0 = wide & 0xFF;
    const unsigned m1 = (wide >> 8) & 0xFF;
    const unsigned m2 = (wide >> 16) & 0xFF;
    const unsigned m3 = wide >> 24;
    const auto indexOf = [](unsigned pattern) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(gather.index[pattern]));
    };
    const __m256i lowOut = _mm256_shuffle_epi8(
        lowPairs, _mm256_inserti128_si256(_mm256_castsi128_si256(indexOf(m0)), indexOf(m2), 1));
    const __m256i highOut = _mm256_shuffle_epi8(
        highPairs, _mm256_inserti128_si256(_mm256_castsi128_si256(indexOf(m1)), indexOf(m3), 1));
    char* at = out;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(lowOut));
    at += gather.length[m0];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(highOut));
    at += gather.length[m1];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_extracti128_si256(lowOut, 1));
    at += gather.length[m2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_extracti128_si256(highOut, 1));
    out += count + static_cast<unsigned>(_mm_popcnt_u32(wide));
    return true;
}

// A line 32 units at a time, the last block read whole while `readable` allows; a rest
// of sixteen or fewer takes one block of sixteen.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) inline char*
lineAvx2(char* out, const char16_t* in, const char16_t* end, const char16_t* readable) {
    for (;;) {
        while (end - in >= 32 && block32(out, in, 32))
            in += 32;
        const auto left = static_cast<std::size_t>(end - in);
        if (left == 0)
            return out;
        const unsigned count = left < 32 ? static_cast<unsigned>(left) : 32u;
        if (count < 32 && (count > 16 ? readable - in >= 32 && block32(out, in, count)
                                      : readable - in >= 16 && block16(out, in, count)))
            return out;
        const Encoded done = encodeUnits(out, in, in + count, end);
        out = done.to;
        in = done.at;
    }
}
#endif

} // namespace

namespace {

char* encodeWith(char* to, TextView text, [[maybe_unused]] bool shuffle) {
    const char16_t* at = text.data();
    const char16_t* const end = at + text.size();
#if defined(__SSE2__)
#if defined(TVIME_UTF8_SSSE3)
    if (shuffle)
        blocksSsse3(to, at, end);
    else
#endif
        blocksSse2(to, at, end);
#else
    // The four units are read and written as one number in memory order.
    static_assert(std::endian::native == std::endian::little);
    while (end - at >= 4) {
        std::uint64_t block = 0;
        std::memcpy(&block, at, sizeof block);
        if ((block & 0xFF80FF80FF80FF80u) != 0) {
            at = encodeOne(to, at, end);
            continue;
        }
        // The low byte of each unit, packed: 0x00dd00cc00bb00aa -> 0xddccbbaa.
        block = (block | (block >> 8)) & 0x0000FFFF0000FFFFu;
        block = (block | (block >> 16)) & 0x00000000FFFFFFFFu;
        const auto four = static_cast<std::uint32_t>(block);
        std::memcpy(to, &four, sizeof four);
        to += 4;
        at += 4;
    }
#endif
    while (at < end)
        at = encodeOne(to, at, end);
    return to;
}

// The fastest way this build and processor have.
Utf8Way fastestWayHere() {
#if defined(TVIME_UTF8_AVX2)
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
        __builtin_cpu_supports("popcnt"))
        return Utf8Way::avx2;
#endif
#if defined(TVIME_UTF8_SSSE3)
    if (__builtin_cpu_supports("ssse3"))
        return Utf8Way::ssse3;
#endif
    return Utf8Way::plain;
}

} // namespace

std::vector<Utf8Way> utf8WaysHere() {
    std::vector<Utf8Way> ways{Utf8Way::plain};
    const Utf8Way fastest = fastestWayHere();
    if (fastest != Utf8Way::plain)
        ways.push_back(Utf8Way::ssse3);
    if (fastest == Utf8Way::avx2)
        ways.push_back(Utf8Way::avx2);
    return ways;
}

namespace {

// Each of the ways below encodes the lines `first` up to `last` whose ends `ends` gives in
// `base`, each followed by "\n", in a loop of its own instructions: a short line costs no
// call.
#if defined(TVIME_UTF8_AVX2)
__attribute__((target("avx2,bmi,bmi2,popcnt"))) char* linesAvx2(char* to, const char16_t* base,
                                                                const std::size_t* ends,
                                                                std::size_t first, std::size_t last,
                                                                const char16_t* readable) {
    std::size_t begin = first == 0 ? 0 : ends[first - 1];
    for (std::size_t i = first; i < last; ++i) {
        to = lineAvx2(to, base + begin, base + ends[i], readable);
        *to++ = '\n';
        begin = ends[i];
    }
    return to;
}
#endif

#if defined(TVIME_UTF8_SSSE3)
__attribute__((target("ssse3"))) char* linesSsse3(char* to, const char16_t* base,
                                                  const std::size_t* ends, std::size_t first,
                                                  std::size_t last, const char16_t* readable) {
    std::size_t begin = first == 0 ? 0 : ends[first - 1];
    for (std::size_t i = first; i < last; ++i) {
        to = lineSsse3(to, base + begin, base + ends[i], readable);
        *to++ = '\n';
        begin = ends[i];
    }
    return to;
}
#endif

char* linePlain(char* to, const char16_t* from, const char16_t* end, const char16_t*) {
    return encodeWith(to, TextView(from, static_cast<std::size_t>(end - from)), false);
}

char* linesPlain(char* to, const char16_t* base, const std::size_t* ends, std::size_t first,
                 std::size_t last, const char16_t* readable) {
    std::size_t begin = first == 0 ? 0 : ends[first - 1];
    for (std::size_t i = first; i < last; ++i) {
        to = linePlain(to, base + begin, base + ends[i], readable);
        *to++ = '\n';
        begin = ends[i];
    }
    return to;
}

// Named apart from the entry points, so that a profile collecting those counts it once.
char* linesInWay(Utf8Way way, char* to, const LineList& lines, std::size_t first,
                 std::size_t last) {
    const TextView characters = lines.characters();
    const char16_t* const base = characters.data();
    const char16_t* const readable = base + characters.size();
    const std::size_t* const ends = lines.lineEnds().data();
    switch (way) {
#if defined(TVIME_UTF8_AVX2)
    case Utf8Way::avx2:
        return linesAvx2(to, base, ends, first, last, readable);
#endif
#if defined(TVIME_UTF8_SSSE3)
    case Utf8Way::ssse3:
        return linesSsse3(to, base, ends, first, last, readable);
#endif
    default:
        return linesPlain(to, base, ends, first, last, readable);
    }
}

} // namespace

char* encodeUtf8Lines(char* to, const LineList& lines, std::size_t first, std::size_t last) {
    static const Utf8Way fastest = fastestWayHere();
    return linesInWay(fastest, to, lines, first, last);
}

char* encodeUtf8Lines(Utf8Way way, char* to, const LineList& lines, std::size_t first,
                      std::size_t last) {
    return linesInWay(way, to, lines, first, last);
}

char* encodeUtf8(char* to, TextView text) {
#if defined(TVIME_UTF8_SSSE3)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return encodeWith(to, text, ssse3);
#else
    return encodeWith(to, text, false);
#endif
}

char* encodeUtf8WithoutShuffle(char* to, TextView text) {
    return encodeWith(to, text, false);
}

} // namespace tvime::cli
