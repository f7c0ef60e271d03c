// Drives Tvime.exe from another process by window messages, as a person
// would use it, and checks what the window shows. Prints every failure and
// then "N passed, M failed"; exits non-zero when anything failed.

#include <windows.h>

#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "form/window.h"
#include "notation/messages.h"
#include "solver/solve.h"
#include "tools/win32/driver.h"
#include "win32/report_pane.h"
#include "win32/wide_text.h"

using namespace tvime::win32;
using driver::RunningTvime;

namespace {

// The counts of the whole run. check() is what changes them, and wmain turns them into the last
// line printed and the exit code.
struct Tally {
    int passed = 0;
    int failed = 0;
};
Tally tally;

// A failure is counted and printed but does not stop the run. A caller that cannot go on without
// the checked thing tests it again and returns or skips the row.
void check(bool ok, const std::string& what, const std::string& detail = {}) {
    if (ok) {
        ++tally.passed;
        return;
    }
    ++tally.failed;
    // Whole reports can run to megabytes; their start is enough to see what went wrong.
    constexpr std::size_t shown = 400;
    const std::string brief = detail.size() > shown ? detail.substr(0, shown) + "..." : detail;
    std::printf("FAILED: %s%s%s\n", what.c_str(), brief.empty() ? "" : ": ", brief.c_str());
}

// Declared without a general body, so comparing a type that has no specialization below fails at
// link time. T is deduced from both arguments, which must therefore have the very same type; that
// is why callers wrap literals in std::wstring.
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

// Taking the numbers by value lets callers mix int, LONG and LRESULT, which the template's
// deduction would refuse; all widen to long long here.
void checkNumber(long long actual, long long expected, const std::string& what) {
    checkEqual(actual, expected, what);
}

/// The report the engine writes for the equation with these settings, lines joined by LF.
std::wstring expectedReport(const std::wstring& equation, const tvime::OptionTable& options) {
    // The expected text comes from the engine linked into this test, not from a stored copy, so a
    // change of the report's wording needs no change here. The equation is handed over one UTF-16
    // unit per wchar_t.
    const tvime::SolveOutcome outcome =
        tvime::solve(tvime::Text(equation.begin(), equation.end()), options);
    return toWide(outcome.report.joined(u'\n'));
}

// ---- Layout: every control of the window's description at its place, with its caption,
// start value and state; folded, the option panel is hidden.

namespace form = tvime::form;

std::string nameOf(std::string_view name) {
    return std::string(name);
}

// The window class each kind of control must have. Push buttons, pad keys and check boxes share
// the system class "Button" and differ by style only. A kind outside the switch gives the empty
// string, which matches no window's class.
const wchar_t* classFor(form::Kind kind) {
    switch (kind) {
    case form::Kind::edit:
        return L"Edit";
    case form::Kind::button:
    case form::Kind::padButton:
    case form::Kind::checkBox:
        return L"Button";
    case form::Kind::reportPane:
        return reportPaneClass;
    }
    return L"";
}

// The description stores a place as corner and size, while Win32 rectangles hold the edges, with
// right and bottom just past the last pixel.
RECT rectOf(const form::Rect& place) {
    return {place.left, place.top, place.right(), place.bottom()};
}

// Compares a control's place in the window's client coordinates. With sized false only the left
// and top edges count, so the caller may leave the other two as zeros.
void checkPlace(HWND control, HWND window, RECT expected, const std::string& name,
                bool sized = true) {
    const RECT place = driver::placeIn(control, window);
    checkNumber(place.left, expected.left, name + " left");
    checkNumber(place.top, expected.top, name + " top");
    if (!sized)
        return;
    checkNumber(place.right - place.left, expected.right - expected.left, name + " width");
    checkNumber(place.bottom - place.top, expected.bottom - expected.top, name + " height");
}

// Expects the window as it starts: folded, at its design size, nothing solved. It has to run
// before the checks that type, click or resize.
void checkLayout(const RunningTvime& tvime) {
    const SIZE client = driver::clientSize(tvime.main());
    checkNumber(client.cx, form::clientWidth, "client width");
    checkNumber(client.cy, form::foldedHeight, "client height at start");
    checkEqual(driver::textOf(tvime.main()), toWide(form::title), "window caption");

    for (const form::Control& row : form::mainControls) {
        const std::string name = nameOf(row.name);
        const HWND control = tvime.control(idOf(row.name));
        check(control != nullptr, name + " found by its identifier");
        // Without a handle the remaining checks on this row would only repeat the same failure.
        if (control == nullptr)
            continue;
        // Window class names are not case-sensitive, hence the comparison without regard to case.
        check(lstrcmpiW(driver::classOf(control).c_str(), classFor(row.kind)) == 0, name + " kind",
              toUtf8(driver::classOf(control)));
        checkPlace(control, tvime.main(), rectOf(row.place), name);
        if (row.kind != form::Kind::reportPane)
            checkEqual(driver::textOf(control), toWide(row.caption), name + " caption");
        if (row.kind == form::Kind::checkBox)
            checkNumber(SendMessageW(control, BM_GETCHECK, 0, 0), row.checked ? 1 : 0,
                        name + " checked at start");
        check((IsWindowEnabled(control) != FALSE) == row.enabled,
              name + (row.enabled ? " enabled" : " disabled"));
        // While the window is folded, visible and lying in the panel must be exact opposites for
        // each control.
        check((IsWindowVisible(control) != FALSE) == !form::inPanel(row.place),
              name + (form::inPanel(row.place) ? " hidden while folded" : " shown"));
    }
    for (const form::Label& row : form::mainLabels) {
        const std::string name = nameOf(row.name);
        const HWND label = tvime.control(idOf(row.name));
        check(label != nullptr, name + " found by its identifier");
        if (label == nullptr)
            continue;
        check(lstrcmpiW(driver::classOf(label).c_str(), L"Static") == 0, name + " kind");
        // The description gives a label no size, so the zeros stand in for edges that are not
        // compared.
        checkPlace(label, tvime.main(), {row.left, row.top, 0, 0}, name, false);
        checkEqual(driver::textOf(label), toWide(row.text), name + " caption");
        // Windows names a field after the static text just before it.
        if (!row.captions.empty())
            check(GetWindow(tvime.control(idOf(row.captions)), GW_HWNDPREV) == label,
                  name + " comes just before " + nameOf(row.captions));
    }
    checkNumber(SendMessageW(tvime.pane(), paneLineCountMessage, 0, 0), 0,
                "report pane empty at start");
}

// ---- Tab order: the controls that take the focus, in the order of the description; Tab
// walks the enabled ones that show, and only a focused button has the default border.

bool hasDefaultBorder(HWND button) {
    // The button type is a number in the low bits, not a flag, so it has to be masked and compared
    // whole. BS_AUTOCHECKBOX is 3 and BS_DEFPUSHBUTTON is 1: testing the single bit would take a
    // check box for a default button.
    return (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// The outer two rings of a button's pixels on the screen, where a default border shows.
std::vector<COLORREF> borderPixels(const RunningTvime& tvime, HWND button) {
    // The pixels are read from the screen itself, so the window must be in view and uncovered. The
    // forced redraw and the pause give the new picture time to reach the screen first.
    tvime.settle();
    RedrawWindow(tvime.main(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    RECT place{};
    GetWindowRect(button, &place);
    const HDC screen = GetDC(nullptr);
    std::vector<COLORREF> pixels;
    // Corner pixels are taken twice, which does no harm since two results are compared in the same
    // order. A button of 30 by 20 gives 60 + 40 pixels for the outer ring and 56 + 36 for the
    // inner one, 192 in all.
    for (int ring = 0; ring < 2; ++ring) {
        const int left = place.left + ring;
        const int top = place.top + ring;
        // The rectangle's right and bottom edges lie one past the last pixel, hence the extra 1.
        const int right = place.right - 1 - ring;
        const int bottom = place.bottom - 1 - ring;
        for (int x = left; x <= right; ++x)
            pixels.insert(pixels.end(), {GetPixel(screen, x, top), GetPixel(screen, x, bottom)});
        for (int y = top; y <= bottom; ++y)
            pixels.insert(pixels.end(), {GetPixel(screen, left, y), GetPixel(screen, right, y)});
    }
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The controls Tab should reach from the entry line, in order, ending back at it.
std::vector<HWND> reachable(const RunningTvime& tvime, bool unfolded) {
    // Keeps the description's order and leaves out disabled controls and, while folded, those in
    // the panel, since Tab skips disabled and hidden windows.
    std::vector<HWND> order;
    for (const form::Control& control : form::mainControls)
        if (control.enabled && (unfolded || !form::inPanel(control.place)))
            order.push_back(tvime.control(idOf(control.name)));
    // The first control is added again at the end, so that the walk also proves that Tab wraps
    // round. This relies on the entry line standing first in the description.
    order.push_back(order.front());
    return order;
}

// Stops at the first wrong step, because each later step would be judged from the wrong control. A
// complete walk counts as a few passes and not one for every Tab.
void walkTab(const RunningTvime& tvime, bool unfolded) {
    const std::string state = unfolded ? " (unfolded)" : " (folded)";
    const std::vector<HWND> order = reachable(tvime, unfolded);
    const HWND times = tvime.control(idOf("Button4"));
    // Taken before the walk, while "·" does not have the focus. The same pixels are compared at
    // the end, to catch a border that stays on the screen although the style is right again.
    const std::vector<COLORREF> before = borderPixels(tvime, times);
    tvime.click(order.front());
    check(tvime.focus() == order.front(), "a click in the entry line gives it the focus" + state);
    for (std::size_t step = 1; step < order.size(); ++step) {
        tvime.pressKey(VK_TAB);
        const HWND at = tvime.focus();
        if (at != order[step]) {
            check(false,
                  "Tab from control " + std::to_string(GetDlgCtrlID(order[step - 1])) + state,
                  "reached " + std::to_string(GetDlgCtrlID(at)) + ", expected " +
                      std::to_string(GetDlgCtrlID(order[step])));
            return;
        }
        // After each Tab every button but the focused one is examined, so a default border left on
        // the button just passed is noticed at once.
        for (const form::Control& control : form::mainControls) {
            const HWND button = tvime.control(idOf(control.name));
            if ((control.kind == form::Kind::button || control.kind == form::Kind::padButton) &&
                button != at && hasDefaultBorder(button)) {
                check(false, nameOf(control.name) + " keeps the default border" + state,
                      "focus on " + std::to_string(GetDlgCtrlID(at)));
                return;
            }
        }
    }
    check(true, "Tab walks the enabled controls in order and back to the entry line" + state);
    check(borderPixels(tvime, times) == before,
          "\"\u00B7\" looks as before once Tab has passed it" + state);
}

void checkTabOrder(const RunningTvime& tvime) {
    // Tests the style only, so disabled and hidden controls count too. The order in which the
    // children are listed has to match the description's order exactly.
    std::vector<int> walked;
    for (HWND child : driver::childrenOf(tvime.main()))
        if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) != 0)
            walked.push_back(GetDlgCtrlID(child));
    std::vector<int> expected;
    for (const form::Control& control : form::mainControls)
        expected.push_back(idOf(control.name));
    std::string seen;
    for (int id : walked)
        seen += std::to_string(id) + " ";
    check(walked == expected, "tab order", seen);

    walkTab(tvime, false);

    // A click of "·" gives the focus to the entry line; Tab then leaves no border behind.
    const HWND times = tvime.control(idOf("Button4"));
    // The click below goes to the pad key, but the focus is expected here, in the entry line.
    const HWND edit = tvime.control(idOf("Edit1"));
    const std::vector<COLORREF> before = borderPixels(tvime, times);
    tvime.click(times, 5, 5);
    check(tvime.focus() == edit, "a click of \"\u00B7\" leaves the focus in the entry line");
    tvime.pressKey(VK_TAB);
    check(borderPixels(tvime, times) == before, "\"\u00B7\" looks as before after a click and Tab");
    // The click on "·" is a pad key's click and so changes the entry line; it is emptied for the
    // checks that follow.
    driver::setText(edit, L"");

    // The first click folds the panel out for the longer walk and the second folds it away again,
    // as the following checks expect.
    SendMessageW(tvime.control(idOf("CheckBox13")), BM_CLICK, 0, 0);
    walkTab(tvime, true);
    SendMessageW(tvime.control(idOf("CheckBox13")), BM_CLICK, 0, 0);
}

// ---- The input pad appends at the end, whatever is selected, and leaves the caret there.

void checkInputPad(const RunningTvime& tvime) {
    // Each pad key starts from the same text with a selection in its middle. Replacing the
    // selection, or inserting at the caret, would give a different text from appending.
    const HWND edit = tvime.control(idOf("Edit1"));
    for (const form::Control& row : form::mainControls) {
        if (row.kind != form::Kind::padButton)
            continue;
        const std::string name = nameOf(row.name);
        driver::setText(edit, L"x=12");
        SendMessageW(edit, EM_SETSEL, 1, 3); // "=1" selected in the middle
        SendMessageW(tvime.control(idOf(row.name)), BM_CLICK, 0, 0);
        const std::wstring expected = L"x=12" + toWide(row.caption);
        checkEqual(driver::textOf(edit), expected, name + " appends its character at the end");
        DWORD from = 0;
        DWORD to = 0;
        // EM_GETSEL is a system message, so Windows carries the two results back between the
        // processes. Pointers to local variables work here, as they would not in a message the
        // program defines itself.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        // Equal ends mean that nothing is selected. After "x=12" and a caption of one character,
        // both have to be 5.
        check(from == expected.size() && to == expected.size(),
              name + " leaves the caret at the end, nothing selected",
              std::to_string(from) + ".." + std::to_string(to));
    }
    driver::setText(edit, L"");
}

// ---- Solves typed in and sent with Enter show the engine's own report.

struct SolveCase {
    // A row describes the same settings twice: as clicks on the check boxes for the window, and as
    // a change of the option table for the engine. The two must agree, or the reports differ for a
    // reason that lies in the table.
    const char* name;
    const wchar_t* equation;
    std::vector<int> checkBoxesClicked;
    std::function<void(tvime::OptionTable&)> sameSettings;
};

const SolveCase solveCases[] = {
    {"sum with the start values", L"x+2=5", {}, [](tvime::OptionTable&) {}},
    {"canonical notation kept", L"x+2=5", {1}, [](tvime::OptionTable& o) { o.checkBox1 = u"1"; }},
    {"resolution section, no working",
     L"(2\u00B7x)-1=7",
     {5, 3, 7},
     [](tvime::OptionTable& o) {
         // A click turns a box over whatever its state. Box 5 goes on here, while 3 and 7, which
         // are ticked at the start, go off and become "0".
         o.checkBox5 = u"1";
         o.checkBox3 = u"0";
         o.checkBox7 = u"0";
     }},
    {"division shown by approximation",
     L"x=10:4",
     {10},
     [](tvime::OptionTable& o) { o.checkBox10 = u"1"; }},
};

// Because every click turns its box over, a second call with the same list restores the state
// before the first.
void clickAll(const RunningTvime& tvime, const std::vector<int>& boxes) {
    for (int box : boxes)
        SendMessageW(tvime.control(checkBoxId(box)), BM_CLICK, 0, 0);
}

void checkSolves(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND edit = tvime.control(idOf("Edit1"));
    for (const SolveCase& row : solveCases) {
        const std::string name = row.name;
        driver::setText(edit, L"");
        // The boxes are set before the equation is entered, so the solve that Enter starts already
        // sees them.
        clickAll(tvime, row.checkBoxesClicked);
        tvime.type(row.equation);
        tvime.pressEnter();
        const bool settled = tvime.settle();
        check(settled, name + ": the solve ends");
        tvime::OptionTable options;
        row.sameSettings(options);
        const std::wstring expected = expectedReport(row.equation, options);
        // Without this check, an engine and a pane that were both empty would pass the comparison
        // below.
        check(!expected.empty(), name + ": the engine reports");
        checkEqual(receiver.ask(tvime.pane(), paneAllLines), expected, name + ": report pane");
        checkEqual(driver::textOf(edit), std::wstring(row.equation),
                   name + ": entry line unchanged");
        // Turns the same boxes back, so that each row begins from the start values.
        clickAll(tvime, row.checkBoxesClicked);
    }
}

// ---- A refusal shows "Feilmelding" with one OK and keeps the entry line and the report.

struct RefusalCase {
    // One refused equation, the way it is sent, and the message expected. Enter and the solve
    // button are separate ways in, so the empty equation is tried by both.
    const char* name;
    const wchar_t* equation;
    bool byEnter;
    tvime::TextView message;
};

const RefusalCase refusalCases[] = {
    {"empty equation by Enter", L"", true, tvime::messages::oneEqualsSign},
    {"empty equation by the solve button", L"", false, tvime::messages::oneEqualsSign},
    {"two equals signs", L"x=1=2", true, tvime::messages::oneEqualsSign},
};

// Waits for the box titled "Feilmelding" that the main window owns, checks that it shows
// `message` with one OK button, and answers it.
void answerRefusal(const RunningTvime& tvime, tvime::TextView message, const std::string& name) {
    // The lambda stores the handle it finds while it polls. If the time runs out, box is still
    // null and the function gives up after one failed check.
    HWND box = nullptr;
    check(driver::waitFor([&] { return (box = tvime.messageBox(L"Feilmelding")) != nullptr; }),
          name + ": a box titled \"Feilmelding\" owned by the main window");
    if (box == nullptr)
        return;
    std::vector<std::wstring> texts;
    std::vector<HWND> buttons;
    // Sorts the box's children into visible buttons and other windows that have a text. A child
    // without text, such as an icon, belongs to neither, so one text is expected to be left: the
    // message.
    for (HWND child : driver::childrenOf(box)) {
        if (lstrcmpiW(driver::classOf(child).c_str(), L"Button") == 0 && IsWindowVisible(child))
            buttons.push_back(child);
        else if (!driver::textOf(child).empty())
            texts.push_back(driver::textOf(child));
    }
    check(texts.size() == 1 && texts.front() == toWide(message), name + ": the message",
          texts.empty() ? "none" : toUtf8(texts.front()));
    check(buttons.size() == 1 && driver::textOf(buttons.front()) == L"OK",
          name + ": one OK button");
    // Posted, so that the modal box takes the click from its own message loop and this process
    // does not wait inside it.
    PostMessageW(buttons.empty() ? box : buttons.front(), BM_CLICK, 0, 0);
    check(driver::waitFor([&] { return !IsWindow(box); }), name + ": OK closes the box");
    tvime.settle();
}

void checkRefusals(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    // Needs a report already in the pane, since keeping the old report can only be seen when there
    // is one. The check of `before` makes that condition visible.
    const HWND edit = tvime.control(idOf("Edit1"));
    const std::wstring before = receiver.ask(tvime.pane(), paneAllLines);
    check(!before.empty(), "a report is shown before the refusals");
    for (const RefusalCase& row : refusalCases) {
        const std::string name = row.name;
        driver::setText(edit, row.equation);
        // Posted, not sent: the message box is modal and would hold a sent click.
        if (row.byEnter)
            tvime.pressEnter();
        else
            PostMessageW(tvime.control(idOf("Button1")), BM_CLICK, 0, 0);
        answerRefusal(tvime, row.message, name);
        checkEqual(driver::textOf(edit), std::wstring(row.equation), name + ": entry line kept");
        checkEqual(receiver.ask(tvime.pane(), paneAllLines), before,
                   name + ": previous report kept");
    }
}

// ---- The report pane selects and copies.

std::wstring clipboardText(HWND owner) {
    // A clipboard that another program holds gives a telling text in place of the contents, so
    // that the comparison fails with the reason in its message. The handle stays the clipboard's
    // and is not freed.
    std::wstring text;
    if (!OpenClipboard(owner))
        return L"(clipboard busy)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Turns the engine's LF into CR LF: "a\nb" becomes "a\r\nb". The input must have bare LF, since a
// CR already there would be doubled.
std::wstring withCrLf(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

// A text without a line break is returned whole, because find then gives npos and substr takes
// that as everything.
std::wstring firstLine(const std::wstring& text) {
    return text.substr(0, text.find(L'\n'));
}

void checkSelection(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND pane = tvime.pane();
    const std::wstring all = receiver.ask(pane, paneAllLines);
    // The keys and mouse events below are posted, so the pane must be allowed to finish them
    // before it is asked for its selection.
    auto selection = [&] {
        tvime.settle();
        return receiver.ask(pane, paneSelection);
    };

    PostMessageW(pane, WM_CHAR, 1, 1); // Ctrl+A
    checkEqual(selection(), all, "Ctrl+A selects the whole report");
    // Emptied first, so that a text left by an earlier copy cannot pass for the result of this
    // one.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    PostMessageW(pane, WM_CHAR, 3, 1); // Ctrl+C
    tvime.settle();
    checkEqual(clipboardText(nullptr), withCrLf(all), "Ctrl+C copies it with Windows line ends");

    // A drag along the first line, then Shift and a click at its start.
    const LPARAM start = MAKELPARAM(2, 6);
    // Both points lie in the first line, this one to the right of its text, where the caret is
    // expected to stop at the line's end.
    const LPARAM farRight = MAKELPARAM(830, 6);
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, start);
    PostMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, farRight);
    PostMessageW(pane, WM_LBUTTONUP, 0, farRight);
    checkEqual(selection(), firstLine(all), "dragging selects the first line");
    // This click drops the selection and leaves the caret at the end of the first line, which is
    // the fixed end for the Shift+click that follows.
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, farRight);
    PostMessageW(pane, WM_LBUTTONUP, 0, farRight);
    checkEqual(selection(), std::wstring(), "a click drops the selection");
    // The Shift key is given in the message's own flags, because a posted message does not change
    // the keyboard state.
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, start);
    PostMessageW(pane, WM_LBUTTONUP, MK_SHIFT, start);
    checkEqual(selection(), firstLine(all), "Shift and a click stretch the selection");
    // Dragging below the pane selects on into the lines under it.
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, start);
    // A y of 2000 lies below the pane. How many lines that reaches depends on the report, so the
    // result is checked as a beginning of the whole text longer than its first line.
    PostMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(830, 2000));
    PostMessageW(pane, WM_LBUTTONUP, 0, MAKELPARAM(830, 2000));
    const std::wstring dragged = selection();
    check(dragged.size() > firstLine(all).size() && all.compare(0, dragged.size(), dragged) == 0,
          "dragging down selects several whole lines from the start");
}

