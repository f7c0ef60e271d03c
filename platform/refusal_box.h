#pragma once
// The message box that shows why a solve was refused. Showing goes through a
// replaceable presenter so tests can read the box without a modal loop.

#include <functional>

#include <QString>

#include "solver/solve.h"

class QMessageBox;
class QWidget;

namespace tvime {

/// Shows a box titled `title` with `text` over `parent`.
using RefusalPresenter =
    std::function<void(QWidget* parent, const QString& title, const QString& text)>;

/// Installs `presenter` (an empty one restores the modal box); gives the one it replaced.
RefusalPresenter setRefusalPresenter(RefusalPresenter presenter);

/// Shows `message` in the box titled "Feilmelding" with one OK button and
/// returns once it has been answered.
void showRefusal(QWidget* parent, TextView message);

/// The refusal box itself, built but not shown: title, plain text, one OK button.
QMessageBox* makeRefusalBox(QWidget* parent, const QString& title, const QString& text);

} // namespace tvime
