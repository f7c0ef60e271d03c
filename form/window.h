#pragma once
// The main window and the About window, described once: every control with its given name,
// kind, place, caption or start text, accessible name, start state and the setting it feeds,
// in the order Tab walks them. The Qt and the Win32 window build their controls from these
// tables, the web page's HTML is written from them, and the tests read them.

#include <algorithm>
#include <array>
#include <string_view>

#include "solver/solve.h"

namespace tvime::form {

/// A place in the window's client area, in pixels at the design size.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int bottom() const { return top + height; }
    constexpr int right() const { return left + width; }
};

enum class Kind { edit, button, padButton, checkBox, reportPane };

/// One control that takes the focus.
struct Control {
    std::string_view name;
    Kind kind;
    Rect place;
    /// The caption of a button or check box, or an edit's start text; a pad button appends it.
    TextView caption;
    /// What a screen reader says: what the control does, in Nynorsk.
    TextView accessibleName;
    /// The option-table entry this control feeds, or none.
    Text OptionTable::*feeds = nullptr;
    /// A check box's start state.
    bool checked = false;
    bool enabled = true;
};

/// A static text: a column heading, or the caption of the field named by `captions`.
struct Label {
    std::string_view name;
    int left;
    int top;
    TextView text;
    std::string_view captions;
};

// The window: caption, client size folded and unfolded, and the fonts' height.
inline constexpr TextView title = u"Tvime";
inline constexpr int clientWidth = 851;
inline constexpr int foldedHeight = 706;
inline constexpr int unfoldedHeight = 863;
/// Tahoma 8 point: a font height of -11 pixels.
inline constexpr int fontPixelSize = 11;
/// The controls whose top lies at this line or below form the option panel.
inline constexpr int panelTop = 704;
/// The report pane's line pitch, and how many lines it keeps on a short screen.
inline constexpr int paneLinePitch = 13;
inline constexpr int paneMinimumLines = 10;

namespace detail {
constexpr Control pad(std::string_view name, int left, TextView caption, TextView spoken) {
    return {name, Kind::padButton, {left, 36, 26, 21}, caption, spoken};
}
constexpr Control field(std::string_view name, int left, int top, TextView start, TextView spoken,
                        Text OptionTable::*feeds, bool enabled = true) {
    return {name, Kind::edit, {left, top, 34, 21}, start, spoken, feeds, false, enabled};
}
constexpr Control box(std::string_view name, Rect place, TextView caption, TextView spoken,
                      Text OptionTable::*feeds, bool checked) {
    return {name, Kind::checkBox, place, caption, spoken, feeds, checked};
}
} // namespace detail