// ---- "Vis valmeny" folds the option panel out and away.

void checkFolding(const RunningTvime& tvime) {
    // The even number of clicks leaves the window folded, as it was found. Going round twice also
    // shows that the height does not creep with each turn.
    const HWND toggle = tvime.control(idOf("CheckBox13"));
    const int heights[] = {form::unfoldedHeight, form::foldedHeight, form::unfoldedHeight,
                           form::foldedHeight};
    for (int expected : heights) {
        SendMessageW(toggle, BM_CLICK, 0, 0);
        const SIZE client = driver::clientSize(tvime.main());
        checkNumber(client.cy, expected, "client height after a click of \"Vis valmeny\"");
        checkNumber(client.cx, form::clientWidth, "client width stays");
    }
}

// ---- "Om" opens About windows; "Lukk" closes exactly its own.

void checkAbout(const RunningTvime& tvime) {
    // Both clicks are sent one after the other and each returns with its window open, so an About
    // window must not block the main one.
    const HWND about = tvime.control(idOf("Button20"));
    SendMessageW(about, BM_CLICK, 0, 0);
    SendMessageW(about, BM_CLICK, 0, 0);
    std::vector<HWND> open = driver::windowsOf(tvime.processId(), aboutWindowClass);
    checkNumber(static_cast<long long>(open.size()), 2,
                "two About windows after two clicks of \"Om\"");
    // SM_CXSCREEN and SM_CYSCREEN measure the primary screen, so the centring is judged there and
    // not against the main window. For a width of 400 on a screen of 1920, left would be 760.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (HWND window : open) {
        check(GetWindow(window, GW_OWNER) == tvime.main(), "About window owned by the main window");
        check(IsWindowEnabled(window) != FALSE, "About window enabled once shown");
        check((GetWindowLongW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) == 0,
              "About window has no border");
        const SIZE client = driver::clientSize(window);
        checkNumber(client.cx, form::aboutWidth, "About client width");
        checkNumber(client.cy, form::aboutHeight, "About client height");
        RECT rect{};
        GetWindowRect(window, &rect);
        checkNumber(rect.left, (screenWidth - form::aboutWidth) / 2, "About window centred across");
        checkNumber(rect.top, (screenHeight - form::aboutHeight) / 2, "About window centred down");
        // The label and the button are children of the panel, not of the About window itself, so
        // they are reached in two steps.
        const HWND panel = GetDlgItem(window, panelBase + 1);
        check(panel != nullptr, "About window has Panel1");
        if (panel == nullptr)
            continue;
        const form::Label& edition = form::aboutLabel;
        const HWND label = GetDlgItem(panel, idOf(edition.name));
        const HWND close = GetDlgItem(panel, idOf(form::aboutClose.name));
        checkEqual(driver::textOf(label), toWide(edition.text), "Label3 caption");
        // The position is still measured from the About window's client area, though the label's
        // parent is the panel.
        checkPlace(label, window, {edition.left, edition.top, 0, 0}, "Label3", false);
        checkEqual(driver::textOf(close), toWide(form::aboutClose.caption), "Button1 caption");
        checkPlace(close, window, rectOf(form::aboutClose.place), "About Button1");
    }
    // The loop below indexes exactly two windows.
    if (open.size() != 2)
        return;
    // The lower one first, then the other: each "Lukk" closes its own window.
    for (std::size_t remaining = 2; remaining-- > 0;) {
        // The loop's test compares before it counts down, so remaining takes the values 1 and 0
        // here. It serves both as the index of the window to close and as the number that should
        // be left afterwards.
        const HWND window = open[remaining];
        SendMessageW(GetDlgItem(GetDlgItem(window, panelBase + 1), idOf(form::aboutClose.name)),
                     BM_CLICK, 0, 0);
        check(!IsWindow(window), "\"Lukk\" closes its About window");
        checkNumber(
            static_cast<long long>(driver::windowsOf(tvime.processId(), aboutWindowClass).size()),
            static_cast<long long>(remaining), "About windows still open");
    }
}

