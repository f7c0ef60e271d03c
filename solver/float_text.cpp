#include "solver/float_text.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, significantDigits - 1);
    const std::string text(buffer, written.ptr);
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

// Reads a decimal text already checked to be digits with at most one point.
// MinGW's from_chars reads a long double only to double precision; its strtold
// reads all of it, and the Windows programs never change the C locale's point.
bool readCheckedDecimal(const std::string& ascii, long double& value) {
#ifdef _WIN32
    char* end = nullptr;
    errno = 0;
    value = std::strtold(ascii.c_str(), &end);
    return end == ascii.c_str() + ascii.size() && errno != ERANGE;
#else
    const auto read = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return read.ec == std::errc() && read.ptr == ascii.data() + ascii.size();
#endif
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
    return readCheckedDecimal(ascii, value);
}

} // namespace tvime
