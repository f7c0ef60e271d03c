#pragma once
// The equations of bench/corpus.txt as engine text, for the benchmarks that run over them:
// all of them, and the everyday ones (no operand of more than seven digits, whose reports
// average about 4 KB, like a pupil's).

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "notation/text.h"

namespace tvime::bench {

// UTF-8 lines to engine text (the corpus holds characters of the basic plane only).
inline Text fromUtf8(const std::string& bytes) {
    Text text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
        char16_t value = length == 1   ? c
                         : length == 2 ? static_cast<char16_t>(c & 0x1F)
                                       : static_cast<char16_t>(c & 0x0F);
        for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k)
            value = static_cast<char16_t>((value << 6) |
                                          (static_cast<unsigned char>(bytes[i + k]) & 0x3F));
        text.push_back(value);
        i += length;
    }
    return text;
}

// The longest run of digits in a text.
inline std::size_t longestNumber(TextView text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char16_t c : text) {
        run = c >= u'0' && c <= u'9' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

/// Every equation of the corpus, read once.
inline const std::vector<Text>& corpusEquations() {
    static const std::vector<Text> lines = [] {
        std::vector<Text> read;
        std::ifstream in(TVIME_CORPUS_PATH);
        std::string line;
        while (std::getline(in, line))
            read.push_back(fromUtf8(line));
        return read;
    }();
    return lines;
}

/// The corpus without its few long operands (numbers of more than seven digits, whose working
/// runs to megabytes).
inline const std::vector<Text>& everydayEquations() {
    static const std::vector<Text> lines = [] {
        std::vector<Text> kept;
        for (const Text& equation : corpusEquations())
            if (longestNumber(equation) <= 7)
                kept.push_back(equation);
        return kept;
    }();
    return lines;
}

} // namespace tvime::bench
