#include "platform/application.h"

#include "platform/qt_text.h"

namespace tvime {

Application::Application(int& argc, char** argv) : app_(argc, argv) {}

// Only the name is set: a display name set on its own is appended by the
// desktop to every window title that does not already end with it, which would
// turn "Feilmelding" into "Feilmelding — Tvime". Unset, it reads as the name.
void setApplicationTitle(TextView title) {
    QApplication::setApplicationName(toQString(title));
}

void setApplicationIcon(const QIcon& icon) {
    QApplication::setWindowIcon(icon);
}

int Application::run() {
    return QApplication::exec();
}

void terminateApplication() {
    QCoreApplication::quit();
}

} // namespace tvime
