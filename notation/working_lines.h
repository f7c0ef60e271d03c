#pragma once
// The line builder of every working and list text: a text of lines, each ended by "#".
// Working lines are written piece by piece into one buffer; these helpers own the end of
// a line, so no template writes a "#" of its own.

#include <cstddef>

#include "notation/text.h"

namespace tvime {

/// The character that ends every line of a working or list text.
inline constexpr char16_t lineEnd = u'#';

/// Ends the line being written.
inline void endLine(Text& out) {
    out.push_back(lineEnd);
}

/// Appends the rest of a line and ends it.
inline void appendLine(Text& out, TextView rest) {
    out.append(rest);
    out.push_back(lineEnd);
}

/// Appends an empty line.
inline void appendEmptyLine(Text& out) {
    out.push_back(lineEnd);
}

/// The last line, ended by its "#", loses a "=" before its end: a write-back becomes the
/// value itself ("+(5)=#" gives "+(5)#").
inline void dropTrailingEquals(Text& out) {
    if (out.size() >= 2 && out.back() == lineEnd && out[out.size() - 2] == u'=')
        out.erase(out.size() - 2, 1);
}

/// Appends a signed numeral as a signed group: "+5" gives "+(5)", the empty text "()".
inline void appendSignedGroup(Text& out, TextView numeral) {
    if (numeral.empty()) {
        out.append(u"()");
        return;
    }
    out.push_back(numeral.front());
    out.push_back(u'(');
    out.append(numeral.substr(1));
    out.push_back(u')');
}

/// The line sign "(" first operation second ")=", both operands as signed groups
/// ("+(+(5)++(1))=").
inline void appendOperationLine(Text& out, char16_t sign, TextView first, TextView operation,
                                TextView second) {
    out.push_back(sign);
    out.push_back(u'(');
    appendSignedGroup(out, first);
    out.append(operation);
    appendSignedGroup(out, second);
    appendLine(out, u")=");
}

/// Lines of a working text: the characters from `begin` to `end`, "#"s included.
struct LineStretch {
    std::size_t begin = 0;
    std::size_t end = 0;
};

} // namespace tvime
