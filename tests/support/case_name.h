#pragma once
// A row of a test table prints as its name when a case fails, in place of its bytes.

#include <concepts>
#include <ostream>
#include <string_view>

namespace tvime::test {

/// Prints the `name` of a table row; a test file brings it in with `using test::PrintTo;`.
template <typename Case>
requires requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string_view>;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

} // namespace tvime::test
