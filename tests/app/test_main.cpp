// Runs every test class of the window in one offscreen application.

#include <QApplication>

int runPlatformTests(int argc, char** argv);
int runMainWindowTests(int argc, char** argv);
int runAboutWindowTests(int argc, char** argv);

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which loads the platform plugin; a platform
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    int failures = 0;
    failures += runPlatformTests(argc, argv);
    failures += runMainWindowTests(argc, argv);
    failures += runAboutWindowTests(argc, argv);
    // Every class runs even after failures, and the sum becomes a plain 0 or 1.
    return failures == 0 ? 0 : 1;
}
