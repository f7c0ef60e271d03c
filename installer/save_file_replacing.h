#pragma once

#include <optional>
#include <span>
#include <string>

#include <sys/types.h>

namespace tvime::installer {

/// Why a file could not be written: its path and the system's error number.
struct SaveFailure {
    std::string path;
    int error = 0;

    /// One Nynorsk line naming the file and the reason.
    std::string message() const;
};

/// The Nynorsk reason for an error number of a file write; an uncommon one gives its number and
/// the system's own text.
std::string reasonOf(int error);

/// How the bytes reach the disk before they take the final name.
enum class TemporaryKind {
    /// An unnamed file in the folder (O_TMPFILE) given a name once it is complete, where the
    /// file system has such files, otherwise a named one.
    unnamedWherePossible,
    /// Always a hidden named file beside the final one.
    named,
};

/// Writes the bytes to the path with exactly the given permission bits, replacing a file already
/// there. The bytes go to a temporary file in the same folder that takes the final name only once
/// it is complete, so a failure never leaves a half-written file under that name, nor the
/// temporary file. Where the file system has unnamed files, the temporary file has no name while
/// it is written, so even a run killed midway leaves nothing. Hidden temporary files of this path
/// that a killed earlier run left behind are removed first; those of a run still writing are not.
/// Gives the failure, or nothing when the file was saved.
std::optional<SaveFailure>
saveFileReplacing(const std::string& path, std::span<const unsigned char> bytes, mode_t mode,
                  TemporaryKind kind = TemporaryKind::unnamedWherePossible);

} // namespace tvime::installer