// ---- A long solve: the window keeps answering and shows the busy cursor.

void checkLongSolve(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    // Two factors of twenty digits make the solve long enough to be seen running. If it ended
    // before the next check, that check would fail, so a shorter equation will not do.
    const HWND edit = tvime.control(idOf("Edit1"));
    const std::wstring equation = L"x=98765432109876543210\u00B712345678901234567890";
    driver::setText(edit, equation);
    // Sent on purpose: the call returns when the click is handled, and the solve must then still
    // be going on.
    SendMessageW(tvime.control(idOf("Button1")), BM_CLICK, 0, 0);
    check(tvime.solving(), "the solve runs on after the click returns");
    DWORD_PTR answer = 0;
    // WM_NULL asks for nothing, but an answer shows that the window's thread is still taking
    // messages. The call gives 0 when the window hangs or five seconds pass.
    const LRESULT answered =
        SendMessageTimeoutW(tvime.main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    check(answered != 0, "the window answers during the solve");
    // WM_SETCURSOR answered with TRUE means that the window has chosen the cursor itself and that
    // default handling should stop.
    const LRESULT cursorSet =
        SendMessageW(tvime.main(), WM_SETCURSOR, reinterpret_cast<WPARAM>(tvime.main()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // The solve may end between the two calls, so the answer only counts if the solve is still
    // running after it was given.
    check(!tvime.solving() || cursorSet == TRUE, "the busy cursor is set during the solve");
    check(tvime.settle(), "the long solve ends");
    const std::wstring report = receiver.ask(tvime.pane(), paneAllLines);
    checkEqual(report, expectedReport(equation, tvime::OptionTable{}), "the long report in full");
    // The lines are joined by LF with none after the last, so there is one line more than there
    // are breaks.
    checkNumber(SendMessageW(tvime.pane(), paneLineCountMessage, 0, 0),
                static_cast<long long>(std::count(report.begin(), report.end(), L'\n') + 1),
                "line count of the long report");
}

// ---- The focus comes back to the control that had it when a box or an About window closes.

HWND closeButtonOf(HWND about) {
    return GetDlgItem(GetDlgItem(about, panelBase + 1), idOf(form::aboutClose.name));
}

// Gives the first About window found, or null when the time runs out. With an older one still open
// it could return that one, so callers close each before they ask for the next.
HWND waitForAbout(const RunningTvime& tvime) {
    HWND about = nullptr;
    driver::waitFor([&] {
        const auto open = driver::windowsOf(tvime.processId(), aboutWindowClass);
        about = open.empty() ? nullptr : open.front();
        return about != nullptr;
    });
    return about;
}

void checkFocusAfterRefusal(const RunningTvime& tvime) {
    const HWND edit = tvime.control(idOf("Edit1"));
    driver::setText(edit, L"");
    // A click and keys sent to the focus are used here, not a text set directly, because the focus
    // and the caret are what is being tested.
    tvime.click(edit);
    tvime.typeAtFocus(L"x=");
    tvime.pressKey(VK_RETURN, L'\r');
    HWND box = nullptr;
    check(driver::waitFor([&] { return (box = tvime.messageBox(L"Feilmelding")) != nullptr; }),
          "\"x=\" and Enter: a refusal box");
    if (box == nullptr)
        return;
    for (HWND child : driver::childrenOf(box))
        if (driver::textOf(child) == L"OK")
            PostMessageW(child, BM_CLICK, 0, 0);
    check(driver::waitFor([&] { return !IsWindow(box); }), "OK closes the refusal box");
    tvime.settle();
    check(tvime.focus() == edit, "after the refusal box the entry line has the focus again");
    // Typing "5" has to give "x=5". That shows more than the focus: had the return of the focus
    // selected the text, the "5" would have replaced "x=".
    tvime.typeAtFocus(L"5");
    checkEqual(driver::textOf(edit), std::wstring(L"x=5"),
               "typing after the refusal box goes on in the entry line");
    driver::setText(edit, L"");
}

// Enter on a focused pad button solves and appends nothing.
void checkEnterOnPadButton(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND edit = tvime.control(idOf("Edit1"));
    const HWND plus = tvime.control(idOf("Button2"));
    const std::wstring equation = L"x+2=5";
    driver::setText(edit, equation);
    tvime.click(edit);
    // The number of controls bounds the loop, so a Tab order that never reaches "+" ends in the
    // failed check below and not in an endless loop.
    for (std::size_t step = 0; step < form::mainControls.size() && tvime.focus() != plus; ++step)
        tvime.pressKey(VK_TAB);
    check(tvime.focus() == plus, "Tab reaches the \"+\" key");
    tvime.pressKey(VK_RETURN, L'\r');
    check(tvime.settle(), "Enter on \"+\": the solve ends");
    // A focused button often takes Enter as its own click. Here that would have given "x+2=5+", so
    // the unchanged text shows that Enter went to the solve.
    checkEqual(driver::textOf(edit), equation, "Enter on \"+\" appends nothing");
    checkEqual(receiver.ask(tvime.pane(), paneAllLines),
               expectedReport(equation, tvime::OptionTable{}), "Enter on \"+\" solves");
    driver::setText(edit, L"");
}

// A key as the window sees it: the virtual key code, and the character the keyboard makes of it.
struct CloseKey {
    const char* name;
    WPARAM key;
    wchar_t character;
};

const CloseKey closeKeys[] = {
    {"Esc", VK_ESCAPE, L'\x1B'},
    {"Enter", VK_RETURN, L'\r'},
    {"Space", VK_SPACE, L' '},
};

// "Om" pressed with Space opens an About window with "Lukk" focused; each key closes it and
// the focus goes back to "Om".
void checkAboutKeys(const RunningTvime& tvime) {
    // Each round starts with "Om" focused, since Space is what opens the next window. The last
    // check of one round is therefore the precondition of the next.
    const HWND om = tvime.control(idOf("Button20"));
    tvime.click(om);
    HWND about = waitForAbout(tvime);
    check(about != nullptr, "a click of \"Om\" opens an About window");
    if (about == nullptr)
        return;
    // Closed with the button first, so that the rounds below can tell a fault in a key from a
    // fault in closing as such.
    PostMessageW(closeButtonOf(about), BM_CLICK, 0, 0);
    check(driver::waitFor([&] { return !IsWindow(about); }), "\"Lukk\" closes it");
    tvime.settle();
    check(tvime.focus() == om, "after the About window \"Om\" has the focus again");
    for (const CloseKey& row : closeKeys) {
        const std::string name = row.name;
        tvime.pressKey(VK_SPACE, L' ');
        about = waitForAbout(tvime);
        check(about != nullptr, "Space on \"Om\" opens an About window (" + name + ")");
        if (about == nullptr)
            return;
        // The window may be found before its focus is in place, so the program gets time to finish
        // opening it.
        tvime.settle();
        check(tvime.focus() == closeButtonOf(about), "\"Lukk\" has the focus (" + name + ")");
        tvime.pressKey(row.key, row.character);
        check(driver::waitFor([&] { return !IsWindow(about); }, 5000),
              name + " closes the About window");
        tvime.settle();
        check(tvime.focus() == om, "after " + name + " \"Om\" has the focus again");
    }
}

// ---- Right-click menus in Nynorsk, and Ctrl+A in every edit.

// Opens the control's right-click menu, reads its entries, and chooses its last entry (or the
// one `fromEnd` entries up from the end, separators not counted) with the keyboard.
std::wstring chooseLastEntry(const RunningTvime& tvime, driver::TextReceiver& receiver,
                             HWND control, int fromEnd = 1) {
    // WM_CONTEXTMENU carries a point on the screen, not in the control, hence the window
    // rectangle.
    RECT place{};
    GetWindowRect(control, &place);
    // Posted, because an open menu runs its own message loop and would hold a sent message until
    // it closed.
    PostMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control),
                 MAKELPARAM(place.left + 10, place.top + 10));
    std::vector<HWND> menus;
    // "#32768" is the system's window class for menus. The search is limited to this process, so
    // another program's open menu is not taken for ours.
    driver::waitFor([&] {
        menus = driver::windowsOf(tvime.processId(), L"#32768");
        return !menus.empty();
    });
    if (menus.empty())
        return L"(no menu)";
    // The entries have to be read while the menu is open, before the keys below close it.
    const std::wstring entries =
        receiver.ask(tvime.main(), menuSendEntriesMessage, openMenuEntries);
    // The first Up in a menu with nothing highlighted goes to the last entry, and each further one
    // goes one up. With 3, in the entry line's menu, that passes "select all" and "remove" and
    // stops at "paste".
    for (int up = 0; up < fromEnd; ++up)
        PostMessageW(menus.front(), WM_KEYDOWN, VK_UP, 1);
    PostMessageW(menus.front(), WM_KEYDOWN, VK_RETURN, 1);
    driver::waitFor([&] { return !IsWindowVisible(menus.front()); });
    tvime.settle();
    return entries;
}

// The break goes between entries only, so neither end has one: "a" and "b" give "a\nb".
std::wstring joinedEntries(const std::vector<std::wstring>& entries) {
    std::wstring joined;
    for (const std::wstring& entry : entries)
        joined += (joined.empty() ? L"" : L"\n") + entry;
    return joined;
}

std::pair<DWORD, DWORD> selectionOf(HWND edit) {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    return {from, to};
}

void checkMenus(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    namespace texts = tvime::menuTexts;
    // The comparison covers the texts and their order at once, with one entry to a line.
    const std::wstring editEntries =
        joinedEntries({toWide(texts::undo), toWide(texts::cut), toWide(texts::copy),
                       toWide(texts::paste), toWide(texts::remove), toWide(texts::selectAll)});
    // Folded out, so that the edits in the panel can be clicked; the same click after the loop
    // folds the window again.
    SendMessageW(tvime.control(idOf("CheckBox13")), BM_CLICK, 0, 0);
    for (const form::Control& row : form::mainControls) {
        if (row.kind != form::Kind::edit || !row.enabled)
            continue;
        const std::string name = nameOf(row.name);
        const HWND edit = tvime.control(idOf(row.name));
        // Remembered and put back at the end of the row, because the edits in the panel hold
        // settings that later solves read.
        const std::wstring text = driver::textOf(edit);
        driver::setText(edit, L"x=12");
        tvime.click(edit);
        checkEqual(chooseLastEntry(tvime, receiver, edit), editEntries, name + " menu");
        check(selectionOf(edit) == std::pair<DWORD, DWORD>(0, 4),
              name + ": \"Merk alt\" selects the whole text");
        // This click drops the selection the menu has just made; otherwise Ctrl+A could do nothing
        // and still pass.
        tvime.click(edit);
        // Ctrl+A, as the keyboard translates it: the character 1.
        PostMessageW(tvime.focus(), WM_CHAR, 1, 1);
        tvime.settle();
        check(selectionOf(edit) == std::pair<DWORD, DWORD>(0, 4),
              name + ": Ctrl+A selects the whole text");
        // Character 1 must be taken as a command. An edit that let it through would hold it as
        // text, or put it in place of the selection.
        checkEqual(driver::textOf(edit), std::wstring(L"x=12"), name + ": Ctrl+A types nothing");
        driver::setText(edit, text);
    }
    SendMessageW(tvime.control(idOf("CheckBox13")), BM_CLICK, 0, 0);

    const HWND pane = tvime.pane();
    tvime.click(pane);
    checkEqual(chooseLastEntry(tvime, receiver, pane),
               joinedEntries({toWide(texts::copy), toWide(texts::selectAll)}), "report pane menu");
    // Both sides are asked from the pane, so the check holds whatever report is shown at this
    // point.
    checkEqual(receiver.ask(pane, paneSelection), receiver.ask(pane, paneAllLines),
               "the pane's \"Merk alt\" selects the whole report");
}

// How many pixels of a window's client area on the screen are dark, as text is.
int darkPixels(const RunningTvime& tvime, HWND window) {
    // Looks at what really reached the screen, since an edit can report the right text and still
    // draw nothing. The window must be uncovered.
    tvime.settle();
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW);
    Sleep(300);
    const SIZE size = driver::clientSize(window);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes the bitmap's rows run from the top down.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel takes four bytes and the rows have no padding, so the loop below can run
    // through the whole picture in steps of 4.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, size.cx, size.cy, screen, origin.x, origin.y, SRCCOPY);
    // GDI may still be holding the copy in its batch; flushing it makes sure the bits are written
    // before they are read directly.
    GdiFlush();
    int dark = 0;
    const auto* pixel = static_cast<const std::uint8_t*>(bits);
    // The bytes come as blue, green, red and one unused. A pixel counts as dark only when all
    // three colours are below half, so a strong pure colour does not count.
    for (long at = 0; at < static_cast<long>(size.cx) * size.cy; ++at, pixel += 4)
        if (pixel[0] < 0x80 && pixel[1] < 0x80 && pixel[2] < 0x80)
            ++dark;
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return dark;
}

