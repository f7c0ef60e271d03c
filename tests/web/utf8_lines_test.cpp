// The web module's UTF-8 of report lines against utfcpp's conversion, on random
// line lists of every kind of character a text can hold.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <utf8.h>

#include "notation/line_list.h"
#include "web/utf8_lines.h"

namespace tvime::web {
namespace {

// What the command line prints for lines first..last: an unpaired surrogate is
// U+FFFD, each line ends in "\n".
std::string expectedUtf8(const LineList& lines, std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t i = first; i < last; ++i) {
        const TextView line = lines[i];
        std::u16string repaired;
        for (std::size_t at = 0; at < line.size(); ++at) {
            const char16_t c = line[at];
            const bool lead = c >= 0xD800 && c <= 0xDBFF;
            if (lead && at + 1 < line.size() && line[at + 1] >= 0xDC00 && line[at + 1] <= 0xDFFF) {
                repaired.push_back(c);
                repaired.push_back(line[++at]);
            } else {
                repaired.push_back(c >= 0xD800 && c <= 0xDFFF ? u'\uFFFD' : c);
            }
        }
        utf8::utf16to8(repaired.begin(), repaired.end(), std::back_inserter(out));
        out.push_back('\n');
    }
    return out;
}

// The kinds of unit a line is made of: ASCII, the Latin-1 letters and "·" the
// reports use, units beyond U+00FF (below and above the surrogates), halves of
// surrogate pairs and lone ones.
constexpr char16_t smileLead = 0xD83D;
constexpr char16_t smileTrail = 0xDE00;
const std::u16string alphabet =
    std::u16string(
        u"0123456789 x=+-:()·,æøåÆØÅé\u00FF\u0080\u0100−×\u2212\u07FF\u0800\uFFFF\uE000") +
    std::u16string{smileLead, smileTrail, char16_t{0xD800}, char16_t{0xDFFF}};

// A line list whose characters lean on one part of the alphabet: `ascii` in a
// hundred of the units are ASCII.
LineList randomLines(std::mt19937& random, int ascii, std::size_t count, std::size_t longest) {
    std::uniform_int_distribution<std::size_t> length(0, longest);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<std::size_t> plain(0, 16);
    std::uniform_int_distribution<std::size_t> any(0, alphabet.size() - 1);
    LineList lines;
    for (std::size_t i = 0; i < count; ++i) {
        std::u16string line;
        const std::size_t size = length(random);
        while (line.size() < size) {
            const char16_t c =
                percent(random) < ascii ? alphabet[plain(random)] : alphabet[any(random)];
            if (c == smileLead) {
                // Most leads come with their trail.
                line.push_back(c);
                if (percent(random) < 80)
                    line.push_back(smileTrail);
            } else {
                line.push_back(c);
            }
        }
        lines.append(line);
    }
    return lines;
}

// Encodes lines first..last into a buffer of exactly the room the header asks for,
// with guard bytes behind it that must stay as they were.
std::string encoded(const LineList& lines, std::size_t first, std::size_t last) {
    std::size_t room = utf8Slack;
    for (std::size_t i = first; i < last; ++i)
        room += 3 * lines[i].size() + 1;
    constexpr std::size_t guard = 64;
    std::string buffer(room + guard, '\x5A');
    char* const end = encodeUtf8Lines(buffer.data(), lines, first, last);
    EXPECT_LE(static_cast<std::size_t>(end - buffer.data()), room - utf8Slack);
    EXPECT_EQ(buffer.substr(room), std::string(guard, '\x5A')) << "written past the room";
    return std::string(buffer.data(), end);
}

TEST(WebUtf8Lines, MatchesUtfcppOnRandomLineLists) {
    std::mt19937 random(20270103);
    struct Mix {
        int ascii;
        std::size_t longest;
    };
    // Short and long lines, nearly all ASCII to none.
    for (const Mix mix :
         {Mix{100, 40}, Mix{97, 80}, Mix{90, 20}, Mix{60, 70}, Mix{0, 50}, Mix{95, 3}}) {
        for (int round = 0; round < 40; ++round) {
            const LineList lines = randomLines(random, mix.ascii, 1 + round % 9, mix.longest);
            ASSERT_EQ(encoded(lines, 0, lines.size()), expectedUtf8(lines, 0, lines.size()))
                << "ascii " << mix.ascii << ", round " << round;
        }
    }
}

TEST(WebUtf8Lines, EncodesAnyRunOfLinesAlone) {
    // The blocks read past a line's end into the next lines; what they read there
    // must never reach the output, whichever lines are asked for.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const LineList lines = randomLines(random, 85, 12, 30);
        std::uniform_int_distribution<std::size_t> at(0, lines.size());
        std::size_t first = at(random);
        std::size_t last = at(random);
        if (first > last)
            std::swap(first, last);
        ASSERT_EQ(encoded(lines, first, last), expectedUtf8(lines, first, last))
            << "lines " << first << " to " << last << ", round " << round;
    }
}

TEST(WebUtf8Lines, ReportLinesOfEveryLength) {
    // Every length around the blocks of sixteen, with "·" and a letter at each place.
    for (std::size_t size = 0; size <= 50; ++size) {
        for (std::size_t wide = 0; wide < std::max<std::size_t>(size, 1); ++wide) {
            std::u16string line(size, u'7');
            if (size > 0) {
                line[wide] = u'·';
                line[(wide * 7) % size] = u'ø';
            }
            LineList lines;
            lines.append(line);
            lines.append(u"= 12");
            ASSERT_EQ(encoded(lines, 0, 2), expectedUtf8(lines, 0, 2))
                << "size " << size << ", wide at " << wide;
        }
    }
}

} // namespace
} // namespace tvime::web
