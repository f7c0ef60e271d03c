#include "installer/windows/save_file_replacing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace tvime::installer {

namespace {

/// Closes the handle once, when the file is done with or on the way out.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Clearing the handle makes a second call harmless, so the destructor can follow an explicit
    // close. The explicit call exists because the destructor cannot report a failed close.
    bool close() {
        if (!valid())
            return true;
        const bool closed = CloseHandle(handle_) != FALSE;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE handle_;
};

/// Where a path lies: its folder with the trailing separator, and its own name.
struct PathParts {
    std::wstring folder;
    std::wstring name;
};

PathParts partsOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    const std::size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
    return {path.substr(0, nameStart), path.substr(nameStart)};
}

/// Temporary files are hidden names beside the final one: "~" + name + "." + something unique
/// + ".tmp". Earlier versions used the process id as the unique part.
std::wstring temporaryPrefix(const PathParts& parts) {
    return parts.folder + L"~" + parts.name + L".";
}

/// Removes temporary files of this path that earlier runs left. One that a running installer
/// is writing is open without sharing, so its deletion fails and it stays.
void removeLeftoverTemporaries(const PathParts& parts) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((temporaryPrefix(parts) + L"*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            DeleteFileW((parts.folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::wstring hex(unsigned long long value) {
    static constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value != 0);
    return text;
}

/// A name for the attempt: the process, the moment and the attempt make it differ from those of
/// other runs; a leftover that still has it only makes the next attempt take another.
std::wstring temporaryPathFor(const PathParts& parts, unsigned attempt) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return temporaryPrefix(parts) + hex(GetCurrentProcessId()) + L"-" +
           hex(static_cast<unsigned long long>(now.QuadPart)) + L"-" + hex(attempt) + L".tmp";
}

/// Marks the open file to be deleted when its last handle closes, or takes the mark off again.
bool markForDeletion(HANDLE file, bool deleteOnClose) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != FALSE;
}

/// Creates the temporary file under a fresh name, opened without sharing. Its deletion mark is
/// set where the file system allows it, so a run killed while writing leaves nothing.
FileHandle createTemporary(const PathParts& parts, std::wstring& temporary, bool& marked) {
    for (unsigned attempt = 0;; ++attempt) {
        temporary = temporaryPathFor(parts, attempt);
        FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid()) {
            marked = markForDeletion(file.get(), true);
            return file;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt >= 100) {
            SetLastError(error);
            return file;
        }
    }
}

/// Writes every byte, going on after a short write.
bool writeAll(HANDLE file, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so a larger span is passed in pieces of at most 16 MiB
        // (1 << 24 bytes); 40 MiB takes at least three writes.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return false;
        if (written == 0) {
            // A successful call that wrote nothing sets no error of its own, so one is set here
            // for the caller to read, and the loop cannot spin forever.
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes = bytes.subspan(written);
    }
    return true;
}

/// Errors by which another program holds the final file for a moment: a second installer that
/// has just put its own file there, or a scanner reading it.
bool mayPassSoon(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

/// Tries the step again while it fails in a way that may pass, for about two seconds in all.
template <typename Step> DWORD retryBriefly(Step step) {
    static constexpr DWORD pauses[] = {5, 10, 20, 40, 80, 160, 250, 400, 500, 500};
    DWORD error = step();
    for (const DWORD pause : pauses) {
        if (error == ERROR_SUCCESS || !mayPassSoon(error))
            return error;
        Sleep(pause);
        error = step();
    }
    return error;
}

/// Whether the failure of a rename through the handle is its own: a system or file system
/// without that rename may refuse it with any of several codes (an unknown request, a name it
/// does not take), and the rename by name then gives the real error. A busy or refused final
/// file stays an answer, as it was already tried again.
bool renameByHandleUnavailable(DWORD error) {
    return error != ERROR_SUCCESS && !mayPassSoon(error);
}

/// Gives the open temporary file the final name over the file there, through its own handle, so
/// no other run can take it for a leftover in between.
DWORD renameByHandle(HANDLE file, const std::wstring& path) {
    const std::size_t nameBytes = path.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, path.c_str(), nameBytes + sizeof(wchar_t));
    return SetFileInformationByHandle(file, FileRenameInfo, rename,
                                      static_cast<DWORD>(buffer.size()))
               ? ERROR_SUCCESS
               : GetLastError();
}

