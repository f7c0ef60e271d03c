#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>

namespace tvime::installer {

/// The step of a save that failed; the same error code means different things at each.
enum class SaveStep {
    creating,  // making the temporary file in the folder
    writing,   // filling it
    replacing, // giving it the final name over the file there
};

/// Why a file could not be written: its path, the step and the system's error code.
struct SaveFailure {
    std::wstring path;
    DWORD error = 0;
    SaveStep step = SaveStep::writing;

    /// One Nynorsk line naming the file and the reason.
    std::wstring message() const;
};

/// Writes the bytes to the path, replacing a file already there. The bytes go to a temporary
/// file in the same folder under a name no other run and no leftover has, marked to vanish when
/// its handle closes, so a run killed midway leaves nothing; once complete and flushed it takes
/// the final name. A replace that another program briefly blocks (a second installer, a virus
/// scanner) is tried again for a short while. A failure never leaves a half-written file under
/// the final name, nor the temporary file. Temporary files of this path that earlier runs left
/// are removed first; those of a run still writing are not. Gives the failure, or nothing when
/// the file was saved.
std::optional<SaveFailure> saveFileReplacing(const std::wstring& path,
                                             std::span<const unsigned char> bytes);

/// The Nynorsk reason for a Windows error code at a step of a file write.
std::wstring reasonOf(DWORD error, SaveStep step);

} // namespace tvime::installer
