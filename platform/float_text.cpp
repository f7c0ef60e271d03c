/*
 * Converts long double to UTF-16 text and back through the standard to_chars and from_chars, which
 * work on char buffers and ignore the locale, and wraps std::pow.
 */
#include "platform/float_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace tvime {

namespace {

constexpr int significantDigits = 15;

// Only plain ASCII can be part of a number; anything else makes the text unreadable.
bool toAscii(TextView text, std::string& out) {
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c > 0x7F)
            return false;
        out.push_back(static_cast<char>(c));
    }
    return true;
}

} // namespace

Text floatToText(long double value) {
    // Fifteen digits with a sign, a point and an exponent, as in "-1.23456789012345e-4951", take
    // 23 characters, so the result fits.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::general, significantDigits);
    return Text(buffer.data(), result.ptr);
}

bool textToFloat(TextView text, long double& value) {
    std::string ascii;
    if (text.empty() || !toAscii(text, ascii))
        return false;
    long double read = 0;
    const char* end = ascii.data() + ascii.size();
    const auto result = std::from_chars(ascii.data(), end, read, std::chars_format::general);
    // "1.5x" parses up to the x, which leaves ptr short of end, and "inf" parses but is not
    // finite. On failure `value` stays untouched.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

long double power(long double base, long double exponent) {
    return std::pow(base, exponent);
}

} // namespace tvime
