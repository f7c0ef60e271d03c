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

#include "form/window.h"
#include "notation/messages.h"
#include "solver/solve.h"
#include "win32/driver.h"
#include "win32/wide_text.h"

using namespace tvime::win32;
using driver::RunningTvime;

namespace {

struct Tally {
    int passed = 0;
    int failed = 0;
};
Tally tally;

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

void checkNumber(long long actual, long long expected, const std::string& what) {
    checkEqual(actual, expected, what);
}

/// The report the engine writes for the equation with these settings, lines joined by LF.
std::wstring expectedReport(const std::wstring& equation, const tvime::OptionTable& options) {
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

RECT rectOf(const form::Rect& place) {
    return {place.left, place.top, place.right(), place.bottom()};
}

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

void checkLayout(const RunningTvime& tvime) {
    const SIZE client = driver::clientSize(tvime.main());
    checkNumber(client.cx, form::clientWidth, "client width");
    checkNumber(client.cy, form::foldedHeight, "client height at start");
    checkEqual(driver::textOf(tvime.main()), toWide(form::title), "window caption");

    for (const form::Control& row : form::mainControls) {
        const std::string name = nameOf(row.name);
        const HWND control = tvime.control(idOf(row.name));
        check(control != nullptr, name + " found by its identifier");
        if (control == nullptr)
            continue;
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
    return (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// The controls Tab should reach from the entry line, in order, ending back at it.
std::vector<HWND> reachable(const RunningTvime& tvime, bool unfolded) {
    std::vector<HWND> order;
    for (const form::Control& control : form::mainControls)
        if (control.enabled && (unfolded || !form::inPanel(control.place)))
            order.push_back(tvime.control(idOf(control.name)));
    order.push_back(order.front());
    return order;
}

void walkTab(const RunningTvime& tvime, bool unfolded) {
    const std::string state = unfolded ? " (unfolded)" : " (folded)";
    const std::vector<HWND> order = reachable(tvime, unfolded);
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
}

void checkTabOrder(const RunningTvime& tvime) {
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
    SendMessageW(tvime.control(idOf("CheckBox13")), BM_CLICK, 0, 0);
    walkTab(tvime, true);
    SendMessageW(tvime.control(idOf("CheckBox13")), BM_CLICK, 0, 0);
}

// ---- The input pad appends at the end, whatever is selected, and leaves the caret there.

void checkInputPad(const RunningTvime& tvime) {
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

void checkSolves(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND edit = tvime.control(idOf("Edit1"));
    for (const SolveCase& row : solveCases) {
        const std::string name = row.name;
        driver::setText(edit, L"");
        clickAll(tvime, row.checkBoxesClicked);
        tvime.type(row.equation);
        tvime.pressEnter();
        const bool settled = tvime.settle();
        check(settled, name + ": the solve ends");
        tvime::OptionTable options;
        row.sameSettings(options);
        const std::wstring expected = expectedReport(row.equation, options);
        check(!expected.empty(), name + ": the engine reports");
        checkEqual(receiver.ask(tvime.pane(), paneAllLines), expected, name + ": report pane");
        checkEqual(driver::textOf(edit), std::wstring(row.equation),
                   name + ": entry line unchanged");
        clickAll(tvime, row.checkBoxesClicked);
    }
}

// ---- A refusal shows "Feilmelding" with one OK and keeps the entry line and the report.

struct RefusalCase {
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

void checkRefusals(const RunningTvime& tvime, driver::TextReceiver& receiver) {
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
        HWND box = nullptr;
        check(driver::waitFor([&] { return (box = tvime.messageBox(L"Feilmelding")) != nullptr; }),
              name + ": a box titled \"Feilmelding\" owned by the main window");
        if (box == nullptr)
            continue;
        std::vector<std::wstring> texts;
        std::vector<HWND> buttons;
        for (HWND child : driver::childrenOf(box)) {
            if (lstrcmpiW(driver::classOf(child).c_str(), L"Button") == 0 && IsWindowVisible(child))
                buttons.push_back(child);
            else if (!driver::textOf(child).empty())
                texts.push_back(driver::textOf(child));
        }
        check(texts.size() == 1 && texts.front() == toWide(row.message), name + ": the message",
              texts.empty() ? "none" : toUtf8(texts.front()));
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
    if (!OpenClipboard(owner))
        return L"(clipboard busy)";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::wstring withCrLf(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

std::wstring firstLine(const std::wstring& text) {
    return text.substr(0, text.find(L'\n'));
}

void checkSelection(const RunningTvime& tvime, driver::TextReceiver& receiver) {
    const HWND pane = tvime.pane();
    const std::wstring all = receiver.ask(pane, paneAllLines);
    auto selection = [&] {
        tvime.settle();
        return receiver.ask(pane, paneSelection);
    };

    PostMessageW(pane, WM_CHAR, 1, 1); // Ctrl+A
    checkEqual(selection(), all, "Ctrl+A selects the whole report");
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
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, farRight);
    PostMessageW(pane, WM_LBUTTONUP, 0, farRight);
    checkEqual(selection(), std::wstring(), "a click drops the selection");
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, start);
    PostMessageW(pane, WM_LBUTTONUP, MK_SHIFT, start);
    checkEqual(selection(), firstLine(all), "Shift and a click stretch the selection");
    // Dragging below the pane selects on into the lines under it.
    PostMessageW(pane, WM_LBUTTONDOWN, MK_LBUTTON, start);
    PostMessageW(pane, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(830, 2000));
    PostMessageW(pane, WM_LBUTTONUP, 0, MAKELPARAM(830, 2000));
    const std::wstring dragged = selection();
    check(dragged.size() > firstLine(all).size() && all.compare(0, dragged.size(), dragged) == 0,
          "dragging down selects several whole lines from the start");
}

// ---- "Vis valmeny" folds the option panel out and away.

void checkFolding(const RunningTvime& tvime) {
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
    const HWND about = tvime.control(idOf("Button20"));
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
        check((GetWindowLongW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) == 0,
              "About window has no border");
        const SIZE client = driver::clientSize(window);
        checkNumber(client.cx, form::aboutWidth, "About client width");
        checkNumber(client.cy, form::aboutHeight, "About client height");
        RECT rect{};
        GetWindowRect(window, &rect);
        checkNumber(rect.left, (screenWidth - form::aboutWidth) / 2, "About window centred across");
        checkNumber(rect.top, (screenHeight - form::aboutHeight) / 2, "About window centred down");
        const HWND panel = GetDlgItem(window, panelBase + 1);
        check(panel != nullptr, "About window has Panel1");
        if (panel == nullptr)
            continue;
        const form::Label& edition = form::aboutLabel;
        const HWND label = GetDlgItem(panel, idOf(edition.name));
        const HWND close = GetDlgItem(panel, idOf(form::aboutClose.name));
        checkEqual(driver::textOf(label), toWide(edition.text), "Label3 caption");
        checkPlace(label, window, {edition.left, edition.top, 0, 0}, "Label3", false);
        checkEqual(driver::textOf(close), toWide(form::aboutClose.caption), "Button1 caption");
        checkPlace(close, window, rectOf(form::aboutClose.place), "About Button1");
    }
    if (open.size() != 2)
        return;
    // The lower one first, then the other: each "Lukk" closes its own window.
    for (std::size_t remaining = 2; remaining-- > 0;) {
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
    const HWND edit = tvime.control(idOf("Edit1"));
    const std::wstring equation = L"x=98765432109876543210\u00B712345678901234567890";
    driver::setText(edit, equation);
    SendMessageW(tvime.control(idOf("Button1")), BM_CLICK, 0, 0);
    check(tvime.solving(), "the solve runs on after the click returns");
    DWORD_PTR answer = 0;
    const LRESULT answered =
        SendMessageTimeoutW(tvime.main(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    check(answered != 0, "the window answers during the solve");
    const LRESULT cursorSet =
        SendMessageW(tvime.main(), WM_SETCURSOR, reinterpret_cast<WPARAM>(tvime.main()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    check(!tvime.solving() || cursorSet == TRUE, "the busy cursor is set during the solve");
    check(tvime.settle(), "the long solve ends");
    const std::wstring report = receiver.ask(tvime.pane(), paneAllLines);
    checkEqual(report, expectedReport(equation, tvime::OptionTable{}), "the long report in full");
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

void checkProgramFile(const std::wstring& program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    check(size > 0, "Tvime.exe has a version resource");
    std::vector<char> info(size);
    if (size > 0 && GetFileVersionInfoW(program.c_str(), 0, size, info.data())) {
        for (const VersionField& field : versionFields) {
            const std::wstring path = std::wstring(L"\\StringFileInfo\\081404B0\\") + field.name;
            void* value = nullptr;
            UINT length = 0;
            const bool found = VerQueryValueW(info.data(), path.c_str(), &value, &length) != FALSE;
            checkEqual(std::wstring(found ? static_cast<const wchar_t*>(value) : L""),
                       std::wstring(field.value), "version " + toUtf8(field.name));
        }
    }
    check(ExtractIconExW(program.c_str(), -1, nullptr, nullptr, 0) >= 1,
          "Tvime.exe carries an icon");
}

// ---- Closing the main window ends the program, About windows open or not.

void checkClosing(RunningTvime& tvime) {
    SendMessageW(tvime.control(idOf("Button20")), BM_CLICK, 0, 0);
    PostMessageW(tvime.main(), WM_CLOSE, 0, 0);
    check(WaitForSingleObject(tvime.process(), driver::patienceMilliseconds) == WAIT_OBJECT_0,
          "closing the main window with an About window open ends the program");
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring program = argc > 1 ? argv[1] : driver::ownFolder() + L"Tvime.exe";
    driver::TextReceiver receiver;
    checkProgramFile(program);
    {
        RunningTvime tvime(program);
        check(tvime.main() != nullptr, "Tvime.exe starts and shows its main window");
        if (tvime.main() != nullptr) {
            tvime.settle();
            checkNumber(static_cast<long long>(
                            driver::windowsOf(tvime.processId(), aboutWindowClass).size()),
                        0, "the main window is the only window at start");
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
