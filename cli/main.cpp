// tvime-cli: the solve for scripts and terminals.

#include <iostream>
#include <string>
#include <vector>

#include "cli/run_cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tvime::cli::runCli(args, std::cin, std::cout, std::cerr);
}
