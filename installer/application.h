#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tvime::installer {

/// A window of the installer; it has none it ever shows, but keeps the usual start-up shape.
class Form {
  public:
    virtual ~Form() = default;
};

/// The installer's application object: a title, one main form, and a run that ends as soon as
/// the form has asked it to. Errors are reported on standard error under the title.
class Application {
  public:
    /// Prepares the process: a file-size limit then shows as a write error, not as a kill.
    void initialize();

    void setTitle(std::string_view title) { title_ = title; }
    const std::string& title() const { return title_; }

    /// Creates the main form; its creation handler runs inside the form's constructor.
    template <class MainForm> MainForm& createForm() {
        auto form = std::make_unique<MainForm>(*this);
        MainForm& created = *form;
        mainForm_ = std::move(form);
        return created;
    }

    void setShowMainForm(bool show) { showMainForm_ = show; }
    bool showsMainForm() const { return showMainForm_; }

    /// Asks the run to end.
    void terminate() { terminated_ = true; }
    bool terminated() const { return terminated_; }

    /// Writes "<title>: <message>" on standard error; the run then ends with a failure status.
    void showError(std::string_view message);
    bool failed() const { return failed_; }

    /// Runs the application and gives the process exit status.
    int run();

  private:
    std::string title_;
    std::unique_ptr<Form> mainForm_;
    bool showMainForm_ = true;
    bool terminated_ = false;
    bool failed_ = false;
};

} // namespace tvime::installer
