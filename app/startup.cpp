/*
 * Sets title, font and icon before building the main window, because its constructor measures
 * label offsets and check box widths from the font.
 */
#include "app/startup.h"

#include "app/program_icon.h"
#include "platform/application.h"
#include "platform/program_font.h"

std::unique_ptr<TForm1> startProgram() {
    tvime::setApplicationTitle(u"Tvime");
    tvime::useProgramFont();
    tvime::setApplicationIcon(programIcon());
    auto mainWindow = std::make_unique<TForm1>();
    mainWindow->show();
    return mainWindow;
}
