/*
 * Builds and runs the main window: tables of controls and captions become child windows when
 * WM_CREATE arrives, and handleMessage routes what happens afterwards. The window classes must be
 * registered before create is called. A solve begins on the window's thread, which copies the
 * equation and the settings out of the controls; a detached worker computes, and the outcome
 * returns as a posted message. The flag solving_ ties these steps together: it is set and cleared
 * on the window's thread, turns away a second solve and selects the busy cursor. Enter takes the
 * same path as the solve button, through previewKey.
 */
#include "win32/Unit1.h"

#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "arithmetic/settings.h"
#include "notation/messages.h"
#include "win32/Unit2.h"
#include "win32/control_ids.h"
#include "win32/report_pane.h"
#include "win32/wide_text.h"
#include "win32/window_parts.h"

namespace tvime::win32 {

namespace {

namespace startValues = tvime::startValues;

// The worker thread's outcome arrives with this message; lParam owns it.
constexpr UINT solvedMessage = WM_APP + 10;

// An edit, button or checkBox becomes a system control; a richEdit is made by ReportPane instead,
// so createControls treats it apart.
enum class Kind { edit, button, checkBox, richEdit };

struct Control {
    Kind kind;
    // Added to the base of its kind to form the control's identifier, so the same number may
    // appear once under each kind: edit 2 is 1002, button 2 is 2002.
    int number;
    int left;
    int top;
    int width;
    int height;
    TextView caption; ///< the caption, or an edit's start text
    bool checked;
    bool enabled;
};

// Every control that takes the focus, in the order Tab walks them; Windows
// walks them in the order they are created. The option fields and switches
// show the engine's start values.
constexpr Control controls[] = {
    {Kind::edit, 1, 8, 8, 835, 21, u"", false, true},
    {Kind::button, 1, 654, 36, 67, 21, u"Tvime", false, true},
    {Kind::richEdit, 1, 8, 63, 835, 633, u"", false, true},
    {Kind::button, 2, 8, 36, 26, 21, u"+", false, true},
    {Kind::button, 3, 40, 36, 26, 21, u"-", false, true},
    {Kind::button, 4, 72, 36, 26, 21, u"\u00B7", false, true},
    {Kind::button, 5, 104, 36, 26, 21, u":", false, true},
    {Kind::button, 6, 137, 36, 26, 21, u"/", false, true},
    {Kind::button, 7, 169, 36, 26, 21, u"\\", false, true},
    {Kind::button, 8, 201, 36, 26, 21, u"=", false, true},
    {Kind::button, 9, 266, 36, 26, 21, u"1", false, true},
    {Kind::button, 10, 298, 36, 26, 21, u"2", false, true},
    {Kind::button, 11, 331, 36, 26, 21, u"3", false, true},
    {Kind::button, 12, 363, 36, 26, 21, u"4", false, true},
    {Kind::button, 13, 395, 36, 26, 21, u"5", false, true},
    {Kind::button, 14, 428, 36, 26, 21, u"6", false, true},
    {Kind::button, 15, 460, 36, 26, 21, u"7", false, true},
    {Kind::button, 16, 492, 36, 26, 21, u"8", false, true},
    {Kind::button, 17, 525, 36, 26, 21, u"9", false, true},
    {Kind::button, 18, 557, 36, 26, 21, u".", false, true},
    {Kind::button, 19, 234, 36, 26, 21, u"0", false, true},
    {Kind::checkBox, 1, 10, 728, 137, 14, u"Valfrie teikn i oversikta", startValues::keepCanonical,
     true},
    {Kind::button, 20, 809, 36, 34, 21, u"Om", false, true},
    {Kind::button, 21, 589, 36, 26, 21, u"(", false, true},
    {Kind::button, 22, 622, 36, 26, 21, u")", false, true},
    {Kind::edit, 2, 280, 791, 34, 21, startValues::finalFractionDigits, false, true},
    {Kind::edit, 3, 280, 813, 34, 21, startValues::finalBase, false, false},
    {Kind::checkBox, 3, 10, 749, 122, 17, u"Vis rekning om stikktal", startValues::expandedWorking,
     true},
    {Kind::edit, 6, 280, 724, 34, 21, startValues::intermediateFractionDigits, false, true},
    {Kind::edit, 7, 280, 746, 34, 21, startValues::intermediateBase, false, false},
    {Kind::checkBox, 5, 10, 815, 137, 17, u"Vis oppl\u00F8ysing av tvime",
     startValues::showResolution, true},
    {Kind::checkBox, 7, 10, 772, 155, 17, u"Vis rekning om opphavstal", startValues::tallyWorking,
     true},
    {Kind::checkBox, 10, 10, 793, 155, 17, u"Vis rekning ved tiln\u00E6rming",
     startValues::approximationWorking, true},
    {Kind::edit, 18, 462, 746, 34, 21, startValues::smallestOrder, false, true},
    {Kind::edit, 19, 462, 723, 34, 21, startValues::greatestOrder, false, true},
    {Kind::edit, 20, 462, 769, 34, 21, startValues::orderCount, false, true},
    {Kind::checkBox, 11, 387, 793, 81, 17, u"Avrunding", startValues::roundDivision, true},
    {Kind::checkBox, 12, 187, 838, 74, 17, u"Avrunding", startValues::roundFinal, true},
    {Kind::checkBox, 13, 727, 38, 81, 17, u"Vis valmeny", false, true},
};

// No width or height is stored, since createLabels measures the text in the font in use.
struct Caption {
    int number;
    int left;
    int top;
    const wchar_t* text;
};

// The option panel's static texts: column headings and the captions of the fields.
constexpr Caption labels[] = {
    {1, 10, 704, L"Visning:"},
    {4, 187, 705, L"Utfallsart ved mellomrekning:"},
    {6, 187, 727, L"Mengde tidelingar"},
    {7, 187, 749, L"Grunntal"},
    {5, 187, 772, L"Utfallsart til utfall ved siste rekning:"},
    {2, 187, 795, L"Mengde tidelingar"},
    {3, 187, 816, L"Grunntal"},
    {11, 387, 705, L"Tiln\u00E6rming ved deling:"},
    {13, 387, 726, L"St\u00F8rsteart"},
    {12, 387, 749, L"Minsteart"},
    {14, 387, 772, L"Mengde artar"},
};

// Both create and setClientHeight work out the frame from these two styles. They must match the
// styles the window is created with, or the client area comes out at the wrong size.
constexpr DWORD mainStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD mainExStyle = 0;

// The pad is buttons 2 to 22 without 20, which opens the About window; button 1 solves. An
// identifier of another kind falls outside the range: checkbox 13 is 3013, which gives 1013 here.
bool isPadButton(int id) {
    const int number = id - buttonBase;
    return number >= 2 && number <= 22 && number != 20;
}

// The extra character makes room for the terminating null that GetWindowTextW writes. Its return
// value leaves the null out, so the second resize trims the string to the text proper; an empty
// window gives an empty string.
std::wstring windowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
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

// The constants give the client area, so AdjustWindowRectEx first grows the rectangle by frame and
// title bar. The style lacks WS_VISIBLE: the window starts hidden and the caller has to show it.
// If creation fails, the null handle passes through of and comes back as nullptr.
TForm1* TForm1::create(HINSTANCE instance) {
    RECT outer{0, 0, clientWidth, foldedHeight};
    AdjustWindowRectEx(&outer, mainStyle, FALSE, mainExStyle);
    const HWND window = CreateWindowExW(
        mainExStyle, mainWindowClass, L"Tvime", mainStyle, CW_USEDEFAULT, CW_USEDEFAULT,
        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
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

// A case that returns has dealt with its message; one that breaks leaves it to DefWindowProcW, as
// happens for edits other than Edit1 and for the cursor when no solve runs.
LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createControls();
        createLabels();
        return 0;
    case WM_COMMAND:
        // The high word is the notification code. Edit fields also report changes and focus
        // through WM_COMMAND, and this test drops those.
        if (HIWORD(wParam) == BN_CLICKED)
            onCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLOREDIT:
        // The entry line shares the colour of a button's face with the window.
        if (reinterpret_cast<HWND>(lParam) == Edit1) {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // The brush paints the area around the text, while SetBkColor covers the background
            // behind the characters, so both need the same colour. A system colour brush belongs
            // to Windows and must not be deleted.
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_SETCURSOR:
        // A solve in progress shows the busy cursor over the whole window.
        if (solving_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            // A child's default handling offers WM_SETCURSOR to its parent first; TRUE ends it
            // there, so an edit field cannot put its own text cursor back.
            return TRUE;
        }
        break;
    case solvedMessage:
        showOutcome(reinterpret_cast<SolveOutcome*>(lParam));
        return 0;
    case solvingQueryMessage:
        return solving_ ? 1 : 0;
    case markerMessage:
        lastMarker_ = wParam;
        return 0;
    case markerQueryMessage:
        return static_cast<LRESULT>(lastMarker_);
    case WM_DESTROY:
        FormClose();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

// Without WM_SETFONT a control would draw in the old system font. FALSE asks for no immediate
// redraw.
HWND TForm1::createControl(const wchar_t* windowClass, const wchar_t* caption, DWORD style,
                           DWORD exStyle, int id, RECT place) {
    const HWND control = createChild(handle_, id, windowClass, caption, style, exStyle, place);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

// Only the controls the handlers use directly have their handles kept. The others are found again
// by identifier, as readOptions does.
void TForm1::createControls() {
    for (const Control& control : controls) {
        const RECT place{control.left, control.top, control.left + control.width,
                         control.top + control.height};
        const std::wstring caption = toWide(control.caption);
        HWND created = nullptr;
        switch (control.kind) {
        case Kind::edit:
            created = createControl(L"EDIT", caption.c_str(), WS_TABSTOP | ES_AUTOHSCROLL,
                                    WS_EX_CLIENTEDGE, editId(control.number), place);
            // No length limit beyond what the control can hold.
            SendMessageW(created, EM_SETLIMITTEXT, 0, 0);
            if (control.number == 1)
                Edit1 = created;
            break;
        case Kind::button:
            created = createControl(L"BUTTON", caption.c_str(), WS_TABSTOP | BS_PUSHBUTTON, 0,
                                    buttonId(control.number), place);
            if (control.number == 1)
                Button1 = created;
            break;
        case Kind::checkBox:
            created = createControl(L"BUTTON", caption.c_str(), WS_TABSTOP | BS_AUTOCHECKBOX, 0,
                                    checkBoxId(control.number), place);
            // Sets the start state only. BS_AUTOCHECKBOX makes the box toggle itself on each
            // click, so no handler has to do it.
            SendMessageW(created, BM_SETCHECK, control.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            if (control.number == 13)
                CheckBox13 = created;
            break;
        case Kind::richEdit:
            RichEdit1 =
                ReportPane::create(handle_, richEditBase + control.number, place, paneFont_);
            break;
        }
        // Edits 3 and 7 start disabled. The user can't type in them, but readOptions still reads
        // their start text. The report pane leaves created null and is passed over.
        if (created != nullptr && !control.enabled)
            EnableWindow(created, FALSE);
    }
}

// A static text is as wide as its caption in the window's font.
void TForm1::createLabels() {
    for (const Caption& label : labels) {
        // The rectangle is built from the measured size. SS_NOPREFIX below makes an ampersand in a
        // caption show as it is instead of underlining the next letter.
        const SIZE extent = textExtent(handle_, font_, label.text);
        createControl(L"STATIC", label.text, SS_LEFT | SS_NOPREFIX, 0, labelId(label.number),
                      {label.left, label.top, label.left + extent.cx, label.top + extent.cy});
    }
}

// The option checkboxes match no branch, so clicking one changes only its own state, which counts
// from the next solve on.
void TForm1::onCommand(int id, HWND control) {
    if (id == buttonId(1))
        Button1Click();
    else if (id == buttonId(20))
        Button20Click();
    else if (id == checkBoxId(13))
        CheckBox13Click();
    else if (isPadButton(id))
        padButtonClick(control);
}

// The settings as the controls show them when the solve starts; the worker
// thread reads this copy, never the controls.
OptionTable TForm1::readOptions() const {
    const auto field = [this](int number) {
        return toText(windowText(GetDlgItem(handle_, editId(number))));
    };
    const auto box = [this](int number) {
        // Switches travel as text like the fields do: "1" when checked, otherwise "0".
        return Text(IsDlgButtonChecked(handle_, checkBoxId(number)) == BST_CHECKED ? u"1" : u"0");
    };
    OptionTable options;
    options.edit2 = field(2);
    options.edit3 = field(3);
    options.edit6 = field(6);
    options.edit7 = field(7);
    options.edit18 = field(18);
    options.edit19 = field(19);
    options.edit20 = field(20);
    options.checkBox1 = box(1);
    options.checkBox3 = box(3);
    options.checkBox5 = box(5);
    options.checkBox7 = box(7);
    options.checkBox10 = box(10);
    options.checkBox11 = box(11);
    options.checkBox12 = box(12);
    return options;
}

// The captures are evaluated on the window's thread before the worker starts. The worker gets the
// handle and copies, never this object, so it does not depend on the object's lifetime.
void TForm1::Button1Click() {
    if (solving_)
        return;
    solving_ = true;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // The window keeps painting while the worker solves; the outcome comes back as a message.
    std::thread([window = handle_, equation = toText(windowText(Edit1)), options = readOptions()] {
        auto outcome = std::make_unique<SolveOutcome>(solve(equation, options));
        // Ownership passes to the message only if posting succeeds; otherwise the unique_ptr frees
        // the outcome. release merely drops the pointer, so it does no harm if the window has
        // already handled and deleted the outcome.
        if (PostMessageW(window, solvedMessage, 0, reinterpret_cast<LPARAM>(outcome.get())))
            outcome.release();
    }).detach();
}

// A refusal leaves the entry line and the report as they were.
void TForm1::showOutcome(SolveOutcome* delivered) {
    // Takes ownership at once, so the refusal's early return frees the outcome as well.
    const std::unique_ptr<SolveOutcome> outcome(delivered);
    // Cleared before MessageBoxW, which handles messages while the box is open: a solving query
    // arriving then is answered with 0.
    solving_ = false;
    // The cursor set again where it stands makes the window under it choose its
    // cursor anew, so the busy cursor goes at once rather than at the next move.
    POINT cursor{};
    GetCursorPos(&cursor);
    SetCursorPos(cursor.x, cursor.y);
    if (outcome->refused()) {
        MessageBoxW(handle_, toWide(outcome->refusal->message).c_str(),
                    toWide(messages::refusalTitle).c_str(), MB_OK);
        return;
    }
    RichEdit1->fill(std::move(outcome->report));
}

// The caption goes at the end, wherever the caret stood: "12" and the "+" button give "12+".
// Replacing the text moves the caret to the start, so EM_SETSEL comes last and puts an empty
// selection after the final character, here position 3.
void TForm1::padButtonClick(HWND button) {
    const std::wstring text = windowText(Edit1) + windowText(button);
    SetWindowTextW(Edit1, text.c_str());
    SetFocus(Edit1);
    SendMessageW(Edit1, EM_SETSEL, text.size(), text.size());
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

// The box has already toggled itself when the click is reported, so the state read here is the new
// one.
void TForm1::CheckBox13Click() {
    setClientHeight(IsDlgButtonChecked(handle_, checkBoxId(13)) == BST_CHECKED ? unfoldedHeight
                                                                               : foldedHeight);
}

// AdjustWindowRectEx moves left and top below zero, hence the subtractions for the full outer
// size. Unfolding adds 863 - 706 = 157 pixels of client height; the panel's controls exist all
// along and are merely uncovered. SWP_NOMOVE makes the two zeros for the position count for
// nothing.
void TForm1::setClientHeight(int height) {
    RECT outer{0, 0, clientWidth, height};
    AdjustWindowRectEx(&outer, mainStyle, FALSE, mainExStyle);
    SetWindowPos(handle_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
