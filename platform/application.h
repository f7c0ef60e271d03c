#pragma once
// The application object: one per program, it owns the message loop.

#include <QApplication>
#include <QIcon>

#include "solver/solve.h"

namespace tvime {

class Application {
  public:
    Application(int& argc, char** argv);

    /// Runs the message loop until the program is ended; gives its exit code.
    int run();

  private:
    QApplication app_;
};

/// Names the program as the desktop shows it.
void setApplicationTitle(TextView title);

/// The icon of every window that has none of its own, message boxes included.
void setApplicationIcon(const QIcon& icon);

/// Ends the message loop, whatever windows are still open.
void terminateApplication();

} // namespace tvime
