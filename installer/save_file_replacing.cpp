#include "installer/save_file_replacing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvime::installer {

namespace {

/// The temporary file being filled; `fd` is -1 once it is closed.
struct TemporaryFile {
    std::string path;
    int fd = -1;
};

SaveFailure failureFromErrno(const std::string& path) {
    return SaveFailure{path, std::strerror(errno)};
}

/// The pattern of the temporary file: a hidden name beside the final one.
std::string temporaryPattern(const std::string& path) {
    const std::filesystem::path finalPath(path);
    return (finalPath.parent_path() / ("." + finalPath.filename().string() + ".XXXXXX")).string();
}

std::optional<SaveFailure> createTemporary(const std::string& path, TemporaryFile& temporary) {
    std::string pattern = temporaryPattern(path);
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return failureFromErrno(path);
    temporary = TemporaryFile{pattern, fd};
    return std::nullopt;
}

/// Writes every byte, going on after a short write or an interrupted one.
bool writeAll(int fd, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

/// A file system that cannot flush to storage says so with EINVAL; that is no failure to write.
bool flushToStorage(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL;
}

/// Closes the file; a close that reports an error means the bytes may not all have landed.
bool closeChecked(TemporaryFile& temporary) {
    const int fd = temporary.fd;
    temporary.fd = -1;
    return ::close(fd) == 0;
}

std::optional<SaveFailure> fillTemporary(const std::string& path, TemporaryFile& temporary,
                                         std::span<const unsigned char> bytes, mode_t mode) {
    if (::fchmod(temporary.fd, mode) != 0 || !writeAll(temporary.fd, bytes) ||
        !flushToStorage(temporary.fd) || !closeChecked(temporary))
        return failureFromErrno(path);
    return std::nullopt;
}

std::optional<SaveFailure> moveIntoPlace(const std::string& path, const TemporaryFile& temporary) {
    if (std::rename(temporary.path.c_str(), path.c_str()) != 0)
        return failureFromErrno(path);
    return std::nullopt;
}

void discardTemporary(TemporaryFile& temporary) {
    if (temporary.fd >= 0)
        ::close(temporary.fd);
    temporary.fd = -1;
    ::unlink(temporary.path.c_str());
}

} // namespace

std::string SaveFailure::message() const {
    return "kan ikkje skrive \"" + path + "\": " + reason;
}

std::optional<SaveFailure> saveFileReplacing(const std::string& path,
                                             std::span<const unsigned char> bytes, mode_t mode) {
    TemporaryFile temporary;
    if (auto failure = createTemporary(path, temporary))
        return failure;
    auto failure = fillTemporary(path, temporary, bytes, mode);
    if (!failure)
        failure = moveIntoPlace(path, temporary);
    if (failure)
        discardTemporary(temporary);
    return failure;
}

} // namespace tvime::installer
