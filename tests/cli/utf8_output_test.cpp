// The UTF-8 writer of the command line against a plain encoder, one code point at a
// time, on random texts of report characters, other letters and stray surrogates.

#include <cstddef>
#include <random>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "cli/utf8_output.h"

namespace tvime::cli {
namespace {

std::string plainUtf8(TextView text) {
    std::string out;
    auto put = [&](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool lead = c >= 0xD800 && c <= 0xDBFF;
        if (lead && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            put(0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            put(0xFFFD);
        } else {
            put(c);
        }
    }
    return out;
}

using Encoder = char* (*)(char*, TextView);

std::string fastUtf8(TextView text, Encoder encoder) {
    std::string room(3 * text.size(), '\0');
    const char* end = encoder(room.data(), text);
    return room.substr(0, static_cast<std::size_t>(end - room.data()));
}

// Both ways of the fast encoder: the one this processor takes and the one without SSSE3.
const std::pair<const char*, Encoder> encoders[] = {
    {"fastest here", &encodeUtf8},
    {"without shuffle", &encodeUtf8WithoutShuffle},
};

struct Alphabet {
    const char* name;
    std::u16string characters;
};

TEST(Utf8Output, AgreesWithPlainEncoderOnRandomTexts) {
    const Alphabet alphabets[] = {
        {"ascii", u"0123456789+-:()=x# ,.abc"},
        {"report letters", u"0123456789+-:()=x# \u00B7\u00E6\u00F8\u00E5\u00C6\u00D8\u00C5"},
        {"mostly dots", u"\u00B7\u00B7\u00B7\u00B71"},
        {"latin-1 and beyond", u"a\u0080\u00FF\u0100\u07FF\u0800\u2212\u2026\uFFFD\uFFFF"},
        {"surrogates", u"ab\u00B7\xD83D\xDE00\xD800\xDFFF\xDBFF\xDC00"},
    };
    std::mt19937 random(27);
    for (const Alphabet& alphabet : alphabets) {
        SCOPED_TRACE(alphabet.name);
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.characters.size() - 1);
        std::uniform_int_distribution<std::size_t> length(0, 80);
        for (int round = 0; round < 3000; ++round) {
            std::u16string text(length(random), u' ');
            for (char16_t& c : text)
                c = alphabet.characters[pick(random)];
            for (const auto& [way, encoder] : encoders)
                ASSERT_EQ(fastUtf8(text, encoder), plainUtf8(text))
                    << way << ", text of " << text.size() << " units";
        }
    }
}

TEST(Utf8Output, EveryWidePositionInABlock) {
    // A wide character at each place of a sixteen-unit block, alone and in pairs, across
    // a block's border too.
    for (std::size_t first = 0; first < 34; ++first) {
        for (std::size_t second = first; second < 34; ++second) {
            std::u16string text(34, u'7');
            text[first] = u'\u00B7';
            text[second] = u'\u00E5';
            for (const auto& [way, encoder] : encoders)
                ASSERT_EQ(fastUtf8(text, encoder), plainUtf8(text))
                    << way << ": " << first << ' ' << second;
        }
    }
}

} // namespace
} // namespace tvime::cli
