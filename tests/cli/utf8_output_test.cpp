// The UTF-8 writer of the command line against a plain encoder, one code point at a
// time, on random texts of report characters, other letters and stray surrogates; and
// the writer of whole line lists in each way this processor can take, whose blocks read
// past the end of a line.

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/utf8_output.h"
#include "notation/line_list.h"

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

const char* nameOf(Utf8Way way) {
    switch (way) {
    case Utf8Way::plain:
        return "plain";
    case Utf8Way::ssse3:
        return "ssse3";
    case Utf8Way::avx2:
        return "avx2";
    }
    return "?";
}

// Lines `first` up to `last` in the way given, into exactly the room promised, with a
// guard behind it that must stay untouched.
std::string linesUtf8(Utf8Way way, const LineList& lines, std::size_t first, std::size_t last) {
    std::size_t room = utf8LinesSlack;
    for (std::size_t i = first; i < last; ++i)
        room += 3 * lines[i].size() + 1;
    constexpr std::size_t guard = 16;
    std::string bytes(room + guard, '\x55');
    const char* end = encodeUtf8Lines(way, bytes.data(), lines, first, last);
    EXPECT_LE(static_cast<std::size_t>(end - bytes.data()), room - utf8LinesSlack);
    EXPECT_EQ(bytes.substr(room), std::string(guard, '\x55')) << "written past the room";
    return bytes.substr(0, static_cast<std::size_t>(end - bytes.data()));
}

std::string plainLines(const LineList& lines, std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t i = first; i < last; ++i)
        out += plainUtf8(lines[i]) + '\n';
    return out;
}

TEST(Utf8Output, LineListsAgreeWithPlainEncoderInEveryWay) {
    // Lines of every length around the blocks' sizes, empty ones among them, the wide
    // characters at their ends and beyond U+00FF after them, and surrogate pairs split by
    // a line's end (each half is then a character of its own).
    const Alphabet alphabets[] = {
        {"ascii", u"0123456789+-:()=x ,.abc"},
        {"report letters", u"0123456789+-:()=x \u00B7\u00E6\u00F8\u00E5\u00C6\u00D8\u00C5"},
        {"mostly dots", u"\u00B7\u00B7\u00B7\u00B71"},
        {"latin-1 and beyond", u"a\u0080\u00FF\u0100\u07FF\u0800\u2212\uFFFD"},
        {"surrogates", u"ab\u00B7\xD83D\xDE00\xD800\xDFFF\xDBFF\xDC00"},
    };
    const std::vector<Utf8Way> ways = utf8WaysHere();
    ASSERT_EQ(ways.front(), Utf8Way::plain);
    std::mt19937 random(2027);
    for (const Alphabet& alphabet : alphabets) {
        SCOPED_TRACE(alphabet.name);
        std::uniform_int_distribution<std::size_t> pick(0, alphabet.characters.size() - 1);
        std::uniform_int_distribution<std::size_t> length(0, 70);
        std::uniform_int_distribution<std::size_t> lineCount(1, 12);
        for (int round = 0; round < 1500; ++round) {
            LineList lines;
            const std::size_t count = lineCount(random);
            for (std::size_t i = 0; i < count; ++i) {
                std::u16string line(length(random) % (i % 3 == 0 ? 71 : 20), u' ');
                for (char16_t& c : line)
                    c = alphabet.characters[pick(random)];
                lines.append(line);
            }
            const std::size_t first = round % 4 == 0 ? count / 2 : 0;
            const std::string expected = plainLines(lines, first, count);
            for (const Utf8Way way : ways)
                ASSERT_EQ(linesUtf8(way, lines, first, count), expected)
                    << nameOf(way) << ", " << count << " lines from " << first;
        }
    }
}

TEST(Utf8Output, LineEndsAtEveryPlaceOfABlock) {
    // A line of each length up to 70 with a wide character at each place, followed by a
    // line that begins with units beyond U+00FF, or by nothing.
    for (std::size_t size = 1; size <= 70; ++size) {
        for (std::size_t wide = 0; wide < size; ++wide) {
            for (const bool followed : {false, true}) {
                std::u16string line(size, u'7');
                line[wide] = u'\u00B7';
                line[size - 1] = u'\u00E5';
                LineList lines;
                lines.append(line);
                if (followed)
                    lines.append(u"\u2212\u2212\u2212\u2212\u2212\u2212\u2212\u2212\u00B7");
                for (const Utf8Way way : utf8WaysHere())
                    ASSERT_EQ(linesUtf8(way, lines, 0, lines.size()),
                              plainLines(lines, 0, lines.size()))
                        << nameOf(way) << ": " << size << ' ' << wide << ' ' << followed;
            }
        }
    }
}

} // namespace
} // namespace tvime::cli
