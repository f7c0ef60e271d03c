#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

#include "installer/application.h"

namespace tvime::installer {

/// The installer's main form. It is never shown: on creation it writes the carried files into
/// the installer's own folder and asks the application to end.
class TForm1 : public Form {
  public:
    explicit TForm1(Application& application);

    /// Writes "Tvime.exe" and "Brukaravtale.txt", replacing earlier ones, then ends the
    /// application; the first file that cannot be written is reported and ends it as a failure.
    void FormCreate();

  private:
    bool saveResource(std::string_view resourceName, const std::string& path, mode_t mode);

    Application& application_;
};

} // namespace tvime::installer
