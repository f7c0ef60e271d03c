#pragma once
// The main window on Win32: entry line, input pad, solve button, report pane
// and the option panel that folds out below them, built from the window's description.

#include <windows.h>

#include <cstddef>
#include <vector>

#include "form/window.h"
#include "solver/solve.h"

namespace tvime::win32 {

class ReportPane;

class TForm1 {
  public:
    /// Registers the window classes of the program once per process.
    static void registerClasses(HINSTANCE instance);
    /// Creates the main window, folded, with every control at its start value, as high as
    /// the work area allows, wholly on it and not right over another Tvime window.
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
    // A control or label of the option panel and its place at the design size.
    struct PanelPart {
        HWND window;
        form::Rect place;
    };

    explicit TForm1(HWND handle);
    static TForm1* make(HWND window, const CREATESTRUCTW& creation);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    HWND createControl(const form::Control& control);
    HWND createLabel(const form::Label& label);
    bool unfolded() const;
    void showPanel(bool shown);
    void arrangeForSize();
    void setClientHeight(int height);
    void keepOnScreen();
    void limitSize(MINMAXINFO& limits) const;
    void onActivate(bool active);
    OptionTable readOptions() const;
    void showOutcome(SolveOutcome* outcome);
    /// Shows `message` in the box titled "Feilmelding".
    void showRefusal(TextView message);
    void onCommand(int id, HWND control);

    HWND handle_;
    HFONT font_ = nullptr;
    HFONT paneFont_ = nullptr;
    bool solving_ = false;
    std::size_t solvesStarted_ = 0;
    // Set by failNextSolveMessage: the next solve runs out of memory.
    bool failNextSolve_ = false;
    WPARAM lastMarker_ = 0;
    std::vector<PanelPart> panel_;
    // The pixels the pane gave up when unfolding found too little room, given back on folding.
    int paneGivenUp_ = 0;
    // The control that had the focus when the window was last deactivated.
    HWND lastFocus_ = nullptr;
};

} // namespace tvime::win32
