#pragma once
// Runs the application's event loop as the program does, until something ends it.

#include <optional>

#include <QApplication>
#include <QTimer>

namespace tvime::test {

/// The event loop's exit code, or nothing when it had not ended after ten seconds
/// (a safety net only: the loop is then stopped so the test can fail).
inline std::optional<int> runEventLoopUntilItEnds() {
    bool gaveUp = false;
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [&gaveUp] {
        gaveUp = true;
        QCoreApplication::exit(1);
    });
    safetyNet.start(10000);
    const int exitCode = QApplication::exec();
    safetyNet.stop();
    if (gaveUp)
        return std::nullopt;
    return exitCode;
}

} // namespace tvime::test
