#include "installer/application.h"

#include <csignal>
#include <cstdlib>
#include <iostream>

namespace tvime::installer {

void Application::initialize() {
    // Past a file-size limit a write fails with "File too large" instead of ending the process,
    // so the installer can say which file it could not write.
    std::signal(SIGXFSZ, SIG_IGN);
}

void Application::showError(std::string_view message) {
    failed_ = true;
    std::cerr << title_ << ": " << message << '\n' << std::flush;
}

int Application::run() {
    // There are no windows and no events, so the loop has nothing to wait for: it ends at once,
    // as the main form asked, and takes the form with it.
    mainForm_.reset();
    return failed_ ? EXIT_FAILURE : EXIT_SUCCESS;
}

} // namespace tvime::installer