// ---- A long entry line shows where its caret is: its end while typing, its start on Home.

void checkLongEntryLine(const RunningTvime& tvime) {
    const HWND edit = tvime.control(idOf("Edit1"));
    std::wstring sum = L"x=";
    // Builds "x=1+2+3+" and so on until it has at least 300 characters. It then ends in "+", and
    // the "1" added below completes the sum.
    for (int term = 1; sum.size() < 300; ++term)
        sum += std::to_wstring(term) + L"+";
    sum += L"1";
    // Two signs that the end shows: in an edit of one line EM_GETFIRSTVISIBLELINE gives the first
    // visible character, which must be past 0, and the last character must lie within the client
    // width.
    const auto endShows = [&] {
        const auto first = static_cast<long long>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
        const LRESULT last = SendMessageW(edit, EM_POSFROMCHAR, sum.size() - 1, 0);
        // The position is packed in 16 bits and is negative for a character scrolled out on the
        // left. The cast to short keeps that sign: 0xFFF6 becomes -10, not 65526.
        const int x = static_cast<short>(LOWORD(last));
        return first > 0 && last != -1 && x >= 0 && x < driver::clientSize(edit).cx;
    };
    driver::setText(edit, L"");
    tvime.click(edit);
    tvime.typeAtFocus(sum);
    check(endShows(), "typing a 300-character sum shows its end");
    check(darkPixels(tvime, edit) > 0, "the typed sum is drawn");
    // Home must bring the view back to character 0, and End must then scroll away from it again.
    tvime.pressKey(VK_HOME);
    checkNumber(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0, "Home shows its start");
    check(darkPixels(tvime, edit) > 0, "the sum's start is drawn");
    tvime.pressKey(VK_END);
    check(endShows(), "End shows its end again");
    check(darkPixels(tvime, edit) > 0, "the sum's end is drawn");
    // The last character is left out, so that the one added by the pad key brings the length back
    // to that of the sum, and endShows still asks about the last character.
    driver::setText(edit, sum.substr(0, sum.size() - 1));
    SendMessageW(tvime.control(idOf("Button9")), BM_CLICK, 0, 0);
    tvime.settle();
    check(endShows(), "a pad key at the end of a long line shows that end");
    driver::setText(edit, L"");
}

