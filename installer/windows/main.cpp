// Tvime-oppsett.exe: writes Tvime.exe and the user agreement beside itself and ends. It shows no
// window unless a file cannot be written, and never starts the program it has written.

#include <windows.h>

#include "installer/windows/Unit1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tvime::installer::Application application;
    application.setTitle(L"Innsetting");
    const tvime::installer::TForm1 form(application);
    return application.exitCode();
}
