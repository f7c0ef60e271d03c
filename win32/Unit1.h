#pragma once
// The main window on Win32: entry line, input pad, solve button, report pane
// and the option panel that folds out below them.

#include <windows.h>

#include "solver/solve.h"
#include "solver/solve_options.h"

namespace tvime::win32 {

class ReportPane;

class TForm1 {
  public:
    static constexpr int clientWidth = 851;
    static constexpr int foldedHeight = 706;
    static constexpr int unfoldedHeight = 863;

    /// Registers the window classes of the program once per process.
    static void registerClasses(HINSTANCE instance);
    /// Creates the main window, folded, with every control at its start value.
    static TForm1* create(HINSTANCE instance);

    /// The main window behind a window handle; nullptr once it is destroyed.
    static TForm1* of(HWND window);

    HWND handle() const { return handle_; }
    /// Deleted by its window when that is destroyed.
    ~TForm1();

    // The controls the handlers use, by their given names.
    HWND Edit1 = nullptr;
    HWND Button1 = nullptr;
    ReportPane* RichEdit1 = nullptr;
    HWND CheckBox13 = nullptr;

    /// Solves the entry line's equation on a worker thread; the report or the
    /// refusal is shown when it is done. A click during a solve is ignored.
    void Button1Click();
    /// Appends the caption of a pad button to the entry line.
    void padButtonClick(HWND button);
    /// Opens a new About window.
    void Button20Click();
    /// Folds the option panel out or away.
    void CheckBox13Click();
    /// Enter clicks the solve button.
    void FormKeyDown(WPARAM key);
    /// Closing the main window ends the program.
    void FormClose();

    /// Shows a key press to the window before the focused control gets it.
    void previewKey(const MSG& message);
    bool solving() const { return solving_; }

  private:
    explicit TForm1(HWND handle);
    static TForm1* make(HWND window, const CREATESTRUCTW& creation);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    HWND createControl(const wchar_t* windowClass, const wchar_t* caption, DWORD style,
                       DWORD exStyle, int id, RECT place);
    void createLabels();
    void setClientHeight(int height);
    OptionTable readOptions() const;
    void showOutcome(SolveOutcome* outcome);
    void onCommand(int id, HWND control);

    HWND handle_;
    HFONT font_ = nullptr;
    HFONT paneFont_ = nullptr;
    bool solving_ = false;
    WPARAM lastMarker_ = 0;
};

} // namespace tvime::win32
