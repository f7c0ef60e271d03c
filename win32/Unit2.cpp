#include "win32/Unit2.h"

#include <cwchar>
#include <initializer_list>

#include "win32/control_ids.h"

namespace tvime::win32 {

namespace {

constexpr int closeButtonId = buttonBase + 1;

} // namespace

void TForm2::registerClasses(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = aboutWindowClass;
    RegisterClassExW(&windowClass);

    WNDCLASSEXW panelClass{};
    panelClass.cbSize = sizeof panelClass;
    panelClass.lpfnWndProc = panelProc;
    panelClass.hInstance = instance;
    panelClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panelClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panelClass.lpszClassName = aboutPanelClass;
    RegisterClassExW(&panelClass);
}

TForm2* TForm2::create(HWND owner) {
    const int left = (GetSystemMetrics(SM_CXSCREEN) - clientWidth) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - clientHeight) / 2;
    const HWND window = CreateWindowExW(
        0, aboutWindowClass, L"Om", WS_POPUP | WS_DISABLED, left, top, clientWidth, clientHeight,
        owner, nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)),
        nullptr);
    return window == nullptr ? nullptr
                             : reinterpret_cast<TForm2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK TForm2::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new TForm2(window)));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* form = reinterpret_cast<TForm2*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE:
        form->createPanel();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == closeButtonId && HIWORD(wParam) == BN_CLICKED)
            form->Button1Click();
        return 0;
    case WM_NCDESTROY:
        if (form != nullptr) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            DeleteObject(form->font_);
            delete form;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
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
        return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void TForm2::createPanel() {
    font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(handle_, GWLP_HINSTANCE));
    const auto id = [](int value) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(value)); };
    Panel1 =
        CreateWindowExW(0, aboutPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                        clientWidth, clientHeight, handle_, id(panelBase + 1), instance, nullptr);

    const wchar_t* edition = L"Tvime. 2. utg\u00E5ve.";
    const HDC dc = GetDC(Panel1);
    const HGDIOBJ old = SelectObject(dc, font_);
    SIZE extent{};
    GetTextExtentPoint32W(dc, edition, static_cast<int>(std::wcslen(edition)), &extent);
    SelectObject(dc, old);
    ReleaseDC(Panel1, dc);
    Label3 =
        CreateWindowExW(0, L"STATIC", edition, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 24,
                        18, extent.cx, extent.cy, Panel1, id(labelBase + 3), instance, nullptr);
    Button1 =
        CreateWindowExW(0, L"BUTTON", L"Lukk", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                        232, 136, 75, 25, Panel1, id(closeButtonId), instance, nullptr);
    for (HWND control : {Label3, Button1})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

void TForm2::Button1Click() {
    EnableWindow(handle_, FALSE);
    ShowWindow(handle_, SW_HIDE);
    DestroyWindow(handle_);
}

} // namespace tvime::win32
