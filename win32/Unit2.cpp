/*
 * Builds the About window from the form description and closes it on a click or a key. The window
 * holds a panel and the panel holds the label and the button, so a click goes first to the panel's
 * procedure, which sends it on to the window's own handler. That handler and the key check both
 * end in the same close method, which destroys the window and with it the object. The window
 * classes must be registered before a window is created.
 */
#include "win32/Unit2.h"

#include <initializer_list>

#include "form/window.h"
#include "win32/control_ids.h"
#include "win32/wide_text.h"
#include "win32/window_parts.h"

namespace tvime::win32 {

namespace {

constexpr int closeButtonId = idOf(form::aboutClose.name);

RECT rectOf(const form::Rect& place) {
    return {place.left, place.top, place.right(), place.bottom()};
}

} // namespace

void TForm2::registerClasses(HINSTANCE instance) {
    registerWindowClass(
        instance, {.name = aboutWindowClass,
                   .procedure = carryingWindowProc<TForm2, &TForm2::make, &TForm2::handleMessage>,
                   .icon = LoadIconW(instance, MAKEINTRESOURCEW(1))});
    registerWindowClass(instance, {.name = aboutPanelClass, .procedure = panelProc});
}

TForm2* TForm2::create(HWND owner) {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - form::aboutWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - form::aboutHeight) / 2;
    const HWND window = CreateWindowExW(
        0, aboutWindowClass, toWide(form::aboutTitle).c_str(), WS_POPUP | WS_DISABLED, left, top,
        form::aboutWidth, form::aboutHeight, owner, nullptr,
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), nullptr);
    // Relies on the window's user data holding the object by the time CreateWindowExW returns.
    return window == nullptr ? nullptr
                             : reinterpret_cast<TForm2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

TForm2* TForm2::make(HWND window, const CREATESTRUCTW&) {
    return new TForm2(window);
}

// Controls do not own a font set with WM_SETFONT, so the object deletes it.
TForm2::~TForm2() {
    DeleteObject(font_);
}

LRESULT TForm2::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        createPanel();
        return 0;
    case WM_COMMAND:
        // The click may have deleted this object, so nothing after it touches a member.
        if (LOWORD(wParam) == closeButtonId && HIWORD(wParam) == BN_CLICKED)
            Button1Click();
        return 0;
    case WM_ACTIVATE:
        // "Lukk" has the focus, so Space closes the window too.
        if (LOWORD(wParam) != WA_INACTIVE && Button1 != nullptr) {
            // DefWindowProcW would put the focus on the window itself, hence the return without
            // it. Button1 is still null if activation comes before createPanel has run.
            SetFocus(Button1);
            return 0;
        }
        return DefWindowProcW(handle_, message, wParam, lParam);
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
        // A button notifies only its parent, here the panel, and DefWindowProcW would drop the
        // click.
        return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void TForm2::createPanel() {
    font_ = tahoma(DEFAULT_CHARSET);
    Panel1 = createChild(handle_, panelBase + 1, aboutPanelClass, L"", WS_CLIPSIBLINGS, 0,
                         rectOf(form::aboutPanel));
    const form::Label& label = form::aboutLabel;
    const std::wstring edition = toWide(label.text);
    // The label is as large as its text in this font: a left of 10 and a measured width of 120
    // give a right edge of 130.
    const SIZE extent = textExtent(Panel1, font_, edition.c_str());
    Label3 =
        createChild(Panel1, idOf(label.name), L"STATIC", edition.c_str(), SS_LEFT | SS_NOPREFIX, 0,
                    {label.left, label.top, label.left + extent.cx, label.top + extent.cy});
    Button1 =
        createChild(Panel1, closeButtonId, L"BUTTON", toWide(form::aboutClose.caption).c_str(),
                    WS_TABSTOP | BS_PUSHBUTTON, 0, rectOf(form::aboutClose.place));
    for (HWND control : {Label3, Button1})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

bool TForm2::closeOnKey(const MSG& message) {
    if (message.message != WM_KEYDOWN ||
        (message.wParam != VK_ESCAPE && message.wParam != VK_RETURN) || message.hwnd == nullptr)
        return false;
    // GA_ROOT follows parents but not owners, so a key pressed in the owner window does not lead
    // here.
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    wchar_t name[64]{};
    GetClassNameW(root, name, 64);
    // The class is checked before the cast below, since another window's user data is no TForm2.
    if (lstrcmpW(name, aboutWindowClass) != 0)
        return false;
    auto* about = reinterpret_cast<TForm2*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    if (about == nullptr)
        return false;
    about->Button1Click();
    return true;
}

void TForm2::Button1Click() {
    EnableWindow(handle_, FALSE);
    ShowWindow(handle_, SW_HIDE);
    // Comes last, because destroying the window deletes this object.
    DestroyWindow(handle_);
}

} // namespace tvime::win32
