// Prints the window description as JSON on standard output, for the build to
// write the page's HTML and its tables from: run under node at build time.

#include <cstdio>
#include <string>
#include <string_view>

#include "form/window.h"

namespace {

using namespace tvime::form;

// A JSON string; everything outside printable ASCII written as \uXXXX.
std::string quoted(tvime::TextView text) {
    std::string out = "\"";
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            out += static_cast<char>(unit);
        } else {
            // A unit is at most FFFF, so an escape is six characters and the terminating null,
            // seven of the eight bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
            out += escape;
        }
    }
    return out + "\"";
}

// Widens char by char without decoding UTF-8, so the text must be ASCII.
std::string quoted(std::string_view text) {
    return quoted(tvime::Text(text.begin(), text.end()));
}

// The switch has no default, so a compiler that checks enum switches can point out a kind left out
// here. controlJson puts the result between quotes unescaped, so these words must stay plain.
std::string kindName(Kind kind) {
    switch (kind) {
    case Kind::edit:
        return "edit";
    case Kind::button:
        return "button";
    case Kind::padButton:
        return "padButton";
    case Kind::checkBox:
        return "checkBox";
    case Kind::reportPane:
        return "reportPane";
    }
    return "";
}

std::string placeOf(const Rect& place) {
    return "{\"left\":" + std::to_string(place.left) + ",\"top\":" + std::to_string(place.top) +
           ",\"width\":" + std::to_string(place.width) +
           ",\"height\":" + std::to_string(place.height) + "}";
}

// The setting a control feeds is named as its option-table entry: the control's
// name with a small first letter.
std::string settingOf(const Control& control) {
    if (control.feeds == nullptr)
        return "null";
    std::string name(control.name);
    // Needs a name that starts with a capital A to Z: "Edit1" becomes "edit1", as 'E' (69) - 65 +
    // 97 is 'e' (101).
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return quoted(std::string_view(name));
}

std::string controlJson(const Control& control) {
    return "{\"name\":" + quoted(control.name) + ",\"kind\":\"" + kindName(control.kind) +
           "\",\"place\":" + placeOf(control.place) + ",\"caption\":" + quoted(control.caption) +
           ",\"accessibleName\":" + quoted(control.accessibleName) +
           ",\"setting\":" + settingOf(control) +
           ",\"checked\":" + (control.checked ? "true" : "false") +
           ",\"enabled\":" + (control.enabled ? "true" : "false") +
           ",\"inPanel\":" + (inPanel(control.place) ? "true" : "false") + "}";
}

std::string labelJson(const Label& label) {
    // A null "captions" marks a label that names no control.
    return "{\"name\":" + quoted(label.name) + ",\"left\":" + std::to_string(label.left) +
           ",\"top\":" + std::to_string(label.top) + ",\"text\":" + quoted(label.text) +
           ",\"captions\":" + (label.captions.empty() ? "null" : quoted(label.captions)) + "}";
}

template <typename Items, typename Write> std::string list(const Items& items, Write write) {
    std::string out = "[";
    // The opening bracket alone has size 1, so only the first item goes without a comma; an empty
    // list still closes as a valid array.
    for (const auto& item : items)
        out += (out.size() > 1 ? ",\n  " : "\n  ") + write(item);
    return out + "\n]";
}

std::string number(std::string_view name, int value) {
    return quoted(name) + ":" + std::to_string(value);
}

} // namespace

int main() {
    std::string json = "{" + quoted(std::string_view("title")) + ":" + quoted(title) + ",\n";
    json += number("clientWidth", clientWidth) + "," + number("foldedHeight", foldedHeight) + "," +
            number("unfoldedHeight", unfoldedHeight) + ",\n";
    json += number("foldedMinimumHeight", minimumHeight(false)) + "," +
            number("unfoldedMinimumHeight", minimumHeight(true)) + ",\n";
    json += number("fontPixelSize", fontPixelSize) + "," + number("panelTop", panelTop) + "," +
            number("paneLinePitch", paneLinePitch) + "," +
            number("paneMinimumLines", paneMinimumLines) + ",\n";
    // The order matters: counting only controls whose "setting" is not null, a control's position
    // here is the index tvime_set_option takes, since both walk mainControls.
    json += "\"controls\":" + list(mainControls, controlJson) + ",\n";
    json += "\"labels\":" + list(mainLabels, labelJson) + ",\n";
    json += "\"about\":{\"title\":" + quoted(aboutTitle) + "," + number("width", aboutWidth) + "," +
            number("height", aboutHeight) + ",\n\"label\":" + labelJson(aboutLabel) +
            ",\n\"close\":" + controlJson(aboutClose) + "}}\n";
    // fputs stops at a null character, but quoted writes U+0000 as an escape, so none can cut the
    // output short.
    std::fputs(json.c_str(), stdout);
    return 0;
}
