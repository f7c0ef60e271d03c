#include "installer/Unit1.h"
#include "installer/application.h"

int main() {
    tvime::Application application;
    application.initialize();
    application.setTitle("Innsetting");
    application.createForm<tvime::TForm1>();
    return application.run();
}
