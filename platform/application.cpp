#include "platform/application.h"

#include "platform/qt_text.h"

namespace tvime {

Application::Application(int& argc, char** argv) : app_(argc, argv) {}

void setApplicationTitle(TextView title) {
    QApplication::setApplicationName(toQString(title));
    QApplication::setApplicationDisplayName(toQString(title));
}

int Application::run() {
    return QApplication::exec();
}

void terminateApplication() {
    QCoreApplication::quit();
}

} // namespace tvime
