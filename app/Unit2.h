#pragma once
// The About window: a borderless panel with the program's name and edition.

#include <QPointer>
#include <QWidget>

#include "form/window.h"

class QFrame;
class QLabel;
class QPushButton;
class QKeyEvent;
class QCloseEvent;

class TForm2 : public QWidget {
    Q_OBJECT

  public:
    static constexpr int clientWidth = tvime::form::aboutWidth;
    static constexpr int clientHeight = tvime::form::aboutHeight;

    /// A new About window, centred on the screen and disabled until its opener
    /// enables it. Given the main window as `parent`, it stays above it.
    explicit TForm2(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Button1 = nullptr;

    /// Closes this window, and only this one, and releases it.
    void Button1Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void centreOnScreen();

    // The control that had the focus when the window opened.
    QPointer<QWidget> opener_;
};
