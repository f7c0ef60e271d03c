#pragma once
// The About window: a borderless panel with the program's name and edition.

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

class TForm2 : public QWidget {
    Q_OBJECT

  public:
    static constexpr int clientWidth = 319;
    static constexpr int clientHeight = 176;

    /// A new About window, centred on the screen and disabled until its opener
    /// enables it. Given the main window as `parent`, it stays above it.
    explicit TForm2(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Button1 = nullptr;

    /// Closes this window, and only this one, and releases it.
    void Button1Click();

  private:
    void centreOnScreen();
};
