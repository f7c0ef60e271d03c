/*
 * Sets up signal handling and the title first, because creating the form already writes files and
 * may report errors.
 */
#include "installer/Unit1.h"
#include "installer/application.h"

int main() {
    tvime::installer::Application application;
    application.initialize();
    application.setTitle("Innsetting");
    application.createForm<tvime::installer::TForm1>();
    return application.run();
}
