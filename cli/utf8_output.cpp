#include "cli/utf8_output.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#if defined(__GNUC__)
#include <tmmintrin.h>
#define TVIME_UTF8_SSSE3 1
#endif
#endif

#include <utf8.h>

namespace tvime::cli {

namespace {

// One unit, or a surrogate pair, at `at`; returns the unit after it.
const char16_t* encodeOne(char*& to, const char16_t* at, const char16_t* end) {
    char32_t c = *at++;
    if (c < 0x80) {
        *to++ = static_cast<char>(c);
        return at;
    }
    if (c >= 0xD800 && c <= 0xDBFF && at < end && *at >= 0xDC00 && *at <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (*at - 0xDC00);
        ++at;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        c = 0xFFFD;
    }
    // A pair of surrogates (two units) gives four bytes, within the room of two units.
    to = utf8::unchecked::append(c, to);
    return at;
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
// For each pattern of wide bytes among eight, which bytes of their lead and trail
// pairs (lead at 2i, trail at 2i + 1) make up the UTF-8, and how many there are.
struct Gather {
    alignas(16) unsigned char index[256][16];
    unsigned char length[256];
};

constexpr Gather makeGather() {
    Gather gather{};
    for (unsigned wide = 0; wide < 256; ++wide) {
        unsigned j = 0;
        for (unsigned i = 0; i < 8; ++i) {
            gather.index[wide][j++] = static_cast<unsigned char>(2 * i);
            if ((wide >> i) & 1)
                gather.index[wide][j++] = static_cast<unsigned char>(2 * i + 1);
        }
        gather.length[wide] = static_cast<unsigned char>(j);
        while (j < 16)
            gather.index[wide][j++] = 0x80;
    }
    return gather;
}

constexpr Gather gather = makeGather();

// Sixteen units at a time; where they all fit a byte, each wide byte c becomes its
// pair (0xC2 or 0xC3, c & 0xBF) and one shuffle a half gathers the bytes in order.
__attribute__((target("ssse3"))) void blocksSsse3(char*& to, const char16_t*& at,
                                                  const char16_t* end) {
    // Kept in locals: a store through char* could alias the references.
    char* out = to;
    const char16_t* in = at;
    const __m128i highBytes = _mm_set1_epi16(static_cast<short>(0xFF00));
    const __m128i zero = _mm_setzero_si128();
    const __m128i bit6 = _mm_set1_epi8(0x40);
    const __m128i leadBase = _mm_set1_epi8(static_cast<char>(0xC2));
    const __m128i trailMask = _mm_set1_epi8(static_cast<char>(0xBF));
    while (end - in >= 16) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
        const __m128i high = _mm_and_si128(_mm_or_si128(first, second), highBytes);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, zero)) != 0xFFFF) {
            const char16_t* const stop = in + 16;
            while (in < stop)
                in = encodeOne(out, in, end);
            continue;
        }
        const __m128i packed = _mm_packus_epi16(first, second);
        const auto wide = static_cast<unsigned>(_mm_movemask_epi8(packed));
        if (wide == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), packed);
            out += 16;
            in += 16;
            continue;
        }
        const __m128i isWide = _mm_cmplt_epi8(packed, zero);
        // 0x40 set gives 0xC3, else 0xC2; ASCII bytes stay themselves.
        const __m128i wideLead =
            _mm_add_epi8(leadBase, _mm_srli_epi16(_mm_and_si128(packed, bit6), 6));
        const __m128i lead =
            _mm_or_si128(_mm_andnot_si128(isWide, packed), _mm_and_si128(isWide, wideLead));
        const __m128i trail = _mm_and_si128(packed, trailMask);
        const unsigned low = wide & 0xFF;
        const unsigned upper = wide >> 8;
        const __m128i lowOut =
            _mm_shuffle_epi8(_mm_unpacklo_epi8(lead, trail),
                             _mm_load_si128(reinterpret_cast<const __m128i*>(gather.index[low])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lowOut);
        out += gather.length[low];
        const __m128i upperOut =
            _mm_shuffle_epi8(_mm_unpackhi_epi8(lead, trail),
                             _mm_load_si128(reinterpret_cast<const __m128i*>(gather.index[upper])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), upperOut);
        out += gather.length[upper];
        in += 16;
    }
    to = out;
    at = in;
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

} // namespace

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
