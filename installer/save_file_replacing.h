#pragma once

#include <optional>
#include <span>
#include <string>

#include <sys/types.h>

namespace tvime::installer {

/// Why a file could not be written: its path and the system's reason.
struct SaveFailure {
    std::string path;
    std::string reason;

    /// One line naming the file and the reason.
    std::string message() const;
};

/// Writes the bytes to the path with exactly the given permission bits, replacing a file already
/// there. The bytes go to a temporary file in the same folder that takes the final name only once
/// it is complete, so a failure never leaves a half-written file under that name, nor the
/// temporary file. Gives the failure, or nothing when the file was saved.
std::optional<SaveFailure> saveFileReplacing(const std::string& path,
                                             std::span<const unsigned char> bytes, mode_t mode);

} // namespace tvime::installer
