#include "win32/Unit1.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "solver/solve.h"
#include "win32/Unit2.h"
#include "win32/control_ids.h"
#include "win32/controls.h"
#include "win32/report_pane.h"
#include "win32/wide_text.h"
#include "win32/window_parts.h"

namespace tvime::win32 {

namespace {

// The worker thread's outcome arrives with this message; lParam owns it.
constexpr UINT solvedMessage = WM_APP + 10;

// Both create and setClientHeight work out the frame from these two styles. They must match the
// styles the window is created with, or the client area comes out at the wrong size.
constexpr DWORD mainStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD mainExStyle = 0;

// The extra character makes room for the terminating null that GetWindowTextW writes. Its return
// value leaves the null out, so the second resize trims the string to the text proper; an empty
// window gives an empty string.
std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// An edit control's text read straight into the engine's text (both are UTF-16).
Text entryText(HWND edit) {
    Text text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(
        edit, reinterpret_cast<wchar_t*>(text.data()), static_cast<int>(text.size()))));
    return text;
}

// Posts the worker's outcome to the window, which owns it from then on. A full message
// queue is waited out: the window waits for this one outcome and must hear of it. Only a
// window that is gone leaves the outcome to be freed here.
void deliver(HWND window, std::unique_ptr<SolveOutcome> outcome) {
    while (IsWindow(window)) {
        if (PostMessageW(window, solvedMessage, 0, reinterpret_cast<LPARAM>(outcome.get()))) {
            outcome.release();
            return;
        }
        Sleep(10);
    }
}

RECT rectOf(const form::Rect& place) {
    return {place.left, place.top, place.right(), place.bottom()};
}

const form::Control* describedAs(int id) {
    for (const form::Control& control : form::mainControls)
        if (idOf(control.name) == id)
            return &control;
    return nullptr;
}

// The window's outer size for a client area of this size.
SIZE outerSize(int clientWidth, int clientHeight) {
    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, mainStyle, FALSE, mainExStyle);
    return {outer.right - outer.left, outer.bottom - outer.top};
}

