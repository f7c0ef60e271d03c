/*
 * Blocks input to one window by filtering the events of the whole application. While closed,
 * eventFilter swallows an event when isUserInput accepts its type and dropped finds its receiver
 * in the blocked window, outside the widget left open. Other events, such as paints and timers,
 * pass, so the window keeps drawing.
 */
#include "platform/input_gate.h"

#include <QApplication>
#include <QEvent>

namespace tvime {

namespace {

// What a person does with keys, buttons, touch or pen, and what follows from
// it; moving the pointer and turning the wheel change nothing and stay allowed.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

// Takes the wait cursor off again if the gate is destroyed while closed.
InputGate::~InputGate() {
    open();
}

void InputGate::close(QWidget* window, QWidget* stillOpen) {
    // Override cursors stack, so a second close would push one that a single open could not
    // remove.
    if (closed_)
        return;
    window_ = window;
    stillOpen_ = stillOpen;
    closed_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qApp->installEventFilter(this);
}

void InputGate::open() {
    if (!closed_)
        return;
    closed_ = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
}

bool InputGate::dropped(const QObject* receiver) const {
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    // A dialog over the window is a window of its own and is not blocked. window_ turns null when
    // its window is destroyed, and then nothing is dropped.
    if (widget == nullptr || window_ == nullptr || widget->window() != window_)
        return false;
    return stillOpen_ == nullptr || (widget != stillOpen_ && !stillOpen_->isAncestorOf(widget));
}

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (closed_ && isUserInput(event->type()) && dropped(watched))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace tvime
