#pragma once
// The main window: entry line, input pad, solve button, report pane and the
// option panel that folds out below them.

#include <QWidget>

#include "solver/solve_options.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tvime {
class ReportLines;
}

class TForm1;

/// The settings of a solve, read from the option panel each time one is asked for.
class PanelOptions final : public tvime::SolveOptions {
  public:
    explicit PanelOptions(const TForm1& form) : form_(form) {}

    tvime::Text finalFractionDigits() const override;
    tvime::Text finalBase() const override;
    tvime::Text intermediateFractionDigits() const override;
    tvime::Text intermediateBase() const override;
    tvime::Text smallestOrder() const override;
    tvime::Text greatestOrder() const override;
    tvime::Text orderCount() const override;
    tvime::Text keepCanonical() const override;
    tvime::Text expandedWorking() const override;
    tvime::Text showResolution() const override;
    tvime::Text tallyWorking() const override;
    tvime::Text approximationWorking() const override;
    tvime::Text roundDivision() const override;
    tvime::Text roundFinal() const override;

  private:
    const TForm1& form_;
};

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    static constexpr int clientWidth = 851;
    static constexpr int foldedHeight = 706;
    static constexpr int unfoldedHeight = 863;

    explicit TForm1(QWidget* parent = nullptr);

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

    /// Solves the equation of the entry line and shows its report, or its refusal.
    void Button1Click();
    /// Appends the caption of a pad button to the entry line.
    void padButtonClick(const QPushButton* button);
    /// Opens a new About window beside this one.
    void Button20Click();
    /// Folds the option panel out or away.
    void CheckBox13Click();
    /// Enter, from the main keyboard or the keypad, clicks the solve button.
    void FormKeyDown(const QKeyEvent* event);
    /// Closing the main window ends the program.
    void FormClose();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void createUpperPart();
    void createInputPad();
    void createOptionPanel();
    void arrangeTabOrder();
    void paintButtonFace();
    void previewKeys();

    PanelOptions options_{*this};
    // The key press last previewed on its way to a control, so that the same
    // press does not count again when it travels on to the window itself.
    const QEvent* previewedKey_ = nullptr;
};
