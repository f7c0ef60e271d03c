/*
 * Saves a file in two stages: the bytes are written, flushed and closed under a temporary name,
 * then a rename puts them under the final one. Until that rename an earlier file stays untouched.
 * Each failing stage captures the Windows error code, removes the temporary file it made and
 * returns the code with the final path, which message() turns into text.
 */
#include "installer/windows/save_file_replacing.h"

#include <algorithm>

namespace tvime::installer {

namespace {

/// Closes the handle once, when the file is done with or on the way out.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { close(); }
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

/// A hidden name beside the final one that no other run uses at the same time.
std::wstring temporaryPathFor(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    const std::size_t nameStart = separator == std::wstring::npos ? 0 : separator + 1;
    // For process 42, "C:\a\b.txt" gives "C:\a\~b.txt.42.tmp". Staying in the same folder keeps
    // the final move a rename on one volume.
    return path.substr(0, nameStart) + L"~" + path.substr(nameStart) + L"." +
           std::to_wstring(GetCurrentProcessId()) + L".tmp";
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

std::optional<SaveFailure> fillTemporary(const std::wstring& path, const std::wstring& temporary,
                                         std::span<const unsigned char> bytes) {
    // CREATE_NEW refuses a name already taken, and that failure returns without deleting, so a
    // file this call did not create is left alone.
    FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return SaveFailure{path, GetLastError()};
    if (!writeAll(file.get(), bytes) || !FlushFileBuffers(file.get()) || !file.close()) {
        // The code is read first because the clean-up calls may overwrite it. The close precedes
        // the delete because the file was opened without sharing and cannot be deleted while the
        // handle is open.
        const DWORD error = GetLastError();
        file.close();
        DeleteFileW(temporary.c_str());
        return SaveFailure{path, error};
    }
    return std::nullopt;
}

} // namespace

std::wstring reasonOf(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return L"tilgang nekta: mappa er skriveverna, eller fila er i bruk (k\u00F8yrer Tvime?)";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return L"fila er i bruk av eit anna program (k\u00F8yrer Tvime?)";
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
    return L"kan ikkje skrive \"" + path + L"\": " + reasonOf(error) + L".";
}

std::optional<SaveFailure> saveFileReplacing(const std::wstring& path,
                                             std::span<const unsigned char> bytes) {
    const std::wstring temporary = temporaryPathFor(path);
    if (auto failure = fillTemporary(path, temporary, bytes))
        return failure;
    if (!MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return SaveFailure{path, error};
    }
    return std::nullopt;
}

} // namespace tvime::installer
