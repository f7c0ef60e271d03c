#pragma once
// Test helpers: engine texts from UTF-8 literals and back.

#include <ostream>
#include <string>
#include <string_view>

#include <utf8.h>

#include "notation/text.h"

namespace tvime::test {

/// Engine text from a UTF-8 literal: T("+(x)=+(5)").
inline Text T(std::string_view utf8) {
    return utf8::utf8to16(utf8);
}

/// UTF-8 of an engine text, for messages and fixtures.
inline std::string U8(TextView text) {
    return utf8::utf16to8(text);
}

} // namespace tvime::test
