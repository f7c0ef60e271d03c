#pragma once
// Random equations that keep every notation rule, for property tests: each
// group holds operations of one family and at least two operands, an
// operation is followed by at most one sign, and "x" stands once.

#include <random>
#include <string>

namespace tvime::test {

class EquationGenerator {
  public:
    explicit EquationGenerator(unsigned seed) : random_(seed) {}

    /// One equation in UTF-8, the unknown on a random side.
    std::string equation() {
        unknownPlaced_ = false;
        const std::string withUnknown = side(3);
        unknownPlaced_ = true;
        const std::string other = side(3);
        return chance(2) ? withUnknown + "=" + other : other + "=" + withUnknown;
    }

  private:
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    std::string number() {
        std::string digits = std::to_string(between(0, 999));
        if (chance(3))
            digits += "." + std::to_string(between(0, 99));
        return digits;
    }

    std::string operand(int depth) {
        if (!unknownPlaced_) {
            unknownPlaced_ = true;
            return "x";
        }
        if (depth > 0 && chance(3))
            return "(" + sequence(depth - 1, 2) + ")";
        return number();
    }

    std::string sign() { return chance(2) ? "+" : "-"; }

    // Operands joined by the operations of one family, each operand signed
    // now and then.
    std::string sequence(int depth, int leastOperands) {
        static const char* const families[] = {"+-", "·", ":", "/", "\\"};
        const std::string family = families[between(0, 4)];
        const int count = between(leastOperands, leastOperands + 3);
        std::string out = chance(4) ? sign() : "";
        for (int k = 0; k < count; ++k) {
            if (k > 0) {
                out += family == "+-"
                           ? std::string(1, family[static_cast<std::size_t>(between(0, 1))])
                           : family;
                if (chance(5))
                    out += sign();
            }
            out += operand(depth);
        }
        return out;
    }

    std::string side(int depth) { return sequence(depth, 1); }

    std::mt19937 random_;
    bool unknownPlaced_ = false;
};

} // namespace tvime::test
