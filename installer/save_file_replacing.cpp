#include "installer/save_file_replacing.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tvime::installer {

namespace {

/// Where a path lies: its folder (never empty) and its own name.
struct PathParts {
    std::string folder;
    std::string name;
};

PathParts partsOf(const std::string& path) {
    const std::filesystem::path finalPath(path);
    std::string folder = finalPath.parent_path().string();
    return {folder.empty() ? "." : folder, finalPath.filename().string()};
}

/// Temporary files are hidden names beside the final one: "." + name + "." + six letters or
/// digits, as mkostemp makes them.
constexpr std::size_t uniqueLength = 6;

std::string temporaryPrefix(const PathParts& parts) {
    return "." + parts.name + ".";
}

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isTemporaryName(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + uniqueLength || !entry.starts_with(prefix))
        return false;
    for (const char c : entry.substr(prefix.size())) {
        if (!isLetterOrDigit(c))
            return false;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/// Every run holds an exclusive lock on its temporary file from its creation until it is done
/// with it, so a temporary file whose lock can be taken belongs to no running installer.
bool lockExclusively(int fd, bool wait) {
    for (;;) {
        if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

/// Removes hidden temporary files of this path that a killed run left: only regular files whose
/// lock nobody holds. Best effort: whatever cannot be removed is left as it is.
void removeStaleTemporaries(const PathParts& parts) {
    DIR* const folder = ::opendir(parts.folder.c_str());
    if (folder == nullptr)
        return;
    const int folderFd = ::dirfd(folder);
    const std::string prefix = temporaryPrefix(parts);
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryName(entry->d_name, prefix))
            continue;
        const int fd = ::openat(folderFd, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && lockExclusively(fd, false) &&
            ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(opened, named))
            ::unlinkat(folderFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

/// The temporary file being filled: its descriptor, and its name while it has one.
struct TemporaryFile {
    int fd = -1;
    std::string path; // empty while the file is unnamed
};

/// Whether the name still leads to the open file; a sweep by another run may have removed it
/// between its creation and its lock.
bool stillNamed(const std::string& path, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
           sameFile(named, opened);
}

/// Creates a hidden named temporary file beside the final one, locked. Gives the error number,
/// or 0.
int createNamed(const PathParts& parts, TemporaryFile& temporary) {
    const std::string pattern =
        (std::filesystem::path(parts.folder) / temporaryPrefix(parts)).string() +
        std::string(uniqueLength, 'X');
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern;
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return errno;
        if (lockExclusively(fd, true) && stillNamed(name, fd)) {
            temporary = TemporaryFile{fd, name};
            return 0;
        }
        ::close(fd);
    }
    return EEXIST;
}

/// A running process reaches its own open files under this folder; a link to one of them gives
/// an unnamed file a name without special rights.
constexpr const char* ownDescriptors = "/proc/self/fd";

std::string descriptorPath(int fd) {
    return std::string(ownDescriptors) + "/" + std::to_string(fd);
}

bool unnamedFilesUnsupported(int error) {
    // EISDIR: a kernel that knows no O_TMPFILE takes it for O_DIRECTORY with a write.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

/// Opens an unnamed file in the folder, locked. Gives the error number, or 0; `unsupported` is
/// set when the file system or kernel has no unnamed files, or they cannot be named afterwards.
int createUnnamed(const PathParts& parts, TemporaryFile& temporary, bool& unsupported) {
    unsupported = ::access(ownDescriptors, X_OK) != 0;
    if (unsupported)
        return 0;
    const int fd = ::open(parts.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        unsupported = unnamedFilesUnsupported(errno);
        return unsupported ? 0 : errno;
    }
    lockExclusively(fd, true);
    temporary = TemporaryFile{fd, ""};
    return 0;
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

/// Fills the temporary file. Gives the error number, or 0.
int fill(const TemporaryFile& temporary, std::span<const unsigned char> bytes, mode_t mode) {
    if (::fchmod(temporary.fd, mode) != 0 || !writeAll(temporary.fd, bytes) ||
        !flushToStorage(temporary.fd))
        return errno;
    return 0;
}

/// Six random letters and digits for a hidden name.
std::string uniqueSuffix() {
    static constexpr std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[uniqueLength] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        // Without random bytes the time and the process still make a name; a taken one is
        // simply tried again.
        const auto seed = static_cast<unsigned long>(::getpid()) * 2654435761u ^
                          static_cast<unsigned long>(std::time(nullptr)) ^
                          static_cast<unsigned long>(std::rand());
        for (std::size_t i = 0; i < uniqueLength; ++i)
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string suffix;
    for (const unsigned char byte : random)
        suffix += alphabet[byte % alphabet.size()];
    return suffix;
}

/// Gives the complete unnamed file the final name. Where no file has that name yet, the link
/// itself does it; otherwise the file is linked under a hidden name and renamed over the old
/// one, which replaces it in one step. Gives the error number, or 0.
int nameUnnamed(const std::string& path, const PathParts& parts, TemporaryFile& temporary) {
    const std::string source = descriptorPath(temporary.fd);
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != EEXIST)
        return errno;
    const std::string hidden =
        (std::filesystem::path(parts.folder) / temporaryPrefix(parts)).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = hidden + uniqueSuffix();
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        temporary.path = std::move(name);
        if (std::rename(temporary.path.c_str(), path.c_str()) != 0)
            return errno;
        temporary.path.clear();
        return 0;
    }
    return EEXIST;
}

/// Closes the file and removes its name, if it still has one.
void discard(TemporaryFile& temporary) {
    if (!temporary.path.empty())
        ::unlink(temporary.path.c_str());
    if (temporary.fd >= 0)
        ::close(temporary.fd);
    temporary = {};
}

/// Today's way, for file systems without unnamed files: a hidden named file renamed over the
/// final one. Gives the error number, or 0.
int saveThroughNamed(const std::string& path, const PathParts& parts,
                     std::span<const unsigned char> bytes, mode_t mode) {
    TemporaryFile temporary;
    if (const int error = createNamed(parts, temporary))
        return error;
    int error = fill(temporary, bytes, mode);
    // Renamed while still open and locked, so that no sweep by another run takes it for a
    // leftover in between.
    if (error == 0 && std::rename(temporary.path.c_str(), path.c_str()) != 0)
        error = errno;
    if (error == 0)
        temporary.path.clear();
    discard(temporary);
    return error;
}

int save(const std::string& path, std::span<const unsigned char> bytes, mode_t mode,
         TemporaryKind kind) {
    const PathParts parts = partsOf(path);
    removeStaleTemporaries(parts);
    if (kind == TemporaryKind::named)
        return saveThroughNamed(path, parts, bytes, mode);
    TemporaryFile temporary;
    bool unsupported = false;
    if (const int error = createUnnamed(parts, temporary, unsupported))
        return error;
    if (unsupported)
        return saveThroughNamed(path, parts, bytes, mode);
    int error = fill(temporary, bytes, mode);
    if (error == 0)
        error = nameUnnamed(path, parts, temporary);
    discard(temporary);
    return error;
}

} // namespace

std::string reasonOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "ingen plass att på eininga";
    case EROFS:
        return "eininga er skriveverna";
    case EACCES:
        return "har ikkje løyve til å skrive i mappa";
    case EPERM:
        return "har ikkje løyve til å byte ut fila";
    case EBUSY:
    case ETXTBSY:
        return "fila er i bruk";
    case EFBIG:
        return "fila vert større enn grensa for filstorleik";
    case EISDIR:
        return "det finst ei mappe med same namnet";
    case ENOENT:
        return "finn ikkje mappa";
    case ENOTDIR:
        return "ein del av stigen er ikkje ei mappe";
    case EIO:
        return "inn- eller utdatafeil på eininga";
    case ENAMETOOLONG:
        return "namnet er for langt";
    case ELOOP:
        return "for mange symbolske lenkjer i stigen";
    case ENOMEM:
        return "ikkje nok minne";
    default:
        return "systemfeil " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

std::string SaveFailure::message() const {
    return "kan ikkje skrive \"" + path + "\": " + reasonOf(error);
}

std::optional<SaveFailure> saveFileReplacing(const std::string& path,
                                             std::span<const unsigned char> bytes, mode_t mode,
                                             TemporaryKind kind) {
    if (const int error = save(path, bytes, mode, kind))
        return SaveFailure{path, error};
    return std::nullopt;
}

} // namespace tvime::installer
