/*
 * Sends refusals through one presenter shared by the whole process, a modal message box until
 * another is installed.
 */
#include "platform/refusal_box.h"

#include <utility>

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt_text.h"
#include "solver/solve.h"

namespace tvime {

namespace {

void showModalBox(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox* box = makeRefusalBox(parent, title, text);
    box->exec();
    // Otherwise an answered box would live on as a child of `parent`.
    delete box;
}

RefusalPresenter& currentPresenter() {
    // Made on first use; the reference returned lets `setRefusalPresenter` replace it in place.
    static RefusalPresenter presenter = showModalBox;
    return presenter;
}

} // namespace

RefusalPresenter setRefusalPresenter(RefusalPresenter presenter) {
    // Calling an empty std::function throws std::bad_function_call, so `showRefusal` must never
    // find one.
    if (!presenter)
        presenter = showModalBox;
    return std::exchange(currentPresenter(), std::move(presenter));
}

void showRefusal(QWidget* parent, TextView message) {
    currentPresenter()(parent, toQString(messages::refusalTitle), toQString(message));
}

QMessageBox* makeRefusalBox(QWidget* parent, const QString& title, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    // Under Qt's default, text that looks like markup would be rendered as rich text.
    box->setTextFormat(Qt::PlainText);
    // Some styles put a tick on the OK button; the box shows its word alone.
    box->button(QMessageBox::Ok)->setIcon(QIcon());
    return box;
}

} // namespace tvime
