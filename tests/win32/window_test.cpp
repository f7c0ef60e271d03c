// Drives Tvime.exe from another process by window messages, as a person
// would use it, and checks what the window shows. Prints every failure and
// then "N passed, M failed"; exits non-zero when anything failed.

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "notation/messages.h"
#include "solver/solve.h"
#include "win32/driver.h"
#include "win32/wide_text.h"

using namespace tvime::win32;
using driver::RunningTvime;

namespace {

// One shared count for the whole run. The check functions change it only through check, and wmain
// prints it and derives the exit code from it at the end.
struct Tally {
    int passed = 0;
    int failed = 0;
};
Tally tally;

// Counts and carries on: a failure never throws or stops the run, so callers must leave by
// themselves when later steps need what was just checked, such as a window handle that turned out
// null. The detail text is built by the caller even when the check passes.
void check(bool ok, const std::string& what, const std::string& detail = {}) {
    if (ok) {
        ++tally.passed;
        return;
    }
    ++tally.failed;
    // Whole reports can run to megabytes; their start is enough to see what went wrong.
    constexpr std::size_t shown = 400;
    // A detail of exactly 400 bytes is printed whole; one of 401 is cut to 400 and gets "..."
    // after it.
    const std::string brief = detail.size() > shown ? detail.substr(0, shown) + "..." : detail;
    std::printf("FAILED: %s%s%s\n", what.c_str(), brief.empty() ? "" : ": ", brief.c_str());
}

// Only declared here, with the two specialisations below. Both values must deduce the same T, so a
// wide literal has to be wrapped in std::wstring by the caller. Comparing another type needs its
// own specialisation, or the program does not link.
template <typename T> void checkEqual(const T& actual, const T& expected, const std::string& what);

template <>
void checkEqual(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
    check(actual == expected, what,
          "\"" + toUtf8(actual) + "\", expected \"" + toUtf8(expected) + "\"");
}

template <>
void checkEqual(const long long& actual, const long long& expected, const std::string& what) {
    check(actual == expected, what,
          std::to_string(actual) + ", expected " + std::to_string(expected));
}

// Takes plain parameters instead of a deduced T, so callers can mix int, LONG, UINT and LRESULT
// values; each widens to long long before the comparison.
void checkNumber(long long actual, long long expected, const std::string& what) {
    checkEqual(actual, expected, what);
}

/// The report the engine writes for the equation with these settings, lines joined by LF.
std::wstring expectedReport(const std::wstring& equation, const tvime::OptionTable& options) {
    // Solves in the test's own process with the same engine sources. The comparison therefore
    // shows whether the window passes on the equation and settings and displays the result
    // unchanged; it does not show whether the mathematics is right.
    const tvime::SolveOutcome outcome =
        tvime::solve(tvime::Text(equation.begin(), equation.end()), options);
    return toWide(outcome.report.joined(u'\n'));
}

// ---- Layout: every control at its place with its caption and start value.

enum class Kind { edit, button, checkBox, label, pane };

// One row per control. For a pane the caption is not compared, and for anything but a check box
// the checked field is -1, which skips that comparison.
struct Expected {
    const char* name;
    Kind kind;
    int id;
    RECT place; // left, top, right, bottom; a label's right and bottom are not checked
    const wchar_t* caption;
    int checked; // -1: not a check box
    bool enabled;
};

// Lets the table give width and height while the checks work with edges: at(8, 36, 26, 21) becomes
// left 8, top 36, right 34, bottom 57.
constexpr RECT at(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// These are the values of a freshly started program. The client area starts 706 high, so rows with
// a greater top lie outside it; they can still be checked, because a child window has a place, a
// caption and a state whether or not it is in view.
const Expected layout[] = {
    {"Edit1", Kind::edit, editId(1), at(8, 8, 835, 21), L"", -1, true},
    {"Button1", Kind::button, buttonId(1), at(654, 36, 67, 21), L"Tvime", -1, true},
    {"RichEdit1", Kind::pane, richEditBase + 1, at(8, 63, 835, 633), L"", -1, true},
    {"CheckBox13", Kind::checkBox, checkBoxId(13), at(727, 38, 81, 17), L"Vis valmeny", 0, true},
    {"Button20", Kind::button, buttonId(20), at(809, 36, 34, 21), L"Om", -1, true},
    {"Button2", Kind::button, buttonId(2), at(8, 36, 26, 21), L"+", -1, true},
    {"Button3", Kind::button, buttonId(3), at(40, 36, 26, 21), L"-", -1, true},
    {"Button4", Kind::button, buttonId(4), at(72, 36, 26, 21), L"\u00B7", -1, true},
    {"Button5", Kind::button, buttonId(5), at(104, 36, 26, 21), L":", -1, true},
    {"Button6", Kind::button, buttonId(6), at(137, 36, 26, 21), L"/", -1, true},
    {"Button7", Kind::button, buttonId(7), at(169, 36, 26, 21), L"\\", -1, true},
    {"Button8", Kind::button, buttonId(8), at(201, 36, 26, 21), L"=", -1, true},
    {"Button19", Kind::button, buttonId(19), at(234, 36, 26, 21), L"0", -1, true},
    {"Button9", Kind::button, buttonId(9), at(266, 36, 26, 21), L"1", -1, true},
    {"Button10", Kind::button, buttonId(10), at(298, 36, 26, 21), L"2", -1, true},
    {"Button11", Kind::button, buttonId(11), at(331, 36, 26, 21), L"3", -1, true},
    {"Button12", Kind::button, buttonId(12), at(363, 36, 26, 21), L"4", -1, true},
    {"Button13", Kind::button, buttonId(13), at(395, 36, 26, 21), L"5", -1, true},
    {"Button14", Kind::button, buttonId(14), at(428, 36, 26, 21), L"6", -1, true},
    {"Button15", Kind::button, buttonId(15), at(460, 36, 26, 21), L"7", -1, true},
    {"Button16", Kind::button, buttonId(16), at(492, 36, 26, 21), L"8", -1, true},
    {"Button17", Kind::button, buttonId(17), at(525, 36, 26, 21), L"9", -1, true},
    {"Button18", Kind::button, buttonId(18), at(557, 36, 26, 21), L".", -1, true},
    {"Button21", Kind::button, buttonId(21), at(589, 36, 26, 21), L"(", -1, true},
    {"Button22", Kind::button, buttonId(22), at(622, 36, 26, 21), L")", -1, true},
    {"Label1", Kind::label, labelId(1), at(10, 704, 0, 0), L"Visning:", -1, true},
    {"CheckBox1", Kind::checkBox, checkBoxId(1), at(10, 728, 137, 14), L"Valfrie teikn i oversikta",
     0, true},
    {"CheckBox3", Kind::checkBox, checkBoxId(3), at(10, 749, 122, 17), L"Vis rekning om stikktal",
     1, true},
    {"CheckBox7", Kind::checkBox, checkBoxId(7), at(10, 772, 155, 17), L"Vis rekning om opphavstal",
     1, true},
    {"CheckBox10", Kind::checkBox, checkBoxId(10), at(10, 793, 155, 17),
     L"Vis rekning ved tiln\u00E6rming", 0, true},
    {"CheckBox5", Kind::checkBox, checkBoxId(5), at(10, 815, 137, 17),
     L"Vis oppl\u00F8ysing av tvime", 0, true},
    {"Label4", Kind::label, labelId(4), at(187, 705, 0, 0), L"Utfallsart ved mellomrekning:", -1,
     true},
    {"Label6", Kind::label, labelId(6), at(187, 727, 0, 0), L"Mengde tidelingar", -1, true},
    {"Edit6", Kind::edit, editId(6), at(280, 724, 34, 21), L"3", -1, true},
    {"Label7", Kind::label, labelId(7), at(187, 749, 0, 0), L"Grunntal", -1, true},
    {"Edit7", Kind::edit, editId(7), at(280, 746, 34, 21), L"A", -1, false},
    {"Label5", Kind::label, labelId(5), at(187, 772, 0, 0),
     L"Utfallsart til utfall ved siste rekning:", -1, true},
    {"Label2", Kind::label, labelId(2), at(187, 795, 0, 0), L"Mengde tidelingar", -1, true},
    {"Edit2", Kind::edit, editId(2), at(280, 791, 34, 21), L"3", -1, true},
    {"Label3", Kind::label, labelId(3), at(187, 816, 0, 0), L"Grunntal", -1, true},
    {"Edit3", Kind::edit, editId(3), at(280, 813, 34, 21), L"A", -1, false},
    {"CheckBox12", Kind::checkBox, checkBoxId(12), at(187, 838, 74, 17), L"Avrunding", 0, true},
    {"Label11", Kind::label, labelId(11), at(387, 705, 0, 0), L"Tiln\u00E6rming ved deling:", -1,
     true},
    {"Label13", Kind::label, labelId(13), at(387, 726, 0, 0), L"St\u00F8rsteart", -1, true},
    {"Edit19", Kind::edit, editId(19), at(462, 723, 34, 21), L"20", -1, true},
    {"Label12", Kind::label, labelId(12), at(387, 749, 0, 0), L"Minsteart", -1, true},
    {"Edit18", Kind::edit, editId(18), at(462, 746, 34, 21), L"-2", -1, true},
    {"Label14", Kind::label, labelId(14), at(387, 772, 0, 0), L"Mengde artar", -1, true},
    {"Edit20", Kind::edit, editId(20), at(462, 769, 34, 21), L"3", -1, true},
    {"CheckBox11", Kind::checkBox, checkBoxId(11), at(387, 793, 81, 17), L"Avrunding", 0, true},
};

// Check boxes and push buttons share the Windows class "Button", so the class alone does not tell
// them apart. The empty string after the switch only serves values outside the enumeration and
// matches no class.
const wchar_t* classFor(Kind kind) {
    switch (kind) {
    case Kind::edit:
        return L"Edit";
    case Kind::button:
    case Kind::checkBox:
        return L"Button";
    case Kind::label:
        return L"Static";
    case Kind::pane:
        return reportPaneClass;
    }
    return L"";
}

// Has to run before anything is typed or clicked, because it expects the start captions, unchanged
// check boxes, the folded height and an empty report.
void checkLayout(const RunningTvime& tvime) {
    const SIZE client = driver::clientSize(tvime.main());
    checkNumber(client.cx, 851, "client width");
    checkNumber(client.cy, 706, "client height at start");
    checkEqual(driver::textOf(tvime.main()), std::wstring(L"Tvime"), "window caption");

    for (const Expected& row : layout) {
        const std::string name = row.name;
        const HWND control = tvime.control(row.id);
        check(control != nullptr, name + " found by its identifier");
        // A missing control counts as one failure and its remaining checks are skipped, since each
        // of them needs the handle.
        if (control == nullptr)
            continue;
        // Compared without regard to case, as Windows itself treats class names.
        check(lstrcmpiW(driver::classOf(control).c_str(), classFor(row.kind)) == 0, name + " kind",
              toUtf8(driver::classOf(control)));
        // Measured relative to the main window, so the figures match the table wherever the window
        // stands on the screen.
        const RECT place = driver::placeIn(control, tvime.main());
        checkNumber(place.left, row.place.left, name + " left");
        checkNumber(place.top, row.place.top, name + " top");
        if (row.kind != Kind::label) {
            checkNumber(place.right - place.left, row.place.right - row.place.left,
                        name + " width");
            checkNumber(place.bottom - place.top, row.place.bottom - row.place.top,
                        name + " height");
        }
        if (row.kind != Kind::pane)
            checkEqual(driver::textOf(control), std::wstring(row.caption), name + " caption");
        if (row.checked >= 0)
            checkNumber(SendMessageW(control, BM_GETCHECK, 0, 0), row.checked,
                        name + " checked at start");
        // IsWindowEnabled promises only nonzero for an enabled window, so the result is turned
        // into a bool before it is compared.
        check((IsWindowEnabled(control) != FALSE) == row.enabled,
              name + (row.enabled ? " enabled" : " disabled"));
    }
    checkNumber(SendMessageW(tvime.pane(), paneLineCountMessage, 0, 0), 0,
                "report pane empty at start");
}

// ---- Tab order: the controls that take the focus, in the order Tab walks them.

const int tabOrder[] = {
    editId(1),      buttonId(1),    richEditBase + 1, buttonId(2),   buttonId(3),  buttonId(4),
    buttonId(5),    buttonId(6),    buttonId(7),      buttonId(8),   buttonId(9),  buttonId(10),
    buttonId(11),   buttonId(12),   buttonId(13),     buttonId(14),  buttonId(15), buttonId(16),
    buttonId(17),   buttonId(18),   buttonId(19),     checkBoxId(1), buttonId(20), buttonId(21),
    buttonId(22),   editId(2),      editId(3),        checkBoxId(3), editId(6),    editId(7),
    checkBoxId(5),  checkBoxId(7),  checkBoxId(10),   editId(18),    editId(19),   editId(20),
    checkBoxId(11), checkBoxId(12), checkBoxId(13),
};

// Works in two passes. The first compares every child that has the tab stop style, disabled ones
// included, with the table; the second asks the dialog manager for each next stop, which leaves
// out disabled controls.
void checkTabOrder(const RunningTvime& tvime) {
    std::vector<int> walked;
    for (HWND child : driver::childrenOf(tvime.main()))
        if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0)
            walked.push_back(GetDlgCtrlID(child));
    const std::vector<int> expected(std::begin(tabOrder), std::end(tabOrder));
    // Lists the identifiers actually found, so a failure shows where the order departs from the
    // table.
    std::string seen;
    for (int id : walked)
        seen += std::to_string(id) + " ";
    check(walked == expected, "tab order", seen);

    // Tab itself skips the two disabled "Grunntal" fields.
    HWND at = tvime.control(editId(1));
    // Starts at 1 because the walk already stands on the first entry. Skipping a disabled field
    // leaves the current control as it is: from Edit2 the entry for Edit3 is passed over, and the
    // next call must then reach CheckBox3.
    for (std::size_t step = 1; step < expected.size(); ++step) {
        const int next = expected[step];
        if (next == editId(3) || next == editId(7))
            continue;
        // Only looks up the next stop and does not move the focus, so the window's state stays as
        // it was.
        at = GetNextDlgTabItem(tvime.main(), at, FALSE);
        if (GetDlgCtrlID(at) != next) {
            check(false, "Tab from control " + std::to_string(expected[step - 1]),
                  "reached " + std::to_string(GetDlgCtrlID(at)) + ", expected " +
                      std::to_string(next));
            // After one wrong step the walk stands on another control than the table, so further
            // comparisons would only repeat the same failure.
            return;
        }
    }
    check(true, "Tab walks the enabled controls in order");
}

// ---- The input pad appends at the end, whatever is selected, and leaves the caret there.

struct PadCase {
    // The number in the control's name. buttonId turns it into the identifier, and the failure
    // text uses it as it is.
    int button;
    const wchar_t* appended;
};

// The numbers do not follow the digits throughout: Button9 to Button17 give 1 to 9, but 0 is on
// Button19. That is why each pair is written out.
const PadCase padCases[] = {
    {2, L"+"},  {3, L"-"},  {4, L"\u00B7"}, {5, L":"},  {6, L"/"},  {7, L"\\"}, {8, L"="},
    {19, L"0"}, {9, L"1"},  {10, L"2"},     {11, L"3"}, {12, L"4"}, {13, L"5"}, {14, L"6"},
    {15, L"7"}, {16, L"8"}, {17, L"9"},     {18, L"."}, {21, L"("}, {22, L")"},
};

void checkInputPad(const RunningTvime& tvime) {
    const HWND edit = tvime.control(editId(1));
    for (const PadCase& row : padCases) {
        const std::string name = "Button" + std::to_string(row.button);
        // Reset for each row, so that every button starts from the same four characters and one
        // failure does not spoil the next row.
        driver::setText(edit, L"x=12");
        // The selection tells appending from inserting: for Button2, replacing the selected part
        // would give "x+2", while appending gives "x=12+".
        SendMessageW(edit, EM_SETSEL, 1, 3); // "=1" selected in the middle
        SendMessageW(tvime.control(buttonId(row.button)), BM_CLICK, 0, 0);
        const std::wstring expected = std::wstring(L"x=12") + row.appended;
        checkEqual(driver::textOf(edit), expected, name + " appends its character at the end");
        DWORD from = 0;
        DWORD to = 0;
        // The pointers belong to this process, yet the other one fills them in: Windows carries
        // the data of standard edit messages across processes. Equal ends mean that nothing is
        // selected, and here both must be 5, the length of the text after the click.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        check(from == expected.size() && to == expected.size(),
              name + " leaves the caret at the end, nothing selected",
              std::to_string(from) + ".." + std::to_string(to));
    }
    driver::setText(edit, L"");
}