// The work area (the screen less the task bar) of the monitor the window is on, or of the
// primary one before there is a window.
RECT workArea(HWND window) {
    RECT area{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (window != nullptr &&
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
}

// The client height the work area leaves a window with the main window's frame.
int availableClientHeight(HWND window) {
    const RECT area = workArea(window);
    const SIZE frame = outerSize(0, 0);
    return area.bottom - area.top - frame.cy;
}

bool mainWindowAt(POINT place) {
    struct Search {
        POINT place;
        bool found;
    } search{place, false};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            wchar_t name[64]{};
            GetClassNameW(window, name, 64);
            RECT rect{};
            if (IsWindowVisible(window) && lstrcmpW(name, mainWindowClass) == 0 &&
                GetWindowRect(window, &rect) && rect.left == s.place.x && rect.top == s.place.y)
                s.found = true;
            return !s.found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first place on the work area, stepping down and to the right from its top left corner,
// where no other Tvime window stands; a window as high as the area steps only to the right.
POINT freePlace(const RECT& area, SIZE size) {
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYSIZEFRAME);
    for (int steps = 0; steps < 16; ++steps) {
        const POINT place{
            std::max(area.left, std::min(area.left + steps * step, area.right - size.cx)),
            std::max(area.top, std::min(area.top + steps * step, area.bottom - size.cy))};
        if (!mainWindowAt(place))
            return place;
    }
    return {area.left, area.top};
}

} // namespace

// Has to run before create, because CreateWindowExW finds a class by its registered name. The
// pane's and the About window's classes are registered here too, as both are needed later by
// handlers of this window.
void TForm1::registerClasses(HINSTANCE instance) {
    const HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    registerWindowClass(
        instance, {.name = mainWindowClass,
                   .procedure = carryingWindowProc<TForm1, &TForm1::make, &TForm1::handleMessage>,
                   .icon = icon,
                   .smallIcon = icon});
    ReportPane::registerClass(instance);
    TForm2::registerClasses(instance);
}

TForm1* TForm1::create(HINSTANCE instance) {
    const form::Fit fit = form::fitHeight(false, availableClientHeight(nullptr));
    const SIZE size = outerSize(form::clientWidth, fit.clientHeight);
    const POINT place = freePlace(workArea(nullptr), size);
    const HWND window =
        CreateWindowExW(mainExStyle, mainWindowClass, toWide(form::title).c_str(), mainStyle,
                        place.x, place.y, size.cx, size.cy, nullptr, nullptr, instance, nullptr);
    return of(window);
}

// The object's address is kept in the window's user data. IsWindow is asked first because a handle
// may outlive its window, and the object goes with the window.
TForm1* TForm1::of(HWND window) {
    if (window == nullptr || !IsWindow(window))
        return nullptr;
    return reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The fonts are made here, before any message can reach handleMessage, because WM_CREATE already
// needs them to build the controls and measure the labels.
TForm1::TForm1(HWND handle) : handle_(handle) {
    font_ = tahoma(DEFAULT_CHARSET);
    paneFont_ = tahoma(ANSI_CHARSET);
}

TForm1* TForm1::make(HWND window, const CREATESTRUCTW&) {
    return new TForm1(window);
}

// WM_SETFONT does not hand a font over to the control, so both fonts stay this object's to delete.
TForm1::~TForm1() {
    DeleteObject(font_);
    DeleteObject(paneFont_);
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createControls();
        arrangeForSize();
        return 0;
    case WM_SIZE:
        arrangeForSize();
        return 0;
    case WM_GETMINMAXINFO:
        limitSize(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED)
            onCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLOREDIT:
        // The entry line shares the colour of a button's face with the window.
        if (reinterpret_cast<HWND>(lParam) == Edit1) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_SETCURSOR:
        // A solve in progress shows the busy cursor over the whole window.
        if (solving_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case solvedMessage:
        showOutcome(reinterpret_cast<SolveOutcome*>(lParam));
        return 0;
    case solvingQueryMessage:
        return solving_ ? 1 : 0;
    case solveCountQueryMessage:
        return static_cast<LRESULT>(solvesStarted_);
    case failNextSolveMessage:
        failNextSolve_ = true;
        return 0;
    case markerMessage:
        lastMarker_ = wParam;
        return 0;
    case markerQueryMessage:
        return static_cast<LRESULT>(lastMarker_);
    case menuSendEntriesMessage:
        sendOpenMenu(reinterpret_cast<HWND>(wParam), handle_);
        return 0;
    case WM_DESTROY:
        FormClose();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

// Every control of the description in its order, which is the order Tab walks them. A
// field's caption is created just before it, so Windows names the field after it; static
// texts take no tab stop and leave the order alone.
void TForm1::createControls() {
    for (const form::Control& control : form::mainControls) {
        if (const form::Label* caption = form::captionOf(control.name))
            createLabel(*caption);
        const HWND created = createControl(control);
        if (form::inPanel(control.place))
            panel_.push_back({created, control.place});
    }
    for (const form::Label& label : form::mainLabels)
        if (label.captions.empty())
            createLabel(label);
    Edit1 = GetDlgItem(handle_, idOf("Edit1"));
    Button1 = GetDlgItem(handle_, idOf("Button1"));
    RichEdit1 = ReportPane::of(GetDlgItem(handle_, idOf("RichEdit1")));
    CheckBox13 = GetDlgItem(handle_, idOf("CheckBox13"));
    showPanel(false);
}

HWND TForm1::createControl(const form::Control& control) {
    const int id = idOf(control.name);
    const std::wstring caption = toWide(control.caption);
    const RECT place = rectOf(control.place);
    if (control.kind == form::Kind::reportPane) {
        ReportPane* pane = ReportPane::create(handle_, id, place, paneFont_);
        pane->setAccessibleName(toWide(control.accessibleName));
        return pane->window();
    }
    const wchar_t* windowClass = control.kind == form::Kind::edit ? L"EDIT" : L"BUTTON";
    DWORD style = WS_TABSTOP | BS_PUSHBUTTON;
    if (control.kind == form::Kind::edit)
        style = WS_TABSTOP | ES_AUTOHSCROLL;
    else if (control.kind == form::Kind::checkBox)
        style = WS_TABSTOP | BS_AUTOCHECKBOX;
    const DWORD exStyle = control.kind == form::Kind::edit ? WS_EX_CLIENTEDGE : 0;
    const HWND created =
        createChild(handle_, id, windowClass, caption.c_str(), style, exStyle, place);
    SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (control.kind == form::Kind::edit)
        // No length limit beyond what the control can hold.
        SendMessageW(created, EM_SETLIMITTEXT, 0, 0);
    if (control.kind == form::Kind::checkBox)
        SendMessageW(created, BM_SETCHECK, control.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!control.enabled)
        EnableWindow(created, FALSE);
    addBehaviour(created, control);
    return created;
}

// A static text is as wide as its caption in the window's font.
HWND TForm1::createLabel(const form::Label& label) {
    const std::wstring text = toWide(label.text);
    const SIZE extent = textExtent(handle_, font_, text.c_str());
    const form::Rect place{label.left, label.top, extent.cx, extent.cy};
    const HWND created = createChild(handle_, idOf(label.name), L"STATIC", text.c_str(),
                                     SS_LEFT | SS_NOPREFIX, 0, rectOf(place));
    SendMessageW(created, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (form::inPanel(place))
        panel_.push_back({created, place});
    return created;
}

bool TForm1::unfolded() const {
    return CheckBox13 != nullptr && IsDlgButtonChecked(handle_, idOf("CheckBox13")) == BST_CHECKED;
}

// Folded away, the panel's controls are hidden: they take no focus, so Tab cannot reach
// them, and an enlarged window does not show them.
void TForm1::showPanel(bool shown) {
    const HWND focus = GetFocus();
    for (const PanelPart& part : panel_) {
        if (!shown && focus == part.window)
            SetFocus(CheckBox13);
        ShowWindow(part.window, shown ? SW_SHOWNA : SW_HIDE);
    }
}

// Extra width goes to the entry line and the report pane, extra height to the pane; the
// pad and the buttons stay where they are and the panel stays right under the pane. A
// window shorter than its design height takes the difference from the pane, down to its
// least height.
void TForm1::arrangeForSize() {
    if (CheckBox13 == nullptr)
        return;
    RECT client{};
    GetClientRect(handle_, &client);
    // A minimised window keeps its layout.
    if (client.right == 0 && client.bottom == 0)
        return;
    const int extraWidth = std::max(0, static_cast<int>(client.right) - form::clientWidth);
    const int extraHeight = static_cast<int>(client.bottom) - form::designHeight(unfolded());
    const form::Rect entry = form::findControl("Edit1")->place;
    const form::Rect pane = form::reportPane.place;
    constexpr UINT keep = SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(Edit1, nullptr, 0, 0, entry.width + extraWidth, entry.height, keep | SWP_NOMOVE);
    SetWindowPos(RichEdit1->window(), nullptr, 0, 0, pane.width + extraWidth,
                 std::max(form::paneMinimumHeight, pane.height + extraHeight), keep | SWP_NOMOVE);
    for (const PanelPart& part : panel_)
        SetWindowPos(part.window, nullptr, part.place.left, part.place.top + extraHeight, 0, 0,
                     keep | SWP_NOSIZE);
}

void TForm1::limitSize(MINMAXINFO& limits) const {
    const SIZE least = outerSize(form::clientWidth, form::minimumHeight(unfolded()));
    limits.ptMinTrackSize = {least.cx, least.cy};
}

// Windows gives a window that becomes active the focus itself, not the control that had it;
// as a dialog does, the window keeps that control and gives the focus back to it.
void TForm1::onActivate(bool active) {
    if (!active) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(handle_, focus))
            lastFocus_ = focus;
        return;
    }
    if (IsIconic(handle_))
        return;
    HWND target = lastFocus_;
    if (target == nullptr || !IsWindow(target) || !IsWindowVisible(target) ||
        !IsWindowEnabled(target))
        target = Edit1;
    SetFocus(target);
}

// The settings as the controls show them when the solve starts; the worker
// thread reads this copy, never the controls.
OptionTable TForm1::readOptions() const {
    return form::readOptions(
        [this](const form::Control& control) {
            return toText(windowText(GetDlgItem(handle_, idOf(control.name))));
        },
        [this](const form::Control& control) {
            return IsDlgButtonChecked(handle_, idOf(control.name)) == BST_CHECKED;
        });
}

void TForm1::onCommand(int id, HWND control) {
    const form::Control* described = describedAs(id);
    if (described == nullptr)
        return;
    if (described->name == "Button1")
        Button1Click();
    else if (described->name == "Button20")
        Button20Click();
    else if (described->name == "CheckBox13")
        CheckBox13Click();
    else if (described->kind == form::Kind::padButton)
        padButtonClick(control);
}

// The entry line's text is read once, straight into the engine's text; one whose length
// alone decides its refusal is refused at once, before any further copy. Everything the
// worker needs to report running out of memory is made before it starts, so that it always
// hands back an outcome; running out on the way in is shown as the same refusal.
void TForm1::Button1Click() {
    if (solving_)
        return;
    try {
        Text equation = entryText(Edit1);
        if (tooLongForItsForms(equation)) {
            equation = Text();
            showRefusal(messages::equationTooLong);
            return;
        }
        auto fallback = std::make_unique<SolveOutcome>();
        fallback->refusal = messages::outOfMemory;
        std::thread([window = handle_, equation = std::move(equation), options = readOptions(),
                     fallback = std::move(fallback),
                     fail = std::exchange(failNextSolve_, false)]() mutable {
            std::unique_ptr<SolveOutcome> outcome;
            try {
                if (fail)
                    throw std::bad_alloc();
                outcome = std::make_unique<SolveOutcome>(solve(equation, options));
            } catch (const std::bad_alloc&) {
                outcome = std::move(fallback);
            }
            deliver(window, std::move(outcome));
        }).detach();
    } catch (const std::bad_alloc&) {
        showRefusal(messages::outOfMemory);
        return;
    }
    solving_ = true;
    ++solvesStarted_;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

// A refusal leaves the entry line and the report as they were.
void TForm1::showOutcome(SolveOutcome* delivered) {
    const std::unique_ptr<SolveOutcome> outcome(delivered);
    solving_ = false;
    // The cursor set again where it stands makes the window under it choose its
    // cursor anew, so the busy cursor goes at once rather than at the next move.
    POINT cursor{};
    GetCursorPos(&cursor);
    SetCursorPos(cursor.x, cursor.y);
    if (outcome->refused()) {
        showRefusal(outcome->refusal.message());
        return;
    }
    RichEdit1->fill(std::move(outcome->report));
}

void TForm1::showRefusal(TextView message) {
    try {
        MessageBoxW(handle_, toWide(message).c_str(), toWide(messages::refusalTitle).c_str(),
                    MB_OK);
    } catch (const std::bad_alloc&) {
        // Not even the message's copy fits: the box shows what the system can.
        MessageBoxW(handle_, nullptr, nullptr, MB_OK | MB_ICONERROR);
    }
}

// The caret goes to the end and the line scrolls to show it.
void TForm1::padButtonClick(HWND button) {
    const std::wstring text = windowText(Edit1) + windowText(button);
    SetWindowTextW(Edit1, text.c_str());
    SetFocus(Edit1);
    SendMessageW(Edit1, EM_SETSEL, text.size(), text.size());
    SendMessageW(Edit1, EM_SCROLLCARET, 0, 0);
}

// The About window is created disabled and hidden, so it must be enabled and shown here. Its
// object is not kept, since its window deletes it.
void TForm1::Button20Click() {
    TForm2* about = TForm2::create(handle_);
    if (about == nullptr)
        return;
    EnableWindow(about->handle(), TRUE);
    ShowWindow(about->handle(), SW_SHOW);
}

// Unfolded, the window grows by the panel's height as far as the work area allows and the
// pane gives up the rest; folding gives that height back to the pane.
void TForm1::CheckBox13Click() {
    const bool open = unfolded();
    // A maximised window keeps its size: the pane makes room for the panel and takes it back.
    if (IsZoomed(handle_)) {
        if (!open)
            showPanel(false);
        arrangeForSize();
        if (open)
            showPanel(true);
        return;
    }
    constexpr int panelHeight = form::unfoldedHeight - form::foldedHeight;
    RECT client{};
    GetClientRect(handle_, &client);
    const int height = client.bottom;
    int wanted = height - panelHeight + paneGivenUp_;
    if (open) {
        wanted = height + panelHeight;
        paneGivenUp_ = 0;
    }
    const int least = form::minimumHeight(open);
    const int available = std::max(availableClientHeight(handle_), least);
    const int newHeight = std::clamp(wanted, least, available);
    if (open)
        paneGivenUp_ = std::max(0, wanted - newHeight);
    if (!open)
        showPanel(false);
    setClientHeight(newHeight);
    arrangeForSize();
    if (open)
        showPanel(true);
    keepOnScreen();
}

void TForm1::setClientHeight(int height) {
    RECT client{};
    GetClientRect(handle_, &client);
    const SIZE outer = outerSize(client.right, height);
    SetWindowPos(handle_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window that reaches below the work area moves up, as far as the top of the area.
void TForm1::keepOnScreen() {
    const RECT area = workArea(handle_);
    RECT outer{};
    GetWindowRect(handle_, &outer);
    if (outer.bottom <= area.bottom)
        return;
    const LONG top = std::max(area.top, area.bottom - (outer.bottom - outer.top));
    SetWindowPos(handle_, nullptr, outer.left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Holding Enter down repeats the key, but Button1Click ignores the repeats while a solve runs.
void TForm1::FormKeyDown(WPARAM key) {
    if (key == VK_RETURN)
        Button1Click();
}

// Reached from WM_DESTROY; the quit message makes GetMessage return zero, which ends the thread's
// message loop.
void TForm1::FormClose() {
    PostQuitMessage(0);
}

// Only looks at the message, so the caller must still dispatch it. The About window is owned by
// the main window but is no child of it, so Enter pressed there starts no solve.
void TForm1::previewKey(const MSG& message) {
    if (message.message == WM_KEYDOWN &&
        (message.hwnd == handle_ || IsChild(handle_, message.hwnd)))
        FormKeyDown(message.wParam);
}

} // namespace tvime::win32
