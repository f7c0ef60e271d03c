#include "app/startup.h"

#include "platform/application.h"
#include "platform/program_font.h"

std::unique_ptr<TForm1> startProgram() {
    tvime::setApplicationTitle(u"Tvime");
    tvime::useProgramFont();
    auto mainWindow = std::make_unique<TForm1>();
    mainWindow->show();
    return mainWindow;
}
