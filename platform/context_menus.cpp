/*
 * Builds the right-click menu of a single-line text field and hooks it to that field.
 * useNynorskMenu replaces the field's own menu with one that makeLineEditMenu builds afresh at
 * every request, so the enabled states match the field and the clipboard at that moment. addEntry
 * connects an entry's trigger to an edit action of the field.
 */
#include "platform/context_menus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include "platform/qt_text.h"

namespace tvime {

namespace {

template <typename Slot>
QAction* addEntry(QMenu& menu, const char16_t* text, QKeySequence::StandardKey key, bool enabled,
                  QLineEdit& field, Slot slot) {
    QAction* action = menu.addAction(toQString(text));
    action->setShortcut(key);
    // The shortcut is shown, but the field handles the keys itself.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &field, slot);
    return action;
}

// Asks for text, so a clipboard holding an image without text counts as empty and leaves the paste
// entry grey.
bool clipboardHasText() {
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard != nullptr && !clipboard->text().isEmpty();
}

} // namespace

QMenu* makeLineEditMenu(QLineEdit& field) {
    auto* menu = new QMenu(&field);
    menu->setObjectName(QStringLiteral("LineEditMenu"));
    const bool editable = !field.isReadOnly() && field.isEnabled();
    const bool selected = field.hasSelectedText();
    // An echo mode other than Normal, such as Password, disables cut and copy, so hidden text does
    // not reach the clipboard this way.
    const bool visibleText = field.echoMode() == QLineEdit::Normal;
    addEntry(*menu, menuTexts::undo, QKeySequence::Undo, editable && field.isUndoAvailable(), field,
             &QLineEdit::undo);
    addEntry(*menu, menuTexts::redo, QKeySequence::Redo, editable && field.isRedoAvailable(), field,
             &QLineEdit::redo);
    menu->addSeparator();
    addEntry(*menu, menuTexts::cut, QKeySequence::Cut, editable && selected && visibleText, field,
             &QLineEdit::cut);
    addEntry(*menu, menuTexts::copy, QKeySequence::Copy, selected && visibleText, field,
             &QLineEdit::copy);
    addEntry(*menu, menuTexts::paste, QKeySequence::Paste, editable && clipboardHasText(), field,
             &QLineEdit::paste);
    addEntry(*menu, menuTexts::remove, QKeySequence::Delete, editable && selected, field,
             [&field] { field.del(); });
    menu->addSeparator();
    // With "x+1" in the field this is enabled while "x" is selected and disabled once "x+1" is.
    addEntry(*menu, menuTexts::selectAll, QKeySequence::SelectAll,
             !field.text().isEmpty() && field.selectedText() != field.text(), field,
             &QLineEdit::selectAll);
    return menu;
}

void useNynorskMenu(QLineEdit& field) {
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&field, &QWidget::customContextMenuRequested, &field,
                     [&field](const QPoint& position) {
                         // exec runs an event loop in which the field, the menu's parent, may be
                         // destroyed. The QPointer is then null and the delete does nothing.
                         const QPointer<QMenu> menu = makeLineEditMenu(field);
                         menu->exec(field.mapToGlobal(position));
                         delete menu;
                     });
}

} // namespace tvime
