#include "app/Unit2.h"

#include "app/program_icon.h"
#include "form/window.h"
#include "platform/qt_text.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace form = tvime::form;

namespace {

QString nameOf(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

// A frameless dialog rather than a plain window: only a dialog is transient for
// its parent, so the window manager keeps it above the main window.
TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), opener_(QApplication::focusWidget()) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tvime::toQString(form::aboutTitle));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(clientWidth, clientHeight);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(form::aboutPanel.left, form::aboutPanel.top, form::aboutPanel.width,
                        form::aboutPanel.height);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);

    Label3 = new QLabel(tvime::toQString(form::aboutLabel.text), Panel1);
    Label3->setObjectName(nameOf(form::aboutLabel.name));
    Label3->move(form::aboutLabel.left, form::aboutLabel.top);
    Label3->adjustSize();

    const form::Rect close = form::aboutClose.place;
    Button1 = new QPushButton(tvime::toQString(form::aboutClose.caption), Panel1);
    Button1->setObjectName(nameOf(form::aboutClose.name));
    Button1->setAccessibleName(tvime::toQString(form::aboutClose.accessibleName));
    Button1->setGeometry(close.left, close.top, close.width, close.height);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    setFocusProxy(Button1);

    setEnabled(false);
    centreOnScreen();
}

void TForm2::Button1Click() {
    // Deletion waits for the event loop, so disabling first keeps a second click from acting in
    // between.
    setEnabled(false);
    close();
}

// Esc, Enter and Space close the window, wherever its focus is.
void TForm2::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Button1Click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The control that had the focus when this window opened gets it back, if its
// window is the one now active.
void TForm2::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (opener_ == nullptr)
        return;
    QWidget* window = opener_->window();
    window->activateWindow();
    opener_->setFocus(Qt::OtherFocusReason);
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
