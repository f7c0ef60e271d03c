/*
 * Finds the running program's folder by reading the kernel's link to it and cutting the path after
 * its last slash. Failure comes back as a filled error text, which is what found() tests.
 */
#include "installer/own_folder.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace tvime::installer {

namespace {

constexpr const char* ownExecutableLink = "/proc/self/exe";

/// Reads the link in full, growing the buffer until the target fits.
bool readWholeLink(const char* link, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link, buffer.data(), buffer.size());
        if (length < 0)
            return false;
        // readlink cuts a long target without an error, so a full buffer may hold only part of it:
        // 256 bytes in 256 retries with 512, while 255 is accepted.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            target = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

FolderLookup ownExecutableFolder() {
    std::string executable;
    if (!readWholeLink(ownExecutableLink, executable))
        return {"", std::string("finn ikkje programfila si (") + ownExecutableLink +
                        "): " + std::strerror(errno)};
    const std::size_t lastSeparator = executable.rfind('/');
    if (executable.empty() || executable.front() != '/' || lastSeparator == std::string::npos)
        return {"", "finn ikkje mappa til programmet ut frå \"" + executable + "\""};
    // The slash is kept so that a file name can be appended directly: "/opt/a/setup" gives
    // "/opt/a/".
    return {executable.substr(0, lastSeparator + 1), ""};
}

} // namespace tvime::installer
