#include "notation/text.h"

#include <limits>

namespace tvime {

void appendNumber(Text& out, std::int64_t value) {
    char16_t digits[24];
    int count = 0;
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                        : static_cast<std::uint64_t>(value);
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) out.push_back(u'-');
    while (count > 0) out.push_back(digits[--count]);
}

Text toText(std::int64_t value) {
    Text out;
    appendNumber(out, value);
    return out;
}

bool parseWholeNumber(TextView text, std::int64_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) return false;
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c < u'0' || c > u'9') return false;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - u'0');
        if (magnitude > limit) return false;
    }
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

std::int64_t toNumber(TextView text) {
    std::int64_t value = 0;
    return parseWholeNumber(text, value) ? value : 0;
}

Text fromAscii(std::string_view ascii) {
    return Text(ascii.begin(), ascii.end());
}

} // namespace tvime
