#pragma once
// The main window: entry line, input pad, solve button, report pane and the
// option panel that folds out below them. A solve runs on a worker thread;
// meanwhile the window stays live and only another solve waits for it to end.

#include <QRect>
#include <QWidget>

#include <utility>
#include <vector>

#include "form/window.h"
#include "platform/background_solve.h"
#include "solver/solve.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QMoveEvent;

namespace tvime {
class ReportLines;
}

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    static constexpr int clientWidth = tvime::form::clientWidth;
    static constexpr int foldedHeight = tvime::form::foldedHeight;
    static constexpr int unfoldedHeight = tvime::form::unfoldedHeight;

    explicit TForm1(QWidget* parent = nullptr);

    /// The settings of the option panel as they stand now, for one solve.
    tvime::OptionTable currentOptions() const;
    /// True while a solve is running, from its start until its outcome is shown.
    bool isSolving() const { return solver_.busy(); }
    /// Puts in the solve that the button runs, for tests and tools; the engine's by default.
    void setSolveFunction(tvime::BackgroundSolve::SolveFunction solve);

    // Entry line, solve button and report pane.
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    tvime::ReportLines* RichEdit1 = nullptr;
    QCheckBox* CheckBox13 = nullptr;
    QPushButton* Button20 = nullptr;

    // Option panel.
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit18 = nullptr;
    QLineEdit* Edit19 = nullptr;
    QLineEdit* Edit20 = nullptr;

    /// Starts solving the equation of the entry line with the settings of this
    /// moment; its report or its refusal is shown when it ends. Does nothing
    /// while a solve is running.
    void Button1Click();
    /// Appends the caption of a pad button to the entry line.
    void padButtonClick(const QPushButton* button);
    /// Opens a new About window beside this one.
    void Button20Click();
    /// Folds the option panel out or away; the window grows or shrinks by the
    /// panel's height, so the report pane keeps its size where the screen has room.
    void CheckBox13Click();
    /// Enter, from the main keyboard or the keypad, clicks the solve button.
    void FormKeyDown(const QKeyEvent* event);
    /// Closing the main window ends the program.
    void FormClose();

  signals:
    void solveStarted();
    /// The outcome of a solve has been shown (a refusal box also answered).
    void solveFinished();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    QWidget* createControl(const tvime::form::Control& control);
    void createControls();
    void createLabels();
    void keepOnScreen();
    void fitToScreen();
    void arrangeTabOrder();
    void paintButtonFace();
    void previewKeys();
    void useNynorskMenus();
    void showPanel(bool shown);
    void arrangeForSize();
    void showOutcome(tvime::SolveOutcome outcome);

    tvime::BackgroundSolve solver_;
    // The option panel's controls with their places at the window's design size.
    std::vector<std::pair<QWidget*, QRect>> panel_;
    // The key press last previewed on its way to a control, so that the same
    // press does not count again when it travels on to the window itself.
    const QEvent* previewedKey_ = nullptr;
    // The pane height the last unfolding took because the screen was too short; folding
    // gives it back.
    int paneGivenUp_ = 0;
    bool fittedOnce_ = false;
    bool fittedToFrame_ = false;
};