// ---- The report pane's lines stand at the window's line pitch.

void checkLinePitch(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    // The report's first five lines are compared with a selection made by mouse at computed
    // heights, so a pitch that differs from the description's shows up as a wrong number of lines.
    const HWND pane = tvime.pane();
    const std::wstring all = receiver.ask(pane, paneAllLines);
    PostMessageW(pane, WM_VSCROLL, SB_TOP, 0);
    constexpr int lines = 5;
    std::wstring firstLines;
    std::size_t at = 0;
    // After the loop `at` is the fifth line break. Each search starts one past the previous break,
    // and a report that is too short ends the loop with npos.
    for (int line = 0; line < lines && at != std::wstring::npos; ++line)
        at = all.find(L'\n', at == 0 ? 0 : at + 1);
    check(at != std::wstring::npos, "the report has more lines than the pitch test needs");
    if (at == std::wstring::npos)
        return;
    constexpr int margin = ReportPane::textMargin;
    tvime.click(pane, 1, margin + 1);
    // Five and a half pitches below the margin is the middle of the sixth line, and x = 1 is its
    // first column. The selection thus ends before that line and holds five lines with their
    // breaks.
    tvime.click(pane, 1, margin + lines * form::paneLinePitch + form::paneLinePitch / 2, MK_SHIFT);
    tvime.settle();
    checkEqual(receiver.ask(pane, paneSelection), all.substr(0, at + 1),
               "a Shift+click five line pitches down selects five whole lines");
}

// ---- Resizing: the minimum size; extra width to the entry line and the pane, extra height
// to the pane, the panel under it and, folded, hidden.

SIZE frameOf(HWND window) {
    // What the caption and the borders add to the client area, taken as the difference between the
    // outer and the inner size.
    RECT outer{};
    GetWindowRect(window, &outer);
    const SIZE client = driver::clientSize(window);
    return {outer.right - outer.left - client.cx, outer.bottom - outer.top - client.cy};
}

