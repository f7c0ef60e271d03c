#pragma once
// The right-click menus of the program's text fields, in Nynorsk, with the
// usual shortcuts beside each entry.

#include "form/window.h"

class QLineEdit;
class QMenu;
class QPoint;

namespace tvime {

/// A new menu for `field` with "Angre", "Gjer om", "Klipp ut", "Kopier",
/// "Lim inn", "Slett" and "Merk alt", each enabled only when it would do
/// something. The caller owns it.
QMenu* makeLineEditMenu(QLineEdit& field);

/// Makes `field` open that menu on a right-click or the menu key.
void useNynorskMenu(QLineEdit& field);

} // namespace tvime
