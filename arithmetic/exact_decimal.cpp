/*
 * Turns numeral texts into digit strings with a power of ten and compares their magnitudes. The
 * signed reader strips the sign and hands the rest to the unsigned one. Neither trims, so callers
 * wanting significant digits alone must trim afterwards.
 */
#include "arithmetic/exact_decimal.h"

#include <algorithm>

namespace tvime {

void ExactDecimal::trim() {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.clear();
        tenExponent = 0;
        return;
    }
    const std::size_t last = digits.find_last_not_of('0');
    // Counted before the erasing, since each zero cut from the end raises the exponent: "050" with
    // -2 becomes "5" with -1.
    tenExponent += static_cast<std::int64_t>(digits.size() - 1 - last);
    digits.erase(last + 1);
    digits.erase(0, first);
}

std::optional<ExactDecimal> readDecimal(TextView numeral) {
    ExactDecimal out;
    out.digits.reserve(numeral.size());
    std::int64_t fractionDigits = 0;
    bool point = false;
    for (const char16_t c : numeral) {
        if (c >= u'0' && c <= u'9') {
            out.digits.push_back(static_cast<char>(c));
            fractionDigits += point ? 1 : 0;
        } else if (c == u'.' && !point && !out.digits.empty()) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Turns away "5." and an empty text; ".5" already failed at its point.
    if (out.digits.empty() || (point && fractionDigits == 0))
        return std::nullopt;
    out.tenExponent = -fractionDigits;
    return out;
}

std::optional<ExactDecimal> readSignedDecimal(TextView numeral) {
    const bool sign = !numeral.empty() && (numeral[0] == u'+' || numeral[0] == u'-');
    std::optional<ExactDecimal> read = readDecimal(sign ? numeral.substr(1) : numeral);
    if (read)
        read->negative = sign && numeral[0] == u'-';
    return read;
}

int compareMagnitudes(const ExactDecimal& a, const ExactDecimal& b) {
    const std::int64_t high = std::max(a.highestOrder(), b.highestOrder());
    const std::int64_t low = std::min(a.lowestOrder(), b.lowestOrder());
    // Orders outside a numeral read as 0, so untrimmed operands compare correctly: "5" equals
    // "5.0".
    for (std::int64_t order = high; order >= low; --order)
        if (a.digitAt(order) != b.digitAt(order))
            return a.digitAt(order) < b.digitAt(order) ? -1 : 1;
    return 0;
}

} // namespace tvime