// ---- Solves typed in and sent with Enter show the engine's own report.

struct SolveCase {
    const char* name;
    const wchar_t* equation;
    // Numbers for checkBoxId. They are clicked before the solve and once more after it, so each
    // row leaves the options as it found them.
    std::vector<int> checkBoxesClicked;
    // Makes the same changes to the engine's option table as the clicks make in the window. The
    // two must be kept in step, or the reports differ for a reason that lies in the test.
    std::function<void(tvime::OptionTable&)> sameSettings;
};

// A click toggles, so the setting depends on the start state in the layout table: CheckBox5 starts
// clear and becomes "1", while CheckBox3 and CheckBox7 start checked and become "0".
const SolveCase solveCases[] = {
    {"sum with the start values", L"x+2=5", {}, [](tvime::OptionTable&) {}},
    {"canonical notation kept", L"x+2=5", {1}, [](tvime::OptionTable& o) { o.checkBox1 = u"1"; }},
    {"resolution section, no working",
     L"(2\u00B7x)-1=7",
     {5, 3, 7},
     [](tvime::OptionTable& o) {
         o.checkBox5 = u"1";
         o.checkBox3 = u"0";
         o.checkBox7 = u"0";
     }},
    {"division shown by approximation",
     L"x=10:4",
     {10},
     [](tvime::OptionTable& o) { o.checkBox10 = u"1"; }},
};

