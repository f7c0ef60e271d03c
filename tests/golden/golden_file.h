#pragma once
// Reading the golden report files: the arguments of one solve and the lines
// it must print.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace tvime::test {

struct GoldenCase {
    std::string name;
    std::vector<std::string> arguments;
    /// The expected standard output, every line ended by "\n".
    std::string expectedOutput;
    /// Empty when the file could be read; otherwise what is wrong with it.
    std::string problem;
};

/// Splits an input line into arguments: words up to "--", then the rest as one.
inline std::vector<std::string> splitInputLine(const std::string& line) {
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        std::string word = line.substr(start, end - start);
        start = end + 1;
        if (word == "--") {
            arguments.push_back(word);
            if (start <= line.size())
                arguments.push_back(line.substr(start));
            break;
        }
        if (!word.empty())
            arguments.push_back(word);
    }
    return arguments;
}

inline GoldenCase readGoldenFile(const std::filesystem::path& path) {
    GoldenCase golden;
    golden.name = path.stem().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        golden.problem = "cannot open " + path.string();
        return golden;
    }
    std::string line;
    bool inputSeen = false;
    while (std::getline(in, line)) {
        if (!inputSeen && line.rfind("#", 0) == 0)
            continue;
        if (!inputSeen && line.rfind("> ", 0) == 0) {
            golden.arguments = splitInputLine(line.substr(2));
            inputSeen = true;
            continue;
        }
        if (!inputSeen) {
            golden.problem = "a line before the input line: " + line;
            return golden;
        }
        golden.expectedOutput += line;
        golden.expectedOutput += '\n';
    }
    if (!inputSeen)
        golden.problem = "no input line";
    return golden;
}

/// Every golden file of `folder`, sorted by name.
inline std::vector<GoldenCase> readGoldenFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt")
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<GoldenCase> cases;
    for (const auto& path : paths)
        cases.push_back(readGoldenFile(path));
    return cases;
}

} // namespace tvime::test
