/*
 * Looks a resource up by a linear scan of the table; the first match wins, and an unknown name
 * gives nullopt.
 */
#include "installer/carried_resource.h"

#include <algorithm>

namespace tvime::installer {

namespace {

char lowerAscii(char c) {
    // Only A to Z change, whatever the locale: 'F' (70) becomes 70 - 65 + 97 = 102, 'f'.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

} // namespace

std::optional<std::span<const unsigned char>> findResource(std::span<const CarriedResource> table,
                                                           std::string_view name) {
    for (const CarriedResource& resource : table) {
        if (sameNameIgnoringCase(resource.name, name))
            return resource.bytes;
    }
    return std::nullopt;
}

} // namespace tvime::installer