void clickAll(const RunningTvime& tvime, const std::vector<int>& boxes) {
    for (int box : boxes)
        SendMessageW(tvime.control(checkBoxId(box)), BM_CLICK, 0, 0);
}

// Leaves the report of the last row in the pane. The checks of refusals and of selection build on
// it, so this has to run before them.
void checkSolves(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND edit = tvime.control(editId(1));
    for (const SolveCase& row : solveCases) {
        const std::string name = row.name;
        driver::setText(edit, L"");
        clickAll(tvime, row.checkBoxesClicked);
        tvime.type(row.equation);
        tvime.pressEnter();
        // The report may be read only after the solve has ended; asking earlier could return the
        // previous row's report.
        const bool settled = tvime.settle();
        check(settled, name + ": the solve ends");
        tvime::OptionTable options;
        // Begins with the engine's defaults and applies only what the row changes, which relies on
        // those defaults being the same as the window's start values.
        row.sameSettings(options);
        const std::wstring expected = expectedReport(row.equation, options);
        // Without this, an empty report from the engine would match an empty pane and the row
        // would pass with nothing shown.
        check(!expected.empty(), name + ": the engine reports");
        checkEqual(receiver.ask(tvime.pane(), paneAllLines), expected, name + ": report pane");
        checkEqual(driver::textOf(edit), std::wstring(row.equation),
                   name + ": entry line unchanged");
        // The second click undoes the first; otherwise the settings would pile up from row to row
        // and no longer match a fresh option table.
        clickAll(tvime, row.checkBoxesClicked);
    }
}

