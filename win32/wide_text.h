#pragma once
// Text between the engine's UTF-16, Windows' wide strings and UTF-8 bytes for
// a console or a log. wchar_t is 16 bits on Windows, so engine text and wide
// strings hold the same code units.

#include <windows.h>

#include <string>
#include <string_view>

#include "solver/solve.h"

namespace tvime::win32 {

inline Text toText(std::wstring_view text) {
    return Text(text.begin(), text.end());
}

inline std::wstring toWide(TextView text) {
    return std::wstring(text.begin(), text.end());
}

inline std::string toUtf8(std::wstring_view text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

} // namespace tvime::win32