/// A read-only attribute on the old file would refuse its replacement; the installer replaces
/// it without a question, as it does any other. Gives whether there was one to take off.
bool clearReadOnly(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (attributes & FILE_ATTRIBUTE_READONLY) == 0)
        return false;
    return SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != FALSE;
}

/// Replaces the final file with the complete temporary one; the handle is closed on return.
DWORD replace(FileHandle& file, bool marked, const std::wstring& temporary,
              const std::wstring& path) {
    if (marked && !markForDeletion(file.get(), false))
        return GetLastError();
    const auto byHandle = [&] { return renameByHandle(file.get(), path); };
    DWORD error = retryBriefly(byHandle);
    if (error == ERROR_ACCESS_DENIED && clearReadOnly(path))
        error = retryBriefly(byHandle);
    if (!renameByHandleUnavailable(error)) {
        const bool removedOnClose = error != ERROR_SUCCESS && markForDeletion(file.get(), true);
        file.close();
        if (error != ERROR_SUCCESS && !removedOnClose)
            DeleteFileW(temporary.c_str());
        return error;
    }
    // No renaming through the handle here: close the file and move it by its name.
    if (!file.close())
        return GetLastError();
    const auto byName = [&] {
        return MoveFileExW(temporary.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? ERROR_SUCCESS
                   : GetLastError();
    };
    error = retryBriefly(byName);
    if (error == ERROR_ACCESS_DENIED && clearReadOnly(path))
        error = retryBriefly(byName);
    if (error != ERROR_SUCCESS)
        DeleteFileW(temporary.c_str());
    return error;
}

/// Why the final file could not be replaced, though the folder took the temporary file.
std::wstring refusedReplacement(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return L"det finst ei mappe med same namnet";
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return L"fila er skriveverna";
    return L"fila er i bruk av eit anna program (k\u00F8yrer Tvime?)";
}

} // namespace

std::wstring reasonOf(DWORD error, SaveStep step) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return step == SaveStep::creating ? L"har ikkje l\u00F8yve til \u00E5 skrive i mappa"
                                          : L"tilgang nekta";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return L"fila er i bruk av eit anna program";
    case ERROR_WRITE_PROTECT:
        return L"disken er skriveverna";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return L"det er ikkje meir plass p\u00E5 disken";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return L"finn ikkje mappa";
    default:
        return L"Windows-feil " + std::to_wstring(error);
    }
}

std::wstring SaveFailure::message() const {
    const std::wstring reason = step == SaveStep::replacing && error == ERROR_ACCESS_DENIED
                                    ? refusedReplacement(path)
                                    : reasonOf(error, step);
    return L"kan ikkje skrive \"" + path + L"\": " + reason + L".";
}

std::optional<SaveFailure> saveFileReplacing(const std::wstring& path,
                                             std::span<const unsigned char> bytes) {
    const PathParts parts = partsOf(path);
    removeLeftoverTemporaries(parts);
    std::wstring temporary;
    bool marked = false;
    FileHandle file = createTemporary(parts, temporary, marked);
    if (!file.valid())
        return SaveFailure{path, GetLastError(), SaveStep::creating};
    if (!writeAll(file.get(), bytes) || !FlushFileBuffers(file.get())) {
        const DWORD error = GetLastError();
        file.close();
        if (!marked)
            DeleteFileW(temporary.c_str());
        return SaveFailure{path, error, SaveStep::writing};
    }
    if (const DWORD error = replace(file, marked, temporary, path); error != ERROR_SUCCESS)
        return SaveFailure{path, error, SaveStep::replacing};
    return std::nullopt;
}

} // namespace tvime::installer
