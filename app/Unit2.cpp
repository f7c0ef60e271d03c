/*
 * Builds a frameless, fixed-size window that starts disabled and centred, waits for its opener to
 * enable and show it, and deletes itself on closing, so it must be created with new.
 */
#include "app/Unit2.h"

#include "app/program_icon.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Om"));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(clientWidth, clientHeight);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, clientWidth, clientHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);

    Label3 = new QLabel(QStringLiteral("Tvime. 2. utg\u00E5ve."), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(24, 18);
    Label3->adjustSize();

    Button1 = new QPushButton(QStringLiteral("Lukk"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(232, 136, 75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    setEnabled(false);
    centreOnScreen();
}

void TForm2::Button1Click() {
    // Deletion waits for the event loop, so disabling first keeps a second click from acting in
    // between.
    setEnabled(false);
    close();
}

void TForm2::centreOnScreen() {
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    // The screen's own left and top count, since a second screen need not start at 0: on one 1920
    // wide that starts at 1920, x is 1920 + 1601 / 2 = 2720.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}
