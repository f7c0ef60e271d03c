#pragma once
// What every UTF-8 encoder of a report shares, the native one and the one under
// WebAssembly: a unit (or a pair of surrogates) encoded on its own, and the table by which
// one byte shuffle gathers the UTF-8 of eight units that each fit a byte.

#include <cstdint>

namespace tvime::cli {

/// One unit, or a pair of surrogates, from `at`, which is before `end`; returns where the
/// next one starts. A lone surrogate becomes U+FFFD. A pair gives four bytes, within the
/// room of its two units.
inline const char16_t* encodeOne(char*& to, const char16_t* at, const char16_t* end) {
    std::uint32_t c = *at++;
    if (c < 0x80) {
        *to++ = static_cast<char>(c);
        return at;
    }
    if (c < 0x800) {
        *to++ = static_cast<char>(0xC0 | (c >> 6));
        *to++ = static_cast<char>(0x80 | (c & 0x3F));
        return at;
    }
    if (c >= 0xD800 && c <= 0xDBFF && at < end && *at >= 0xDC00 && *at <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (*at++ - 0xDC00u);
        *to++ = static_cast<char>(0xF0 | (c >> 18));
        *to++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    } else {
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        *to++ = static_cast<char>(0xE0 | (c >> 12));
    }
    *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *to++ = static_cast<char>(0x80 | (c & 0x3F));
    return at;
}

/// For each pattern of wide bytes among eight, which bytes of their lead and trail pairs
/// (lead at 2i, trail at 2i + 1) make up the UTF-8, and how many there are; an index of
/// 0x80 gives a zero byte.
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

inline constexpr Gather gather = makeGather();

} // namespace tvime::cli
