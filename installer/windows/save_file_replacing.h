#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>

namespace tvime::installer {

/// Why a file could not be written: its path and the system's error code.
struct SaveFailure {
    std::wstring path;
    DWORD error = 0;

    /// One Nynorsk line naming the file and the reason.
    std::wstring message() const;
};

/// Writes the bytes to the path, replacing a file already there. The bytes go to a temporary
/// file in the same folder that takes the final name only once it is complete and flushed
/// (MoveFileExW with replace), so a failure never leaves a half-written file under that name,
/// nor the temporary file. Gives the failure, or nothing when the file was saved.
std::optional<SaveFailure> saveFileReplacing(const std::wstring& path,
                                             std::span<const unsigned char> bytes);

/// The Nynorsk reason for a Windows error code of a file write.
std::wstring reasonOf(DWORD error);

} // namespace tvime::installer
