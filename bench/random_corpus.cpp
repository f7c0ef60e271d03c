// Prints random everyday equations, one per line in UTF-8, made by the tests' generator: a
// fresh set to measure on beside bench/corpus.txt, so no figure rests on the corpus's own
// equations. Numbers have up to four digits before the point and three after (no operand of
// more than seven digits, as the corpus's everyday equations).
// Usage: random_corpus [COUNT] [SEED]   (default 200 equations, seed 2027)

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "support/random_equations.h"

namespace {

std::string utf8(tvime::TextView text) {
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
    const unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 2027;
    if (count < 0) {
        std::fprintf(stderr, "usage: random_corpus [COUNT] [SEED]\n");
        return 2;
    }
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (long k = 0; k < count; ++k)
        std::printf("%s\n", utf8(tvime::test::randomEquation(random, 4, 3)).c_str());
    return 0;
}
