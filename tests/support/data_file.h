#pragma once
// Test data kept in files beside the tests: read whole, byte for byte.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tvime::test {

/// Every byte of a file; empty when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tvime::test
