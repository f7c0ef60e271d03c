#pragma once
// The right-click menus of the program's text fields, in Nynorsk, with the
// usual shortcuts beside each entry.

#include <QClipboard>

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

/// True when pasting the clipboard's text (or the selection's, by `mode`) into the entry line
/// `field` (at its caret, over its selection) would give a text whose length alone decides that its
/// solve is refused for the length of its forms. Reads the clipboard without converting the text
/// whole.
bool pasteIsTooLong(const QLineEdit& field, QClipboard::Mode mode = QClipboard::Clipboard);

/// Pastes the clipboard's text into `field`; when `pasteIsTooLong`, or when memory runs out,
/// shows the refusal in the "Feilmelding" box instead and leaves the field as it was.
void pasteEquation(QLineEdit& field);

/// Makes every paste into the entry line `field` (Ctrl+V, Shift+Insert and the menu's
/// "Lim inn") go through `pasteEquation`, and refuses a middle-button paste of a selection
/// in the same way.
void guardEquationPastes(QLineEdit& field);

} // namespace tvime
