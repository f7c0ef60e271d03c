#pragma once
// The About window on Win32: a borderless panel with the program's name and edition.

#include <windows.h>

namespace tvime::win32 {

class TForm2 {
  public:
    static void registerClasses(HINSTANCE instance);
    /// A new About window owned by `owner`, centred on the screen, disabled and
    /// hidden until its opener enables and shows it.
    static TForm2* create(HWND owner);

    HWND handle() const { return handle_; }
    /// Deleted by its window when that is destroyed.
    ~TForm2();
    HWND Panel1 = nullptr;
    HWND Label3 = nullptr;
    HWND Button1 = nullptr;

    /// Closes this window, and only this one, and releases it.
    void Button1Click();
    /// Esc and Enter close the About window they are pressed in; true when one did.
    static bool closeOnKey(const MSG& message);

  private:
    explicit TForm2(HWND handle) : handle_(handle) {}
    static TForm2* make(HWND window, const CREATESTRUCTW& creation);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void createPanel();

    HWND handle_;
    HFONT font_ = nullptr;
};

} // namespace tvime::win32