// SetWindowPos takes the outer size, so the frame is added. The window may refuse a size below its
// minimum, which is why callers read the size back.
void setClientSize(const RunningTvime& tvime, int width, int height) {
    const SIZE frame = frameOf(tvime.main());
    SetWindowPos(tvime.main(), nullptr, 0, 0, width + frame.cx, height + frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    tvime.settle();
}

// A positive shift moves the panel down from its place in the description, a negative one up. The
// place is checked even when the panel is hidden, since resizing has to carry it along.
void checkPanelAt(const RunningTvime& tvime, int shift, bool shown, const std::string& state) {
    for (const form::Control& row : form::mainControls) {
        if (!form::inPanel(row.place))
            continue;
        const HWND control = tvime.control(idOf(row.name));
        check((IsWindowVisible(control) != FALSE) == shown,
              nameOf(row.name) + (shown ? " shown " : " hidden ") + state);
        checkNumber(driver::placeIn(control, tvime.main()).top, row.place.top + shift,
                    nameOf(row.name) + " top " + state);
    }
}

// Works through the sizes in order, and each step starts from the state the one before has left:
// enlarged, unfolded, least size, design size, maximised, restored.
void checkResizing(const RunningTvime& tvime) {
    const HWND toggle = tvime.control(idOf("CheckBox13"));
    const form::Rect entry = form::findControl("Edit1")->place;
    const form::Rect pane = form::reportPane.place;
    // Asks for far less than the window allows, so the size that results is the minimum itself.
    setClientSize(tvime, 300, 200);
    SIZE client = driver::clientSize(tvime.main());
    checkNumber(client.cx, form::clientWidth, "least client width");
    checkNumber(client.cy, form::minimumHeight(false), "least client height, folded");

    // Different amounts across and down, so that a mix-up of the two directions cannot pass.
    const int wider = 200;
    const int higher = 100;
    setClientSize(tvime, form::clientWidth + wider, form::foldedHeight + higher);
    // Asks for the handle and the place anew on each call, so it always gives the size at that
    // moment.
    const auto size = [&](const char* name) {
        const RECT place = driver::placeIn(tvime.control(idOf(name)), tvime.main());
        return SIZE{place.right - place.left, place.bottom - place.top};
    };
    checkNumber(size("Edit1").cx, entry.width + wider, "enlarged: the entry line takes the width");
    checkNumber(size("RichEdit1").cx, pane.width + wider, "enlarged: the pane takes the width");
    checkNumber(size("RichEdit1").cy, pane.height + higher, "enlarged: the pane takes the height");
    checkPlace(toggle, tvime.main(), rectOf(form::findControl("CheckBox13")->place),
               "enlarged: CheckBox13");
    checkPanelAt(tvime, higher, false, "when enlarged and folded");

    SendMessageW(toggle, BM_CLICK, 0, 0);
    tvime.settle();
    // Unfolding adds the panel's height to the client area and must not take it from the pane,
    // which therefore keeps its enlarged height below.
    checkNumber(driver::clientSize(tvime.main()).cy, form::unfoldedHeight + higher,
                "enlarged and unfolded: the panel's height added");
    checkNumber(size("RichEdit1").cy, pane.height + higher, "enlarged and unfolded: the pane");
    checkPanelAt(tvime, higher, true, "when enlarged and unfolded");
    setClientSize(tvime, 300, 200);
    checkNumber(driver::clientSize(tvime.main()).cy, form::minimumHeight(true),
                "least client height, unfolded");
    // Folding and going back to the design size undoes the steps so far, because the maximised
    // window is later restored to this size.
    SendMessageW(toggle, BM_CLICK, 0, 0);
    setClientSize(tvime, form::clientWidth, form::foldedHeight);
    client = driver::clientSize(tvime.main());
    check(client.cx == form::clientWidth && client.cy == form::foldedHeight,
          "the design size again");
    checkPanelAt(tvime, 0, false, "folded at the design size");

    // Maximised, the window keeps its size when unfolded: the pane makes room for the panel.
    PostMessageW(tvime.main(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    tvime.settle();
    // The maximised size depends on the screen, so the expected numbers below are worked out from
    // it and not fixed.
    const SIZE maximised = driver::clientSize(tvime.main());
    check(IsZoomed(tvime.main()) && maximised.cy > form::foldedHeight, "maximised");
    checkNumber(size("Edit1").cx, entry.width + maximised.cx - form::clientWidth,
                "maximised: the entry line takes the width");
    SendMessageW(toggle, BM_CLICK, 0, 0);
    tvime.settle();
    checkNumber(driver::clientSize(tvime.main()).cy, maximised.cy,
                "maximised and unfolded: the height stays");
    // The panel stays at the bottom edge, so it moves by the difference between this height and
    // the unfolded design height. At 1000 against a design of 600, it would stand 400 lower.
    checkPanelAt(tvime, maximised.cy - form::unfoldedHeight, true, "when maximised and unfolded");
    SendMessageW(toggle, BM_CLICK, 0, 0);
    tvime.settle();
    // Folded again, the pane gets all the height beyond the folded design size, the panel's share
    // included.
    checkNumber(size("RichEdit1").cy, pane.height + maximised.cy - form::foldedHeight,
                "maximised and folded again: the pane takes the height back");
    PostMessageW(tvime.main(), WM_SYSCOMMAND, SC_RESTORE, 0);
    tvime.settle();
    client = driver::clientSize(tvime.main());
    check(client.cx == form::clientWidth && client.cy == form::foldedHeight,
          "restored to the design size");
}

// ---- Screen readers: every control's Nynorsk name, and the pane's whole text, through oleacc.

IAccessible* accessibleOf(HWND control) {
    // The object comes back with a reference that the caller must release. Null means that the
    // window offered none.
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return nullptr;
    return accessible;
}

// Takes over the string and frees it, so it must not be used afterwards. A null string gives
// "(none)", and SysFreeString accepts null too.
std::wstring takeText(BSTR text) {
    std::wstring taken = text != nullptr ? std::wstring(text, SysStringLen(text)) : L"(none)";
    SysFreeString(text);
    return taken;
}

// The roles a screen reader is told. The report pane counts as text like an edit, although its
// window class is the program's own.
long roleOf(form::Kind kind) {
    switch (kind) {
    case form::Kind::edit:
    case form::Kind::reportPane:
        return ROLE_SYSTEM_TEXT;
    case form::Kind::button:
    case form::Kind::padButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case form::Kind::checkBox:
        return ROLE_SYSTEM_CHECKBUTTON;
    }
    return 0;
}

void checkAccessibility(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    VARIANT self{};
    self.vt = VT_I4;
    // CHILDID_SELF asks about the object itself and not one of its parts.
    self.lVal = CHILDID_SELF;
    for (const form::Control& row : form::mainControls) {
        const std::string name = nameOf(row.name);
        IAccessible* accessible = accessibleOf(tvime.control(idOf(row.name)));
        check(accessible != nullptr, name + " has an accessible object");
        if (accessible == nullptr)
            continue;
        BSTR spoken = nullptr;
        accessible->get_accName(self, &spoken);
        checkEqual(takeText(spoken), toWide(row.accessibleName), name + " accessible name");
        VARIANT role{};
        accessible->get_accRole(self, &role);
        // A role may also be given as a string; then -1 stands in, which matches none of the
        // expected roles.
        checkNumber(role.vt == VT_I4 ? role.lVal : -1, roleOf(row.kind), name + " accessible role");
        if (row.kind == form::Kind::checkBox) {
            VARIANT state{};
            accessible->get_accState(self, &state);
            // The state is a set of flags, so only the checked bit is tested; a box may be focused
            // or focusable at the same time.
            const bool ticked = state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_CHECKED) != 0;
            check(ticked == row.checked,
                  name + (row.checked ? " reads as ticked" : " reads as not ticked"));
        }
        if (row.kind == form::Kind::reportPane) {
            BSTR value = nullptr;
            accessible->get_accValue(self, &value);
            // The pane's value must be the whole report and not only the lines in view.
            checkEqual(takeText(value), receiver.ask(tvime.pane(), paneAllLines),
                       "the report pane's accessible text is the report");
        }
        accessible->Release();
    }

    // "Vis valmeny" pressed through its accessible object folds the panel out, as a click does.
    const HWND toggle = tvime.control(idOf("CheckBox13"));
    IAccessible* accessible = accessibleOf(toggle);
    check(accessible != nullptr, "\"Vis valmeny\" has an accessible object");
    if (accessible == nullptr)
        return;
    // First out, then away, so the window is folded again for the checks that follow.
    for (const int height : {form::unfoldedHeight, form::foldedHeight}) {
        check(SUCCEEDED(accessible->accDoDefaultAction(self)),
              "\"Vis valmeny\" takes its default action");
        tvime.settle();
        checkNumber(driver::clientSize(tvime.main()).cy, height,
                    "the default action of \"Vis valmeny\" folds the panel out or away");
    }
    accessible->Release();
}

// ---- On a short screen (run with --fit): the window fits the work area folded and unfolded,
// with every control of the panel on it, and a second window does not open over the first.

bool inside(const RECT& inner, const RECT& outer) {
    // Edges that coincide count as inside, so a window may fill the area exactly.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string describe(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// All rectangles here are in screen coordinates, so they can be compared without conversion.
// Hidden children are skipped: folded, the panel's controls need not fit.
void checkEverythingShows(const RunningTvime& tvime, const RECT& area, const std::string& state) {
    RECT outer{};
    GetWindowRect(tvime.main(), &outer);
    check(inside(outer, area), "the window lies on the work area " + state, describe(outer));
    for (HWND child : driver::childrenOf(tvime.main())) {
        if (!IsWindowVisible(child))
            continue;
        RECT place{};
        GetWindowRect(child, &place);
        check(inside(place, area) && inside(place, outer),
              "control " + std::to_string(GetDlgCtrlID(child)) + " on the screen " + state,
              describe(place));
    }
}

void checkScreenFit(const std::wstring& program) {
    // The work area is the part of the primary screen that the taskbar leaves free.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const std::string screen = std::to_string(area.right - area.left) + "x" +
                               std::to_string(area.bottom - area.top) + " work area";
    std::printf("checking the fit to a %s\n", screen.c_str());
    RunningTvime first(program);
    check(first.main() != nullptr, "Tvime.exe starts on a " + screen);
    if (first.main() == nullptr)
        return;
    first.settle();
    // The greatest client height that still fits: the work area less what the caption and the
    // borders take.
    const int available = area.bottom - area.top - frameOf(first.main()).cy;
    const HWND toggle = first.control(idOf("CheckBox13"));
    const auto paneHeight = [&] {
        const RECT place = driver::placeIn(first.pane(), first.main());
        return static_cast<long long>(place.bottom - place.top);
    };
    // Folded comes twice, to show that the pane gets back what it gave up for the panel.
    for (const bool unfolded : {false, true, false}) {
        const std::string state = (unfolded ? "unfolded on a " : "folded on a ") + screen;
        // Clicks only when the box does not already have the wanted state, since a click would
        // otherwise turn it the wrong way.
        if (unfolded != (SendMessageW(toggle, BM_GETCHECK, 0, 0) == BST_CHECKED))
            SendMessageW(toggle, BM_CLICK, 0, 0);
        first.settle();
        // The expected height and the pane's loss come from the layout's own function, so this
        // compares the running window with the rule and not with fixed numbers.
        const form::Fit fit = form::fitHeight(unfolded, available);
        checkNumber(driver::clientSize(first.main()).cy, fit.clientHeight,
                    "client height " + state);
        checkNumber(paneHeight(), form::reportPane.place.height - fit.paneShrink,
                    "the pane gives up the difference " + state);
        // What the pane gives up is also how far the panel moves up, hence the minus sign.
        checkPanelAt(first, -fit.paneShrink, unfolded, state);
        checkEverythingShows(first, area, state);
    }
    // Started while the first is still open, because only then is there a window it could cover.
    RunningTvime second(program);
    check(second.main() != nullptr, "a second Tvime.exe starts");
    if (second.main() == nullptr)
        return;
    second.settle();
    RECT one{};
    RECT two{};
    GetWindowRect(first.main(), &one);
    GetWindowRect(second.main(), &two);
    check(one.left != two.left || one.top != two.top,
          "the second window does not open right over the first", describe(two));
    check(inside(two, area), "the second window lies on the work area", describe(two));
}

// ---- The table of behaviour cases every front end plays (tests/behaviour/cases.txt), each
// row in a fresh window, with keyboard and mouse input as the system delivers it.

struct BehaviourCase {
    // One row of the table: the steps to play and what should be seen afterwards. The members
    // stand in the order of the six fields, and a focus of "-" leaves the focus unchecked.
    std::string name;
    std::vector<std::string> steps;
    std::string entry;
    std::string focus;
    long long solves = 0;
    std::string box;
};

// The CR is among the stripped characters because the table is read as bytes, so lines may still
// end in CR LF. A text of blanks alone gives an empty string.
std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// Empty parts are kept: "a||b" gives "a", "" and "b". Five bars thus always make six fields, even
// when some are blank, and readCases relies on that.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next - at));
        if (next == std::string::npos)
            return parts;
        at = next + 1;
    }
}

std::wstring fromUtf8(const std::string& bytes) {
    // The first call only measures and the second fills. The length is passed on, so no
    // terminating zero is counted or written, and an empty input gives an empty text.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        size);
    return text;
}

// Skips blank lines and those starting with "#". A row without exactly six fields counts as a
// failure and is left out, while the rest are still read.
std::vector<BehaviourCase> readCases(const std::wstring& path) {
    std::vector<BehaviourCase> cases;
    FILE* file = _wfopen(path.c_str(), L"rb");
    check(file != nullptr, "the behaviour table opens", toUtf8(path));
    if (file == nullptr)
        return cases;
    std::string content;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        content.append(buffer, read);
    std::fclose(file);
    for (const std::string& raw : split(content, '\n')) {
        const std::string line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string> fields = split(line, '|');
        check(fields.size() == 6, "a behaviour row has six fields", line);
        if (fields.size() != 6)
            continue;
        BehaviourCase row{trimmed(fields[0]),
                          {},
                          trimmed(fields[2]),
                          trimmed(fields[3]),
                          std::atoll(trimmed(fields[4]).c_str()),
                          trimmed(fields[5])};
        // Several spaces in a row split into empty parts, which are dropped. A step therefore
        // cannot contain a space itself; that key is played as "key:space".
        for (const std::string& step : split(trimmed(fields[1]), ' '))
            if (!step.empty())
                row.steps.push_back(step);
        cases.push_back(row);
    }
    return cases;
}

// Makes one press or release. With a character, the key code must be 0 and the UTF-16 unit goes in
// the scan code field; this types it whatever the keyboard layout.
INPUT keyInput(WORD key, bool up, WORD character = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = character != 0 ? 0 : key;
    input.ki.wScan = character;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (character != 0 ? KEYEVENTF_UNICODE : 0);
    return input;
}

// Input goes through the system's queue, behind any posted message: the window has handled it
// once it has had a moment and then handled a posted marker.
void deliver(const RunningTvime& tvime, std::vector<INPUT> inputs) {
    // SendInput reaches whichever window is in the foreground, so the program under test must be
    // there.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Sleep(60);
    tvime.flush();
}

// False means that the name is not in the table, so a misspelt key fails its row and is not passed
// over.
bool pressNamedKey(const RunningTvime& tvime, const std::string& key) {
    const struct {
        const char* name;
        WORD key;
        WORD held;
    } keys[] = {
        {"Return", VK_RETURN, 0},    {"Tab", VK_TAB, 0},
        {"Escape", VK_ESCAPE, 0},    {"space", VK_SPACE, 0},
        {"End", VK_END, 0},          {"BackSpace", VK_BACK, 0},
        {"ctrl+a", 'A', VK_CONTROL}, {"shift+Tab", VK_TAB, VK_SHIFT},
    };
    for (const auto& known : keys) {
        if (key != known.name)
            continue;
        std::vector<INPUT> inputs;
        // The modifier goes down before the key and up after it. All of it is sent in one call, so
        // that no other input comes between.
        if (known.held != 0)
            inputs.push_back(keyInput(known.held, false));
        inputs.push_back(keyInput(known.key, false));
        inputs.push_back(keyInput(known.key, true));
        if (known.held != 0)
            inputs.push_back(keyInput(known.held, true));
        deliver(tvime, inputs);
        return true;
    }
    return false;
}

void clickAt(const RunningTvime& tvime, HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    // Absolute mouse positions run from 0 to 65535 across the primary screen. On a width of 1920,
    // pixel 0 gives 0, pixel 960 gives 32785 and the last one, 1919, gives 65535; half the size is
    // added to round.
    const auto absolute = [](LONG at, int size) {
        return static_cast<LONG>((static_cast<long long>(at) * 65535 + size / 2) / (size - 1));
    };
    INPUT inputs[3]{};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = absolute((place.left + place.right) / 2, GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = absolute((place.top + place.bottom) / 2, GetSystemMetrics(SM_CYSCREEN));
    }
    // The pointer is moved first, so that the press and the release arrive over the control.
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
    deliver(tvime, {std::begin(inputs), std::end(inputs)});
}

std::string focusName(const RunningTvime& tvime) {
    const HWND focus = tvime.focus();
    if (focus == nullptr)
        return "(none)";
    // An identifier is only unique among the children of one window, so the parent is checked
    // before the names are compared.
    if (GetParent(focus) == tvime.main())
        for (const form::Control& control : form::mainControls)
            if (idOf(control.name) == GetDlgCtrlID(focus))
                return nameOf(control.name);
    return "(another window)";
}

// The refusal box is looked for first, so it is the one named if an About window is open too.
std::string boxShown(const RunningTvime& tvime) {
    if (tvime.messageBox(L"Feilmelding") != nullptr)
        return "Feilmelding";
    if (!driver::windowsOf(tvime.processId(), aboutWindowClass).empty())
        return toUtf8(toWide(form::aboutTitle));
    return "none";
}

// A step is "verb" or "verb:argument". False means that it could not be played: an unknown verb or
// key, a control that is not there, or a wait that did not end.
bool playStep(const RunningTvime& tvime, const std::string& step) {
    const std::size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string argument = colon == std::string::npos ? "" : step.substr(colon + 1);
    if (verb == "wait") {
        // The box of a refusal opens as the solve ends; a marker behind it waits for the box.
        return tvime.settle() && tvime.flush();
    }
    if (verb == "click") {
        const HWND control = tvime.control(idOf(argument));
        if (control == nullptr)
            return false;
        clickAt(tvime, control);
        return true;
    }
    if (verb == "type") {
        std::vector<INPUT> inputs;
        // Each UTF-16 unit is sent as its own press and release, all in one batch, so the order is
        // kept.
        for (const wchar_t c : fromUtf8(argument)) {
            inputs.push_back(keyInput(0, false, c));
            inputs.push_back(keyInput(0, true, c));
        }
        deliver(tvime, inputs);
        return true;
    }
    if (verb == "key") {
        const std::size_t star = argument.find('*');
        // An optional count follows a star: "key:Tab*3" presses Tab three times, and without a
        // star the key is pressed once.
        const int times = star == std::string::npos ? 1 : std::atoi(argument.c_str() + star + 1);
        for (int press = 0; press < times; ++press)
            if (!pressNamedKey(tvime, argument.substr(0, star)))
                return false;
        return true;
    }
    return false;
}

void playBehaviourCases(const std::wstring& program, const std::wstring& path) {
    const std::vector<BehaviourCase> cases = readCases(path);
    check(!cases.empty(), "the behaviour table has rows");
    for (const BehaviourCase& row : cases) {
        // Every row starts the program anew, so the solve count begins again and no text or focus
        // is left from the row before.
        RunningTvime tvime(program);
        check(tvime.main() != nullptr, row.name + ": Tvime.exe starts");
        if (tvime.main() == nullptr)
            continue;
        tvime.settle();
        bool played = true;
        for (const std::string& step : row.steps)
            if (!playStep(tvime, step)) {
                check(false, row.name + ": step " + step + " can be played");
                played = false;
                break;
            }
        if (!played)
            continue;
        // The last step may still be on its way, so the window handles a marker before its state
        // is read.
        tvime.flush();
        checkEqual(driver::textOf(tvime.control(idOf("Edit1"))), fromUtf8(row.entry),
                   row.name + ": entry line");
        if (row.focus != "-")
            checkEqual(fromUtf8(focusName(tvime)), fromUtf8(row.focus), row.name + ": focus");
        // The window is asked how many solves it has started, which also catches a solve that ran
        // twice with the same result.
        checkNumber(SendMessageW(tvime.main(), solveCountQueryMessage, 0, 0), row.solves,
                    row.name + ": solves started");
        checkEqual(fromUtf8(boxShown(tvime)), fromUtf8(row.box), row.name + ": box shown");
        // A modal box still open is answered before this row's window goes out of scope.
        if (HWND box = tvime.messageBox(L"Feilmelding"))
            PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    std::printf("%zu behaviour cases played\n", cases.size());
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

// Reads the file on disk, so it needs no running window.
void checkProgramFile(const std::wstring& program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    check(size > 0, "Tvime.exe has a version resource");
    std::vector<char> info(size);
    if (size > 0 && GetFileVersionInfoW(program.c_str(), 0, size, info.data())) {
        for (const VersionField& field : versionFields) {
            // The eight hexadecimal digits name the language and the code page of the string
            // table. They must match the block in the resource, or none of the fields is found.
            const std::wstring path = std::wstring(L"\\StringFileInfo\\081404B0\\") + field.name;
            void* value = nullptr;
            UINT length = 0;
            // The value found points into info and is not a copy, so info has to outlive its use.
            const bool found = VerQueryValueW(info.data(), path.c_str(), &value, &length) != FALSE;
            checkEqual(std::wstring(found ? static_cast<const wchar_t*>(value) : L""),
                       std::wstring(field.value), "version " + toUtf8(field.name));
        }
    }
    // With index -1 and no arrays, the call extracts nothing and returns the number of icons in
    // the file.
    check(ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0) >= 1,
          "Tvime.exe carries an icon");
}

// ---- Closing the main window ends the program, About windows open or not.

void checkClosing(RunningTvime& tvime) {
    // The process handle is signalled only when the program has ended, so a window that closes
    // while the process lives on fails here. It has to be the last check on its window.
    SendMessageW(tvime.control(idOf("Button20")), BM_CLICK, 0, 0);
    PostMessageW(tvime.main(), WM_CLOSE, 0, 0);
    check(WaitForSingleObject(tvime.process(), driver::patienceMilliseconds) == WAIT_OBJECT_0,
          "closing the main window with an About window open ends the program");
}

} // namespace

// test_window [--fit | --cases FILE] [PROGRAM]: the whole test, only the fit to the screen,
// or only the behaviour table in FILE.
// ---- Running out of memory and over-long pastes: the "Feilmelding" box, and the entry line
// and the report as they were.

bool putOnClipboard(HWND owner, const std::wstring& text) {
    // The size includes the terminating zero, which the clipboard's text format requires.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr)
        return false;
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(owner)) {
        // The memory belongs to this function until SetClipboardData succeeds; from then on it is
        // the system's. So it is freed on both ways that fail and left alone on the one that
        // works.
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!put)
        GlobalFree(memory);
    CloseClipboard();
    return put;
}

