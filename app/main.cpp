/*
 * Runs the program; the window, declared last, is destroyed before the application.
 */
#include "app/startup.h"
#include "platform/application.h"

int main(int argc, char** argv) {
    tvime::Application application(argc, argv);
    const auto mainWindow = startProgram();
    return application.run();
}
