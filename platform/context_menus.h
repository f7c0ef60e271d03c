#pragma once
// The right-click menus of the program's text fields, in Nynorsk, with the
// usual shortcuts beside each entry.

class QLineEdit;
class QMenu;
class QPoint;

namespace tvime {

/// Names of the edit entries, as the menus show them.
namespace menuTexts {
inline constexpr char16_t undo[] = u"Angre";
inline constexpr char16_t redo[] = u"Gjer om";
inline constexpr char16_t cut[] = u"Klipp ut";
inline constexpr char16_t copy[] = u"Kopier";
inline constexpr char16_t paste[] = u"Lim inn";
inline constexpr char16_t remove[] = u"Slett";
inline constexpr char16_t selectAll[] = u"Merk alt";
} // namespace menuTexts

/// A new menu for `field` with "Angre", "Gjer om", "Klipp ut", "Kopier",
/// "Lim inn", "Slett" and "Merk alt", each enabled only when it would do
/// something. The caller owns it.
QMenu* makeLineEditMenu(QLineEdit& field);

/// Makes `field` open that menu on a right-click or the menu key.
void useNynorskMenu(QLineEdit& field);

} // namespace tvime
