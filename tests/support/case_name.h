#pragma once
// A row of a test table prints as its name when a case fails, in place of its bytes, and names
// its test.

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace tvime::test {

template <typename Case>
concept NamedCase = requires(const Case& c) {
    { c.name } -> std::convertible_to<std::string_view>;
};

/// Prints the `name` of a table row; a test file brings it in with `using test::PrintTo;`.
template <NamedCase Case> void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

/// Names each test of a table after its row:
/// `INSTANTIATE_TEST_SUITE_P(Rows, Suite, testing::ValuesIn(rows), test::caseName)`.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

} // namespace tvime::test
