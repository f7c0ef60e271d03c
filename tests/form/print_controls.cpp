// Prints the main window's controls as the description gives them, one a line:
// name, kind and accessible name, tab-separated, in UTF-8. Probes written in
// other languages (the AT-SPI one) read the description through it.

#include <cstdio>
#include <string>

#include "form/window.h"

namespace {

const char* kindName(tvime::form::Kind kind) {
    switch (kind) {
    case tvime::form::Kind::edit:
        return "edit";
    case tvime::form::Kind::button:
    case tvime::form::Kind::padButton:
        return "button";
    case tvime::form::Kind::checkBox:
        return "checkbox";
    case tvime::form::Kind::reportPane:
        return "pane";
    }
    return "";
}

std::string utf8(tvime::TextView text) {
    std::string out;
    for (const char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

int main() {
    for (const tvime::form::Control& control : tvime::form::mainControls)
        std::printf("%.*s\t%s\t%s\n", static_cast<int>(control.name.size()), control.name.data(),
                    kindName(control.kind), utf8(control.accessibleName).c_str());
    return 0;
}
