/*
 * Thin wrappers over Win32 calls: a class has to be registered before windows of it can be
 * created, and a child takes its module instance from its parent. A font made here belongs to the
 * caller, while measuring only borrows one.
 */
#include "win32/window_parts.h"

#include <cwchar>

namespace tvime::win32 {

void registerWindowClass(HINSTANCE instance, const WindowClass& windowClass) {
    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    registered.style = windowClass.style;
    registered.lpfnWndProc = windowClass.procedure;
    registered.hInstance = instance;
    registered.hIcon = windowClass.icon;
    registered.hIconSm = windowClass.smallIcon;
    registered.hCursor = LoadCursorW(nullptr, windowClass.cursor);
    // A system colour passes for a brush as its index plus one; otherwise the zeroed field stays
    // null.
    if (windowClass.buttonFace)
        registered.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    registered.lpszClassName = windowClass.name;
    RegisterClassExW(&registered);
}

HWND createChild(HWND parent, int id, const wchar_t* windowClass, const wchar_t* caption,
                 DWORD style, DWORD exStyle, RECT place, void* creation) {
    // Edges become sizes: left 10 and right 110 give width 100. For a child, the menu argument
    // carries the identifier.
    return CreateWindowExW(exStyle, windowClass, caption, WS_CHILD | WS_VISIBLE | style, place.left,
                           place.top, place.right - place.left, place.bottom - place.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                           creation);
}

HFONT tahoma(BYTE charset) {
    // Negative height means character height, without internal leading, not cell height.
    return CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       L"Tahoma");
}

SIZE textExtent(HWND window, HFONT font, const wchar_t* text) {
    const HDC dc = GetDC(window);
    // Measuring uses the selected font; the old one is restored before the context is released.
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &extent);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return extent;
}

} // namespace tvime::win32