/// Every control of the main window, in tab order; the option fields and switches show the
/// engine's start values.
inline constexpr auto mainControls = [] {
    using namespace detail;
    namespace start = startValues;
    using T = OptionTable;
    return std::to_array<Control>({
        {"Edit1", Kind::edit, {8, 8, 835, 21}, u"", u"Tvimet"},
        {"Button1", Kind::button, {654, 36, 67, 21}, u"Tvime", u"Tvime"},
        {"RichEdit1", Kind::reportPane, {8, 63, 835, 633}, u"", u"Utrekning"},
        pad("Button2", 8, u"+", u"pluss"),
        pad("Button3", 40, u"-", u"minus"),
        pad("Button4", 72, u"\u00B7", u"gonger"),
        pad("Button5", 104, u":", u"delt p\u00E5"),
        pad("Button6", 137, u"/", u"opph\u00F8gd i"),
        pad("Button7", 169, u"\\", u"rot"),
        pad("Button8", 201, u"=", u"er lik"),
        pad("Button9", 266, u"1", u"ein"),
        pad("Button10", 298, u"2", u"to"),
        pad("Button11", 331, u"3", u"tre"),
        pad("Button12", 363, u"4", u"fire"),
        pad("Button13", 395, u"5", u"fem"),
        pad("Button14", 428, u"6", u"seks"),
        pad("Button15", 460, u"7", u"sju"),
        pad("Button16", 492, u"8", u"\u00E5tte"),
        pad("Button17", 525, u"9", u"ni"),
        pad("Button18", 557, u".", u"punktum"),
        pad("Button19", 234, u"0", u"null"),
        box("CheckBox1", {10, 728, 137, 14}, u"Valfrie teikn i oversikta",
            u"Valfrie teikn i oversikta", &T::checkBox1, start::keepCanonical),
        {"Button20", Kind::button, {809, 36, 34, 21}, u"Om", u"Om"},
        pad("Button21", 589, u"(", u"venstreparentes"),
        pad("Button22", 622, u")", u"h\u00F8greparentes"),
        field("Edit2", 280, 791, start::finalFractionDigits,
              u"Mengde tidelingar, utfallsart til utfall ved siste rekning", &T::edit2),
        field("Edit3", 280, 813, start::finalBase,
              u"Grunntal, utfallsart til utfall ved siste rekning", &T::edit3, false),
        box("CheckBox3", {10, 749, 122, 17}, u"Vis rekning om stikktal", u"Vis rekning om stikktal",
            &T::checkBox3, start::expandedWorking),
        field("Edit6", 280, 724, start::intermediateFractionDigits,
              u"Mengde tidelingar, utfallsart ved mellomrekning", &T::edit6),
        field("Edit7", 280, 746, start::intermediateBase, u"Grunntal, utfallsart ved mellomrekning",
              &T::edit7, false),
        box("CheckBox5", {10, 815, 137, 17}, u"Vis oppl\u00F8ysing av tvime",
            u"Vis oppl\u00F8ysing av tvime", &T::checkBox5, start::showResolution),
        box("CheckBox7", {10, 772, 155, 17}, u"Vis rekning om opphavstal",
            u"Vis rekning om opphavstal", &T::checkBox7, start::tallyWorking),
        box("CheckBox10", {10, 793, 155, 17}, u"Vis rekning ved tiln\u00E6rming",
            u"Vis rekning ved tiln\u00E6rming", &T::checkBox10, start::approximationWorking),
        field("Edit18", 462, 746, start::smallestOrder, u"Minsteart, tiln\u00E6rming ved deling",
              &T::edit18),
        field("Edit19", 462, 723, start::greatestOrder,
              u"St\u00F8rsteart, tiln\u00E6rming ved deling", &T::edit19),
        field("Edit20", 462, 769, start::orderCount, u"Mengde artar, tiln\u00E6rming ved deling",
              &T::edit20),
        box("CheckBox11", {387, 793, 81, 17}, u"Avrunding",
            u"Avrunding, tiln\u00E6rming ved deling", &T::checkBox11, start::roundDivision),
        box("CheckBox12", {187, 838, 74, 17}, u"Avrunding",
            u"Avrunding, utfallsart til utfall ved siste rekning", &T::checkBox12,
            start::roundFinal),
        box("CheckBox13", {727, 38, 81, 17}, u"Vis valmeny", u"Vis valmeny", nullptr, false),
    });
}();

/// The option panel's static texts: column headings and the captions of the fields.
inline constexpr auto mainLabels = std::to_array<Label>({
    {"Label1", 10, 704, u"Visning:", ""},
    {"Label4", 187, 705, u"Utfallsart ved mellomrekning:", ""},
    {"Label6", 187, 727, u"Mengde tidelingar", "Edit6"},
    {"Label7", 187, 749, u"Grunntal", "Edit7"},
    {"Label5", 187, 772, u"Utfallsart til utfall ved siste rekning:", ""},
    {"Label2", 187, 795, u"Mengde tidelingar", "Edit2"},
    {"Label3", 187, 816, u"Grunntal", "Edit3"},
    {"Label11", 387, 705, u"Tiln\u00E6rming ved deling:", ""},
    {"Label13", 387, 726, u"St\u00F8rsteart", "Edit19"},
    {"Label12", 387, 749, u"Minsteart", "Edit18"},
    {"Label14", 387, 772, u"Mengde artar", "Edit20"},
});

