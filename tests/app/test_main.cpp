// Runs every test class of the window in one offscreen application.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "offscreen_screen.h"

int runPlatformTests(int argc, char** argv);
int runMainWindowTests(int argc, char** argv);
int runAboutWindowTests(int argc, char** argv);
int runAccessibilityTests(int argc, char** argv);
int runEntryLimitsTests(int argc, char** argv);

int main(int argc, char** argv) {
    // A screen larger than the window, so that every place is the designed one.
    const OffscreenScreen screen(1600, 1200);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    int failures = 0;
    failures += runPlatformTests(argc, argv);
    failures += runMainWindowTests(argc, argv);
    failures += runAboutWindowTests(argc, argv);
    failures += runAccessibilityTests(argc, argv);
    failures += runEntryLimitsTests(argc, argv);
    return failures == 0 ? 0 : 1;
}
