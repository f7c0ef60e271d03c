#pragma once
// The whole command-line front end over streams, so tests can run it in-process.

#include <iosfwd>
#include <string>
#include <vector>

namespace tvime::cli {

/// Exit codes of tvime-cli.
enum ExitCode : int {
    exitSolved = 0,
    exitRefused = 1,
    exitUsage = 2,
    /// Standard input could not be read or standard output not written: a line on
    /// standard error names which and why.
    exitCannotReadOrWrite = 3,
};

/// Runs tvime-cli on `args` (without the program name); returns the exit code.
int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

} // namespace tvime::cli
