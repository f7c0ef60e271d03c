/*
 * Shows the About window: a frameless popup filled by one panel, which holds the edition text and
 * the close button. create makes it disabled and hidden, and WM_CREATE builds the contents. A
 * click on the button goes to the panel first, whose procedure passes it up to handleMessage, and
 * Button1Click then destroys the window.
 */
#include "win32/Unit2.h"

#include <initializer_list>

#include "win32/control_ids.h"
#include "win32/window_parts.h"

namespace tvime::win32 {

namespace {

// The same value as the main window's solve button, without a clash, because identifiers need to
// be unique only within one parent.
constexpr int closeButtonId = buttonBase + 1;

} // namespace

void TForm2::registerClasses(HINSTANCE instance) {
    registerWindowClass(
        instance, {.name = aboutWindowClass,
                   .procedure = carryingWindowProc<TForm2, &TForm2::make, &TForm2::handleMessage>,
                   .icon = LoadIconW(instance, MAKEINTRESOURCEW(1))});
    registerWindowClass(instance, {.name = aboutPanelClass, .procedure = panelProc});
}

TForm2* TForm2::create(HWND owner) {
    // Half the space left over goes on each side: on a screen 1920 wide, (1920 - 319) / 2 = 800. A
    // popup without a border has no frame, so the client size serves as the window size.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - clientWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - clientHeight) / 2;
    const HWND window = CreateWindowExW(
        0, aboutWindowClass, L"Om", WS_POPUP | WS_DISABLED, left, top, clientWidth, clientHeight,
        owner, nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
        nullptr);
    return window == nullptr ? nullptr
                             : reinterpret_cast<TForm2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

TForm2* TForm2::make(HWND window, const CREATESTRUCTW&) {
    return new TForm2(window);
}

TForm2::~TForm2() {
    DeleteObject(font_);
}

LRESULT TForm2::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createPanel();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == closeButtonId && HIWORD(wParam) == BN_CLICKED)
            Button1Click();
        return 0;
    default:
        return DefWindowProcW(handle_, message, wParam, lParam);
    }
}

// The panel draws its lowered inner bevel and hands the clicks of its
// children on to the About window.
LRESULT CALLBACK TForm2::panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        DrawEdge(dc, &client, BDR_SUNKENINNER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
        // A button notifies its direct parent, which is the panel; without this the close button
        // would do nothing.
        return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void TForm2::createPanel() {
    font_ = tahoma(DEFAULT_CHARSET);
    // The panel comes first, as it is the parent of the other two and the window the text is
    // measured on.
    Panel1 = createChild(handle_, panelBase + 1, aboutPanelClass, L"", WS_CLIPSIBLINGS, 0,
                         {0, 0, clientWidth, clientHeight});
    const wchar_t* edition = L"Tvime. 2. utg\u00E5ve.";
    const SIZE extent = textExtent(Panel1, font_, edition);
    Label3 = createChild(Panel1, labelBase + 3, L"STATIC", edition, SS_LEFT | SS_NOPREFIX, 0,
                         {24, 18, 24 + extent.cx, 18 + extent.cy});
    Button1 = createChild(Panel1, closeButtonId, L"BUTTON", L"Lukk", WS_TABSTOP | BS_PUSHBUTTON, 0,
                          {232, 136, 232 + 75, 136 + 25});
    for (HWND control : {Label3, Button1})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void TForm2::Button1Click() {
    EnableWindow(handle_, FALSE);
    ShowWindow(handle_, SW_HIDE);
    // Must stay last: destroying the window also deletes this object, so no member may be touched
    // afterwards.
    DestroyWindow(handle_);
}

} // namespace tvime::win32
