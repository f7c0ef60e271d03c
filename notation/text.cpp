/*
 * Turns whole numbers into decimal text and back. Writing goes through putNumber, so toText and
 * appendNumber give the same digits; reading goes through parseWholeNumber, which toNumber wraps.
 */
#include "notation/text.h"

#include <limits>

namespace tvime {

void appendNumber(Text& out, std::int64_t value) {
    putNumber(value, [&out](char16_t c) { out.push_back(c); });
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
    // Catches the empty text and a sign with no digits after it.
    if (i == text.size())
        return false;
    std::uint64_t magnitude = 0;
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - u'0');
        if (magnitude > limit)
            return false;
    }
    // `value` is written only here, so a refused text leaves the caller's number as it was.
    value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

std::int64_t toNumber(TextView text) {
    std::int64_t value = 0;
    // A result of 0 can mean "0" or unreadable text; parseWholeNumber tells them apart.
    return parseWholeNumber(text, value) ? value : 0;
}

} // namespace tvime