// ---- A refusal shows "Feilmelding" with one OK and keeps the entry line and the report.

struct RefusalCase {
    const char* name;
    const wchar_t* equation;
    // True sends the equation with Enter, false with a click on Button1, so both ways in are seen
    // to refuse.
    bool byEnter;
    tvime::TextView message;
};

// The rows stand on both sides of the rule: an empty line has no equals sign and "x=1=2" has two,
// and both must give the same message.
const RefusalCase refusalCases[] = {
    {"empty equation by Enter", L"", true, tvime::messages::oneEqualsSign},
    {"empty equation by the solve button", L"", false, tvime::messages::oneEqualsSign},
    {"two equals signs", L"x=1=2", true, tvime::messages::oneEqualsSign},
};

// Needs a report already in the pane. The text read at the start is the reference for every row,
// so a refusal that cleared or replaced the report shows up.
void checkRefusals(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND edit = tvime.control(editId(1));
    const std::wstring before = receiver.ask(tvime.pane(), paneAllLines);
    check(!before.empty(), "a report is shown before the refusals");
    for (const RefusalCase& row : refusalCases) {
        const std::string name = row.name;
        driver::setText(edit, row.equation);
        // Posted, not sent: the message box is modal and would hold a sent click.
        if (row.byEnter)
            tvime.pressEnter();
        else
            PostMessageW(tvime.control(buttonId(1)), BM_CLICK, 0, 0);
        HWND box = nullptr;
        // The lambda stores the handle while it polls, so after the wait the variable holds either
        // the box or null when the time ran out.
        check(driver::waitFor([&] { return (box = tvime.messageBox(L"Feilmelding")) != nullptr; }),
              name + ": a box titled \"Feilmelding\" owned by the main window");
        if (box == nullptr)
            continue;
        std::vector<std::wstring> texts;
        std::vector<HWND> buttons;
        for (HWND child : driver::childrenOf(box)) {
            // Sorts the children of the box into visible buttons and anything else that has text.
            // Children without text, such as a picture, are left out, so exactly one text should
            // remain.
            if (lstrcmpiW(driver::classOf(child).c_str(), L"Button") == 0 && IsWindowVisible(child))
                buttons.push_back(child);
            else if (!driver::textOf(child).empty())
                texts.push_back(driver::textOf(child));
        }
        check(texts.size() == 1 && texts.front() == toWide(row.message), name + ": the message",
              texts.empty() ? "none" : toUtf8(texts.front()));
        // The count is tested first, so front is not called on an empty list.
        check(buttons.size() == 1 && driver::textOf(buttons.front()) == L"OK",
              name + ": one OK button");
        PostMessageW(buttons.empty() ? box : buttons.front(), BM_CLICK, 0, 0);
        check(driver::waitFor([&] { return !IsWindow(box); }), name + ": OK closes the box");
        tvime.settle();
        checkEqual(driver::textOf(edit), std::wstring(row.equation), name + ": entry line kept");
        checkEqual(receiver.ask(tvime.pane(), paneAllLines), before,
                   name + ": previous report kept");
    }
}

