/*
 * Installs by constructing the form: its handler finds the executable's folder, then copies each
 * carried resource from the program image to a file there, stopping at the first failure. Errors
 * pass through showError, which records the failure for the exit code and picks standard error or
 * a message box.
 */
#include "installer/windows/Unit1.h"

#include <span>
#include <string>

#include "installer/windows/save_file_replacing.h"
#include "win32/wide_text.h"

namespace tvime::installer {

namespace {

bool hasStandardError() {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE)
        return false;
    // A handle value can be present without referring to anything usable; an unknown type then
    // sends the message to the box instead.
    return GetFileType(error) != FILE_TYPE_UNKNOWN;
}

/// The bytes of the raw data resource of that name; Windows compares the name without regard to
/// case. Empty when the resource is missing.
std::span<const unsigned char> findCarried(const wchar_t* name) {
    const HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    if (found == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return {};
    // The span points into the loaded program image, so nothing is copied or freed and it stays
    // valid while the process runs.
    return {static_cast<const unsigned char*>(bytes), SizeofResource(nullptr, found)};
}

} // namespace

void Application::showError(const std::wstring& message) {
    failed_ = true;
    if (hasStandardError()) {
        const std::string line = win32::toUtf8(title_ + L": " + message) + "\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()),
                  &written, nullptr);
        return;
    }
    MessageBoxW(nullptr, message.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

std::wstring ownExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A path that does not fit is cut and its length reported as the full buffer size, so only
        // a smaller length proves it complete: 260 of 260 retries with 520.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t separator = path.find_last_of(L"\\/");
    // Either slash may come last, and it is kept: "C:\a\setup.exe" gives "C:\a\". An empty result
    // tells the caller that no folder was found.
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

TForm1::TForm1(Application& application) : application_(application) {
    FormCreate();
}

void TForm1::FormCreate() {
    const std::wstring folder = ownExecutableFolder();
    if (folder.empty()) {
        application_.showError(L"finn ikkje mappa til programmet");
        return;
    }
    if (saveResource(L"forskrift", folder + L"Tvime.exe"))
        saveResource(L"brukaravtale", folder + L"Brukaravtale.txt");
}

bool TForm1::saveResource(const wchar_t* resourceName, const std::wstring& path) {
    const auto bytes = findCarried(resourceName);
    // The null pointer, not a size of zero, marks a missing resource.
    if (bytes.data() == nullptr) {
        application_.showError(L"ressursen \"" + std::wstring(resourceName) + L"\" manglar");
        return false;
    }
    if (const auto failure = saveFileReplacing(path, bytes)) {
        application_.showError(failure->message());
        return false;
    }
    return true;
}

} // namespace tvime::installer
