#include "solver/float_text.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <version>

// Standard libraries without floating-point charconv (libc++ 13 of the web
// build) use the C library's conversions, which are exact there as well.
#ifndef __cpp_lib_to_chars
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#endif

namespace tvime {

namespace {

constexpr int significantDigits = 15;

// The significant digits of a value and the order of the first of them.
struct Significand {
    bool negative = false;
    std::string digits; // without trailing zeros, at least one digit
    std::int64_t order = 0;
};

Significand significandOf(long double value) {
    char buffer[64];
#ifdef __cpp_lib_to_chars
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, significantDigits - 1);
    const std::string text(buffer, written.ptr);
#else
    const int length = std::snprintf(buffer, sizeof buffer, "%.*Le", significantDigits - 1, value);
    const std::string text(buffer, static_cast<std::size_t>(length));
#endif
    Significand s;
    std::size_t at = 0;
    if (text[at] == '-') {
        s.negative = true;
        ++at;
    }
    const std::size_t exponent = text.find('e');
    for (std::size_t i = at; i < exponent; ++i)
        if (text[i] != '.')
            s.digits.push_back(text[i]);
    std::from_chars(text.data() + exponent + (text[exponent + 1] == '+' ? 2 : 1),
                    text.data() + text.size(), s.order);
    while (s.digits.size() > 1 && s.digits.back() == '0')
        s.digits.pop_back();
    return s;
}

} // namespace

Text plainDecimalText(long double value) {
    if (value == 0)
        return u"0";
    const Significand s = significandOf(value);
    Text out;
    out.reserve(s.digits.size() + static_cast<std::size_t>(s.order < 0 ? -s.order : s.order) + 3);
    if (s.negative)
        out.push_back(u'-');
    const auto count = static_cast<std::int64_t>(s.digits.size());
    if (s.order < 0) {
        out.append(u"0.");
        out.append(static_cast<std::size_t>(-s.order - 1), u'0');
        for (const char digit : s.digits)
            out.push_back(static_cast<char16_t>(digit));
        return out;
    }
    // Digits up to the units place, zeros where the significant digits run out,
    // then the rest after the point.
    for (std::int64_t i = 0; i <= s.order; ++i)
        out.push_back(i < count ? static_cast<char16_t>(s.digits[static_cast<std::size_t>(i)])
                                : u'0');
    if (count > s.order + 1) {
        out.push_back(u'.');
        for (std::int64_t i = s.order + 1; i < count; ++i)
            out.push_back(static_cast<char16_t>(s.digits[static_cast<std::size_t>(i)]));
    }
    return out;
}

bool readDecimal(TextView text, long double& value) {
    std::string ascii;
    ascii.reserve(text.size());
    std::size_t at = 0;
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        if (text[0] == u'-')
            ascii.push_back('-');
        at = 1;
    }
    bool point = false;
    bool digitBefore = false;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (c >= u'0' && c <= u'9') {
            digitBefore = true;
        } else if (c == u'.' && !point && digitBefore && at + 1 < text.size()) {
            point = true;
        } else {
            return false;
        }
        ascii.push_back(static_cast<char>(c));
    }
    if (!digitBefore)
        return false;
#ifdef __cpp_lib_to_chars
    const auto read = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return read.ec == std::errc() && read.ptr == ascii.data() + ascii.size();
#else
    // Like from_chars: a value out of range is no reading and leaves `value` as it was.
    char* end = nullptr;
    errno = 0;
    const long double read = std::strtold(ascii.c_str(), &end);
    if (errno == ERANGE || end != ascii.data() + ascii.size())
        return false;
    value = read;
    return true;
#endif
}

} // namespace tvime