// "1+1+…+1+x=1", long enough that its length alone decides its refusal.
std::wstring overlongEquation() {
    // Tries 1,048,576 terms first, which makes 2,097,155 characters, and doubles until the
    // engine's own length test refuses the text. The limit itself is thus not repeated here.
    for (std::size_t terms = std::size_t{1} << 20;; terms *= 2) {
        std::wstring equation;
        for (std::size_t term = 0; term < terms; ++term)
            equation += L"1+";
        equation += L"x=1";
        if (tvime::tooLongForItsForms(tvime::Text(equation.begin(), equation.end())))
            return equation;
    }
}

// The ways into a paste, each of which has to meet the same length limit.
enum class PasteWay { ctrlV, shiftInsert, menu };

// Each way is tried with a text that is too long and with a short one, so that a way that pastes
// nothing at all cannot pass as a refusal.
const struct PasteCase {
    const char* name;
    PasteWay way;
    bool overlong;
} pasteCases[] = {
    {"over-long paste by Ctrl+V", PasteWay::ctrlV, true},
    {"over-long paste by Shift+Insert", PasteWay::shiftInsert, true},
    {"over-long paste by \"Lim inn\"", PasteWay::menu, true},
    {"short paste by Ctrl+V", PasteWay::ctrlV, false},
    {"short paste by Shift+Insert", PasteWay::shiftInsert, false},
    {"short paste by \"Lim inn\"", PasteWay::menu, false},
};

