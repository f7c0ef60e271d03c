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
    dropMinusOfZeroSide(out);
    out.push_back(u'=');
    sideStart_ = out.size();
}

// A side that is a zero shows no minus sign: "-0.000" is shown as "0.000". The first side this
// encoder writes begins where the line does.
void DisplayEncoder::dropMinusOfZeroSide(Text& out) {
    if (sideStart_ == npos) {
        const std::size_t lastEnd = TextView(out).rfind(lineEnd);
        sideStart_ = lastEnd == npos ? 0 : lastEnd + 1;
    }
    if (sideStart_ >= out.size() || out[sideStart_] != u'-' ||
        display::endOfZero(out, sideStart_ + 1) != out.size())
        return;
    out.erase(sideStart_, 1);
    ++removed_;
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
    dropMinusOfZeroSide(out);
    out.push_back(lineEnd);
    sideStart_ = out.size();
    previous_ = noChar;
    openingWaits_ = false;
    sideFound_ = false;
    minusBeforeSide_ = false;
    sideDropped_ = false;
    closingShown_ = false;
}

} // namespace tvime
