#pragma once
// The pieces every window of Tvime.exe is built from: its class, its child
// controls, the program's font and the size of a caption in it.

#include <windows.h>

namespace tvime::win32 {

/// A window class of the program. Without an icon Windows shows its own; the
/// small icon, when missing, is taken from the large one's resource.
struct WindowClass {
    const wchar_t* name;
    WNDPROC procedure;
    UINT style = 0;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    const wchar_t* cursor = IDC_ARROW;
    /// Painted in the colour of a button's face; otherwise the window paints all of itself.
    bool buttonFace = true;
};

void registerWindowClass(HINSTANCE instance, const WindowClass& windowClass);

/// A visible child window of `parent` with the identifier `id`, placed in the
/// parent's client area; `creation` reaches its WM_NCCREATE.
HWND createChild(HWND parent, int id, const wchar_t* windowClass, const wchar_t* caption,
                 DWORD style, DWORD exStyle, RECT place, void* creation = nullptr);

/// The window procedure of a window that carries one object of its own: `make` creates it
/// from the creation data at WM_NCCREATE, `handle` answers every later message, and the object
/// is deleted at WM_NCDESTROY. Messages that come before WM_NCCREATE get the default handling.
template <typename Owner, Owner* (*make)(HWND, const CREATESTRUCTW&),
          LRESULT (Owner::*handle)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK carryingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        Owner* owner = make(window, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete owner;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return (owner->*handle)(message, wParam, lParam);
}

/// Tahoma at 11 pixels, the font of every control, in the given character set.
HFONT tahoma(BYTE charset);

/// The width and height `text` takes in `font` on `window`.
SIZE textExtent(HWND window, HFONT font, const wchar_t* text);

} // namespace tvime::win32