void checkEntryLimits(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND edit = tvime.control(idOf("Edit1"));
    const std::wstring before = receiver.ask(tvime.pane(), paneAllLines);
    check(!before.empty(), "a report is shown before the entry's limits are tried");

    driver::setText(edit, L"x+3=7");
    // Makes the next solve fail as if memory had run out. It must come before the click, and the
    // solve after that one has to succeed again.
    SendMessageW(tvime.main(), failNextSolveMessage, 0, 0);
    PostMessageW(tvime.control(idOf("Button1")), BM_CLICK, 0, 0);
    answerRefusal(tvime, tvime::messages::outOfMemory, "a solve out of memory");
    checkEqual(driver::textOf(edit), std::wstring(L"x+3=7"),
               "a solve out of memory: entry line kept");
    checkEqual(receiver.ask(tvime.pane(), paneAllLines), before,
               "a solve out of memory: previous report kept");
    // The same equation again, now without the forced failure. Its report is also the one that the
    // paste rows below expect to find kept.
    PostMessageW(tvime.control(idOf("Button1")), BM_CLICK, 0, 0);
    tvime.settle();
    checkEqual(receiver.ask(tvime.pane(), paneAllLines),
               expectedReport(L"x+3=7", tvime::OptionTable{}),
               "after a solve out of memory the next one is shown");

    const std::wstring overlong = overlongEquation();
    for (const PasteCase& row : pasteCases) {
        const std::string name = row.name;
        // The short text "5" completes "x+2=" to "x+2=5"; the long one has to leave the entry line
        // as it is.
        check(putOnClipboard(tvime.main(), row.overlong ? overlong : L"5"),
              name + ": the clipboard takes the text");
        driver::setText(edit, L"x+2=");
        tvime.click(edit);
        // The caret goes behind all four characters, since the click before may have put it
        // elsewhere.
        SendMessageW(edit, EM_SETSEL, 4, 4);
        switch (row.way) {
        case PasteWay::ctrlV:
            // As the keyboard translates Ctrl+V: the character 22.
            PostMessageW(edit, WM_CHAR, 22, 1);
            break;
        case PasteWay::shiftInsert:
            // Real input, because a key message alone would not show Shift as held. The temporary
            // vector lives until SendInput has returned, which is long enough.
            SendInput(4,
                      std::vector<INPUT>{keyInput(VK_SHIFT, false), keyInput(VK_INSERT, false),
                                         keyInput(VK_INSERT, true), keyInput(VK_SHIFT, true)}
                          .data(),
                      sizeof(INPUT));
            Sleep(60);
            break;
        case PasteWay::menu:
            // Third from the end is the paste entry, with "remove" and "select all" below it.
            chooseLastEntry(tvime, receiver, edit, 3);
            break;
        }
        if (row.overlong) {
            answerRefusal(tvime, tvime::messages::equationTooLong, name);
            checkEqual(driver::textOf(edit), std::wstring(L"x+2="), name + ": entry line kept");
        } else {
            tvime.settle();
            check(tvime.messageBox(L"Feilmelding") == nullptr, name + ": no refusal");
            checkEqual(driver::textOf(edit), std::wstring(L"x+2=5"), name + ": pasted");
        }
        checkEqual(receiver.ask(tvime.pane(), paneAllLines),
                   expectedReport(L"x+3=7", tvime::OptionTable{}), name + ": report kept");
    }
    // Puts an empty text in place of the last one, so the test's own text is not left on the
    // clipboard.
    putOnClipboard(tvime.main(), L"");
}

int wmain(int argc, wchar_t** argv) {
    bool fitOnly = false;
    std::wstring cases;
    std::wstring program = driver::ownFolder() + L"Tvime.exe";
    // An argument that is not a known option is taken as the program's path. So is "--cases" when
    // it stands last, with no file after it.
    for (int at = 1; at < argc; ++at) {
        const std::wstring argument = argv[at];
        if (argument == L"--fit")
            fitOnly = true;
        else if (argument == L"--cases" && at + 1 < argc)
            cases = argv[++at];
        else
            program = argument;
    }
    // Sets up COM on this thread before the checks that use accessible objects.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Either option replaces the full test. If both are given, the fit to the screen is what runs.
    if (fitOnly || !cases.empty()) {
        if (fitOnly)
            checkScreenFit(program);
        else
            playBehaviourCases(program, cases);
        std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
        return tally.failed == 0 ? 0 : 1;
    }
    driver::TextReceiver receiver;
    checkProgramFile(program);
    {
        // The inner block ends the program's object before the totals are printed.
        RunningTvime tvime(program);
        check(tvime.main() != nullptr, "Tvime.exe starts and shows its main window");
        if (tvime.main() != nullptr) {
            tvime.settle();
            checkNumber(static_cast<long long>(
                            driver::windowsOf(tvime.processId(), aboutWindowClass).size()),
                        0, "the main window is the only window at start");
            check(tvime.focus() == tvime.control(idOf("Edit1")),
                  "the entry line has the focus at start");
            // The order matters. The layout is checked while nothing has been touched, the solves
            // come before the checks that need a report, and closing comes last. Those in between
            // leave the window folded and at its design size.
            checkLayout(tvime);
            checkTabOrder(tvime);
            checkInputPad(tvime);
            checkSolves(tvime, receiver);
            checkRefusals(tvime, receiver);
            checkSelection(tvime, receiver);
            checkLinePitch(tvime, receiver);
            checkAccessibility(tvime, receiver);
            checkMenus(tvime, receiver);
            checkEnterOnPadButton(tvime, receiver);
            checkFocusAfterRefusal(tvime);
            checkLongEntryLine(tvime);
            checkFolding(tvime);
            checkResizing(tvime);
            checkAboutKeys(tvime);
            checkAbout(tvime);
            checkLongSolve(tvime, receiver);
            checkEntryLimits(tvime, receiver);
            checkClosing(tvime);
        }
    }
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    // Only success gives 0, so a script can judge the run by the exit code alone.
    return tally.failed == 0 ? 0 : 1;
}
