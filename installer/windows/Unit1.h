#pragma once
// The Windows installer's main form. It is never shown: on creation it writes the carried files
// into the installer's own folder, and the run then ends.

#include <windows.h>

#include <string>

namespace tvime::installer {

/// The installer's application: its title and whether the run failed. Errors go to standard
/// error when the installer was started with one (a script, a terminal), otherwise into a
/// message box under the title, for the person who started it from the desktop.
class Application {
  public:
    void setTitle(std::wstring title) { title_ = std::move(title); }
    void showError(const std::wstring& message);
    bool failed() const { return failed_; }
    /// The process exit status: 0 when both files were written, 1 otherwise.
    int exitCode() const { return failed_ ? 1 : 0; }

  private:
    std::wstring title_;
    bool failed_ = false;
};

class TForm1 {
  public:
    /// Runs the creation handler, as a form does when it is made.
    explicit TForm1(Application& application);

    /// Writes "Tvime.exe" and "Brukaravtale.txt", replacing earlier ones; the first file that
    /// cannot be written is reported and ends the run as a failure.
    void FormCreate();

  private:
    bool saveResource(const wchar_t* resourceName, const std::wstring& path);

    Application& application_;
};

/// The folder of this program's own executable file with its trailing separator, or empty.
std::wstring ownExecutableFolder();

} // namespace tvime::installer
