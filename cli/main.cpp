// tvime-cli: the solve for scripts and terminals. Standard input and output are read and
// written straight through their file descriptors, so that a failed read or write is known
// with its cause.

#include <iostream>
#include <string>
#include <vector>

#include "cli/file_streams.h"
#include "cli/run_cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

namespace {

std::string toUtf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back();
    return bytes;
}

} // namespace

// Windows hands over the arguments as UTF-16; the streams carry UTF-8 bytes
// untouched, so reports keep their LF line ends as on every other system.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(toUtf8(argv[i]));
    tvime::cli::FileInputBuffer input(0);
    tvime::cli::FileOutputBuffer output(1);
    std::istream in(&input);
    std::ostream out(&output);
    return tvime::cli::runCli(args, in, out, std::cerr);
}

#else

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    tvime::cli::FileInputBuffer input(0);
    tvime::cli::FileOutputBuffer output(1);
    std::istream in(&input);
    std::ostream out(&output);
    return tvime::cli::runCli(args, in, out, std::cerr);
}

#endif
