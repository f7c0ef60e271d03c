// Tvime.exe: start-up and the message loop of the Win32 window.

#include <windows.h>

#include <objbase.h>

#include "win32/Unit1.h"
#include "win32/Unit2.h"

namespace {

bool isEditControl(HWND window) {
    wchar_t name[16]{};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, L"Edit") == 0;
}

// The main window previews every key before its control sees it. Tab and the
// arrow keys walk the controls of whichever window has the focus; Enter goes
// on to the focused control untouched, and the Enter character is dropped in
// the one-line edits, which have no use for it. Esc and Enter close an About window.
void runMessageLoop(HWND mainWindow) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (tvime::win32::TForm2::closeOnKey(message))
            continue;
        if (tvime::win32::TForm1* form = tvime::win32::TForm1::of(mainWindow))
            form->previewKey(message);
        if (message.message == WM_CHAR && message.wParam == L'\r' && isEditControl(message.hwnd))
            continue;
        const bool enter = message.message == WM_KEYDOWN && message.wParam == VK_RETURN;
        const HWND root = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (!enter && root != nullptr && IsDialogMessageW(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // A screen reader's questions to the window's accessible objects arrive through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    tvime::win32::TForm1::registerClasses(instance);
    tvime::win32::TForm1* form = tvime::win32::TForm1::create(instance);
    if (form == nullptr)
        return 1;
    ShowWindow(form->handle(), show);
    UpdateWindow(form->handle());
    runMessageLoop(form->handle());
    // A solve still running on its worker cannot be stopped; the process ends without waiting.
    ExitProcess(0);
}