/// The control of the main window with this name, or nullptr.
constexpr const Control* findControl(std::string_view name) {
    const auto* found =
        std::find_if(mainControls.begin(), mainControls.end(),
                     [name](const Control& control) { return control.name == name; });
    return found == mainControls.end() ? nullptr : found;
}

/// The label that captions the named field, or nullptr.
constexpr const Label* captionOf(std::string_view field) {
    const auto* found =
        std::find_if(mainLabels.begin(), mainLabels.end(),
                     [field](const Label& label) { return label.captions == field; });
    return found == mainLabels.end() ? nullptr : found;
}

constexpr bool inPanel(const Rect& place) {
    return place.top >= panelTop;
}

inline constexpr const Control& reportPane = *findControl("RichEdit1");

// The About window: a borderless panel centred on the screen.
inline constexpr TextView aboutTitle = u"Om";
inline constexpr int aboutWidth = 319;
inline constexpr int aboutHeight = 176;
inline constexpr Rect aboutPanel{0, 0, aboutWidth, aboutHeight};
inline constexpr Label aboutLabel{"Label3", 24, 18, u"Tvime. 2. utg\u00E5ve.", ""};
inline constexpr Control aboutClose{"Button1", Kind::button, {232, 136, 75, 25}, u"Lukk", u"Lukk"};

/// How the main window is laid out for the height a screen gives it.
struct Fit {
    /// The client height the window takes.
    int clientHeight;
    /// The pixels the report pane gives up, and every panel control moves up by.
    int paneShrink;
};

/// The report pane's least height: ten lines and its border.
inline constexpr int paneMinimumHeight = paneMinimumLines * paneLinePitch + 4;

/// The client height the window wants, folded or unfolded.
constexpr int designHeight(bool unfolded) {
    return unfolded ? unfoldedHeight : foldedHeight;
}

/// The smallest client height at which the entry line, the pad and, unfolded, the panel
/// stay whole: the report pane at its least height.
constexpr int minimumHeight(bool unfolded) {
    return designHeight(unfolded) - (reportPane.place.height - paneMinimumHeight);
}

/// The layout for a client area at most `available` pixels high: the design height where it
/// fits, otherwise the height there is, the pane giving up the difference down to its least
/// height.
constexpr Fit fitHeight(bool unfolded, int available) {
    const int wanted = designHeight(unfolded);
    const int height = std::clamp(available, minimumHeight(unfolded), wanted);
    return {height, wanted - height};
}

/// Reads the controls that feed a setting into an option table: `text(control)` gives an
/// edit's text, `checked(control)` a check box's state.
template <typename TextOf, typename CheckedOf>
OptionTable readOptions(TextOf text, CheckedOf checked) {
    OptionTable options;
    for (const Control& control : mainControls) {
        if (control.feeds == nullptr)
            continue;
        options.*control.feeds =
            control.kind == Kind::checkBox ? switchText(checked(control)) : Text(text(control));
    }
    return options;
}

} // namespace tvime::form

namespace tvime {

/// Names of the edit entries of the right-click menus, in every front end; the report
/// pane's menu has "Kopier" and "Merk alt".
namespace menuTexts {
inline constexpr char16_t undo[] = u"Angre";
inline constexpr char16_t redo[] = u"Gjer om";
inline constexpr char16_t cut[] = u"Klipp ut";
inline constexpr char16_t copy[] = u"Kopier";
inline constexpr char16_t paste[] = u"Lim inn";
inline constexpr char16_t remove[] = u"Slett";
inline constexpr char16_t selectAll[] = u"Merk alt";
} // namespace menuTexts

} // namespace tvime