// ---- The report pane selects and copies.

std::wstring clipboardText(HWND owner) {
    std::wstring text;
    // The placeholder differs from any expected report, so a clipboard held by another program
    // appears as a readable failure.
    if (!OpenClipboard(owner))
        return L"(clipboard busy)";
    // The handle stays the property of the clipboard and must not be freed here. The text is
    // copied while the memory is locked, before the clipboard is closed.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Turns "a", LF, "b" into "a", CR, LF, "b". The pane hands out its text with LF alone, while the
// clipboard is expected to hold Windows line ends.
std::wstring withCrLf(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

// Without a line end find returns npos, and substr then gives the whole text. The line end itself
// is not included.
std::wstring firstLine(const std::wstring& text) {
    return text.substr(0, text.find(L'\n'));
}

// The steps build on each other, since each mouse action starts from the selection and anchor the
// one before it left. The report must have more than one line for the last drag to prove anything.
void checkSelection(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND pane = tvime.pane();
    const std::wstring all = receiver.ask(pane, paneAllLines);
    // Posted messages are still waiting when PostMessageW returns, so every reading of the
    // selection settles the program first.
    auto selection = [&] {
        tvime.settle();
        return receiver.ask(pane, paneSelection);
    };

    // A control character carries the letter's place in the alphabet: A is 1 and C, used below, is
    // 3.
    PostMessageW(pane, WM_CHAR, 1, 1); // Ctrl+A
    checkEqual(selection(), all, "Ctrl+A selects the whole report");
    // Cleared first, so that text left from an earlier copy cannot pass for the result of Ctrl+C.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    PostMessageW(pane, WM_CHAR, 3, 1); // Ctrl+C
    tvime.settle();
    checkEqual(clipboardText(nullptr), withCrLf(all), "Ctrl+C copies it with Windows line ends");

    // A drag along the first line, then Shift and a click at its start.
    const LPARAM start = MAKELPARAM(2, 6);
    const LPARAM farRight = MAKELPARAM(830, 6);
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, start);
    PostMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, farRight);
    PostMessageW(pane, WM_LBUTTONUP, 0, farRight);
    checkEqual(selection(), firstLine(all), "dragging selects the first line");
    // Besides dropping the selection, this click sets the anchor at the end of the first line. The
    // click with Shift further down then stretches from there back to the start, which gives that
    // line again.
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, farRight);
    PostMessageW(pane, WM_LBUTTONUP, 0, farRight);
    checkEqual(selection(), std::wstring(), "a click drops the selection");
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, start);
    PostMessageW(pane, WM_LBUTTONUP, MK_SHIFT, start);
    checkEqual(selection(), firstLine(all), "Shift and a click stretch the selection");
    // Dragging below the pane selects on into the lines under it.
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, start);
    // A y of 2000 is far below the pane, which is 633 high; it stands for a mouse dragged out of
    // the window with the button held.
    PostMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(830, 2000));
    PostMessageW(pane, WM_LBUTTONUP, 0, MAKELPARAM(830, 2000));
    const std::wstring dragged = selection();
    // Asks for more than the first line and for a piece that begins where the report begins. How
    // far the selection reaches is left open.
    check(dragged.size() > firstLine(all).size() && all.compare(0, dragged.size(), dragged) == 0,
          "dragging down selects several whole lines from the start");
}

