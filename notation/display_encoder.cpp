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

// The numeral at the end of `out` is whole: a zero loses the minus signs before it, as
// display::firstMinusLeftOut tells. Every line begins after a "#" or at the start of `out`;
// an encoder placed after a sign writes groups, which begin with "(".
void DisplayEncoder::dropMinusOfZero(Text& out) {
    std::size_t zero = out.size();
    while (zero > 0 && (out[zero - 1] == u'0' || out[zero - 1] == u'.'))
        --zero;
    if (zero == 0 || out[zero - 1] != u'-' || display::endOfZero(out, zero) != out.size())
        return;
    std::size_t run = zero - 1;
    while (run > 0 && out[run - 1] == u'-')
        --run;
    const std::size_t from = display::firstMinusLeftOut(out, run);
    out.erase(from, zero - from);
    removed_ += zero - from;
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
