#pragma once
// The command line of tvime-cli: flags, the equation and the mode.

#include <string>
#include <vector>

#include "cli/flag_options.h"

namespace tvime::cli {

enum class Mode {
    solveOne,     ///< one equation from the command line, its report on standard output
    batch,        ///< one equation per input line, one result line each
    batchReports, ///< one equation per input line, each whole report and a form feed line
    help,         ///< the flags and their defaults
    version,      ///< the program's name and version
};

struct Arguments {
    Mode mode = Mode::solveOne;
    FlagOptions options;
    /// The equation as given, UTF-8 (solveOne only).
    std::string equation;
};

struct ParsedArguments {
    Arguments arguments;
    /// Empty when the command line was understood; otherwise what was wrong.
    std::string usageError;

    bool ok() const { return usageError.empty(); }
};

/// Reads the command line (without the program name). "--" ends the flags.
ParsedArguments parseArguments(const std::vector<std::string>& args);

/// The text --help prints: the synopsis and every flag with its default.
std::string helpText();

/// The text --version prints: the program's name and version, GNU style.
std::string versionText();

/// The short text printed after a usage error.
std::string usageText();

} // namespace tvime::cli
