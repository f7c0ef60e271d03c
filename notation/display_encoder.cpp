#include "notation/display_encoder.h"

#include "notation/working_lines.h"

namespace tvime {

// The first "(" of a line opens its side; without a "-" before it, it goes. Any other
// "(" waits for the next character: before an item it goes.
void DisplayEncoder::putOpening() {
    if (!sideFound_) {
        sideFound_ = true;
        if (!minusBeforeSide_) {
            sideDropped_ = true;
            ++removed_;
            return;
        }
    }
    openingWaits_ = true;
}

// A side whose "(" went loses the ")" that closes it before the "=".
void DisplayEncoder::putEquals(Text& out) {
    if (sideDropped_ && previous_ == u')' && closingShown_) {
        out.pop_back();
        ++removed_;
    }
    out.push_back(u'=');
}

void DisplayEncoder::putLines(TextView canonicalLines, Text& out) {
    for (const char16_t c : canonicalLines) {
        if (c == lineEnd)
            endLine(out);
        else
            put(c, out);
    }
}

void DisplayEncoder::endLine(Text& out) {
    out.push_back(lineEnd);
    previous_ = noChar;
    openingWaits_ = false;
    sideFound_ = false;
    minusBeforeSide_ = false;
    sideDropped_ = false;
    closingShown_ = false;
}

} // namespace tvime