// ---- "Vis valmeny" folds the option panel out and away.

void checkFolding(const RunningTvime& tvime) {
    const HWND toggle = tvime.control(checkBoxId(13));
    // The panel adds 157 to the height: 706 and 157 make 863. Two full rounds show that folding
    // comes back to the same size, and they leave the window folded as it started.
    const int heights[] = {863, 706, 863, 706};
    for (int expected : heights) {
        SendMessageW(toggle, BM_CLICK, 0, 0);
        const SIZE client = driver::clientSize(tvime.main());
        checkNumber(client.cy, expected, "client height after a click of \"Vis valmeny\"");
        checkNumber(client.cx, 851, "client width stays");
    }
}

// ---- "Om" opens About windows; "Lukk" closes exactly its own.

void checkAbout(const RunningTvime& tvime) {
    const HWND about = tvime.control(buttonId(20));
    // Two clicks without closing anything between them: the first About window must not block the
    // main window, and the second click must open another one instead of reusing the first.
    SendMessageW(about, BM_CLICK, 0, 0);
    SendMessageW(about, BM_CLICK, 0, 0);
    std::vector<HWND> open = driver::windowsOf(tvime.processId(), aboutWindowClass);
    checkNumber(static_cast<long long>(open.size()), 2,
                "two About windows after two clicks of \"Om\"");
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (HWND window : open) {
        check(GetWindow(window, GW_OWNER) == tvime.main(), "About window owned by the main window");
        check(IsWindowEnabled(window) != FALSE, "About window enabled once shown");
        // WS_CAPTION is made up of the border and dialog frame bits, so a zero result rules out a
        // thin border as well as a title bar and a sizing frame.
        check((GetWindowLongW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) == 0,
              "About window has no border");
        const SIZE client = driver::clientSize(window);
        checkNumber(client.cx, 319, "About client width");
        checkNumber(client.cy, 176, "About client height");
        RECT rect{};
        GetWindowRect(window, &rect);
        // Whole-number division rounds down: on a screen of 1920 by 1080 the window must stand at
        // 800 across and 452 down.
        checkNumber(rect.left, (screenWidth - 319) / 2, "About window centred across");
        checkNumber(rect.top, (screenHeight - 176) / 2, "About window centred down");
        // GetDlgItem finds direct children only. The label and the button sit inside the panel, so
        // the panel has to be fetched first.
        const HWND panel = GetDlgItem(window, panelBase + 1);
        check(panel != nullptr, "About window has Panel1");
        if (panel == nullptr)
            continue;
        const HWND label = GetDlgItem(panel, labelId(3));
        const HWND close = GetDlgItem(panel, buttonId(1));
        checkEqual(driver::textOf(label), std::wstring(L"Tvime. 2. utg\u00E5ve."),
                   "Label3 caption");
        checkNumber(driver::placeIn(label, window).left, 24, "Label3 left");
        checkNumber(driver::placeIn(label, window).top, 18, "Label3 top");
        checkEqual(driver::textOf(close), std::wstring(L"Lukk"), "Button1 caption");
        const RECT place = driver::placeIn(close, window);
        check(place.left == 232 && place.top == 136 && place.right - place.left == 75 &&
                  place.bottom - place.top == 25,
              "Button1 at 232, 136, 75 x 25");
    }
    // The loop below indexes exactly two windows; any other number has already been counted as a
    // failure above.
    if (open.size() != 2)
        return;
    // The lower one first, then the other: each "Lukk" closes its own window.
    for (std::size_t remaining = 2; remaining-- > 0;) {
        // The loop variable is lowered before the body runs, so it is 1 and then 0. It serves both
        // as the index of the window to close and as the number that should still be open
        // afterwards.
        const HWND window = open[remaining];
        SendMessageW(GetDlgItem(GetDlgItem(window, panelBase + 1), buttonId(1)), BM_CLICK, 0, 0);
        check(!IsWindow(window), "\"Lukk\" closes its About window");
        checkNumber(
            static_cast<long long>(driver::windowsOf(tvime.processId(), aboutWindowClass).size()),
            static_cast<long long>(remaining), "About windows still open");
    }
}

// ---- A long solve: the window keeps answering and shows the busy cursor.

void checkLongSolve(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND edit = tvime.control(editId(1));
    // Two factors of 20 digits each give a product of 40 digits, enough work for the solve to be
    // still running when the next lines look at it.
    const std::wstring equation = L"x=98765432109876543210\u00B712345678901234567890";
    driver::setText(edit, equation);
    // Sent and not posted on purpose: the call returns only when the click has been handled, so a
    // solve still running afterwards does not hold up the window's own thread.
    SendMessageW(tvime.control(buttonId(1)), BM_CLICK, 0, 0);
    check(tvime.solving(), "the solve runs on after the click returns");
    DWORD_PTR answer = 0;
    // WM_NULL does nothing, so a reply shows only that the window's thread handles messages. Zero
    // means that no reply came within five seconds or that Windows judged the window hung.
    const LRESULT answered =
        SendMessageTimeoutW(tvime.main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    check(answered != 0, "the window answers during the solve");
    // Imitates the question Windows asks when the mouse moves over the client area. TRUE means
    // that the window set the cursor itself.
    const LRESULT cursorSet =
        SendMessageW(tvime.main(), WM_SETCURSOR, reinterpret_cast<WPARAM>(tvime.main()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // The solve may end before the cursor is asked for. The answer counts only if the solve is
    // still running after the message, because it was then running during it too.
    check(!tvime.solving() || cursorSet == TRUE, "the busy cursor is set during the solve");
    check(tvime.settle(), "the long solve ends");
    const std::wstring report = receiver.ask(tvime.pane(), paneAllLines);
    checkEqual(report, expectedReport(equation, tvime::OptionTable{}), "the long report in full");
    // Lines are separated by LF with none after the last, so a report with 9 line ends has 10
    // lines.
    checkNumber(SendMessageW(tvime.pane(), paneLineCountMessage, 0, 0),
                static_cast<long long>(std::count(report.begin(), report.end(), L'\n') + 1),
                "line count of the long report");
}

// ---- The program file carries its version and its icon.

struct VersionField {
    const wchar_t* name;
    const wchar_t* value;
};

const VersionField versionFields[] = {
    {L"ProductName", L"Tvime"},
    {L"OriginalFilename", L"Tvime.exe"},
    {L"FileVersion", L"2.0.0.0"},
};

// Reads the file on disk and needs no running program, so these results are counted even if
// Tvime.exe does not start.
void checkProgramFile(const std::wstring& program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    check(size > 0, "Tvime.exe has a version resource");
    std::vector<char> info(size);
    if (size > 0 && GetFileVersionInfoW(program.c_str(), 0, size, info.data())) {
        for (const VersionField& field : versionFields) {
            // The eight hex digits name the string table by language and code page. They must
            // match the table in the program's resource, or none of the fields is found.
            const std::wstring path = std::wstring(L"\\StringFileInfo\\081404B0\\") + field.name;
            void* value = nullptr;
            UINT length = 0;
            // The value returned points into the info buffer, so it is valid only as long as that
            // vector and is not freed. A missing field is compared as an empty string and fails.
            const bool found = VerQueryValueW(info.data(), path.c_str(), &value, &length) != FALSE;
            checkEqual(std::wstring(found ? static_cast<const wchar_t*>(value) : L""),
                       std::wstring(field.value), "version " + toUtf8(field.name));
        }
    }
    // With index -1 and no arrays to fill, the call returns the number of icons in the file and
    // creates no handles.
    check(ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0) >= 1,
          "Tvime.exe carries an icon");
}

// ---- Closing the main window ends the program, About windows open or not.

void checkClosing(RunningTvime& tvime) {
    // Opens an About window first, so that closing is tried in the harder case, with a second
    // window still there.
    SendMessageW(tvime.control(buttonId(20)), BM_CLICK, 0, 0);
    PostMessageW(tvime.main(), WM_CLOSE, 0, 0);
    // A process handle becomes signalled when the process ends. A program that lost its window but
    // kept running would let the wait time out and fail here.
    check(WaitForSingleObject(tvime.process(), driver::patienceMilliseconds) == WAIT_OBJECT_0,
          "closing the main window with an About window open ends the program");
}

} // namespace

// Takes the program's path from the first argument, or else looks for Tvime.exe in the test's own
// folder.
int wmain(int argc, wchar_t** argv) {
    const std::wstring program = argc > 1 ? argv[1] : driver::ownFolder() + L"Tvime.exe";
    driver::TextReceiver receiver;
    checkProgramFile(program);
    {
        RunningTvime tvime(program);
        check(tvime.main() != nullptr, "Tvime.exe starts and shows its main window");
        // Without a main window there is nothing to send messages to, so the run goes straight to
        // the summary with that failure counted.
        if (tvime.main() != nullptr) {
            tvime.settle();
            checkNumber(static_cast<long long>(
                            driver::windowsOf(tvime.processId(), aboutWindowClass).size()),
                        0, "the main window is the only window at start");
            // The order matters. The layout check needs an untouched window, refusals and
            // selection need the report that the solves leave behind, and closing comes last
            // because it ends the program.
            checkLayout(tvime);
            checkTabOrder(tvime);
            checkInputPad(tvime);
            checkSolves(tvime, receiver);
            checkRefusals(tvime, receiver);
            checkSelection(tvime, receiver);
            checkFolding(tvime);
            checkAbout(tvime);
            checkLongSolve(tvime, receiver);
            checkClosing(tvime);
        }
    }
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}
