#include "platform/context_menus.h"

#include <algorithm>
#include <new>

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QStringDecoder>
#include <QStringView>

#include "platform/qt_text.h"
#include "platform/refusal_box.h"
#include "solver/solve.h"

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

// Marks an entry line whose pastes go through pasteEquation.
constexpr char guardedPaste[] = "tvimeGuardedPaste";

TextView viewOf(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

// Ctrl+V and Shift+Insert (the keys of QKeySequence::Paste) reach the field only through
// pasteEquation.
class PasteKeys : public QObject {
  public:
    explicit PasteKeys(QLineEdit& field) : QObject(&field), field_(field) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &field_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            if (!field_.isReadOnly())
                pasteEquation(field_);
            return true;
        }
        // The middle button pastes the selection where a system has one; an over-long one
        // is refused in the same way, before the field takes it.
        if (watched == &field_ && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            !field_.isReadOnly() && QApplication::clipboard()->supportsSelection()) {
            try {
                if (pasteIsTooLong(field_, QClipboard::Selection)) {
                    showRefusal(field_.window(), messages::equationTooLong);
                    return true;
                }
            } catch (const std::bad_alloc&) {
                showRefusal(field_.window(), messages::outOfMemory);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QLineEdit& field_;
};

} // namespace

// Text this program put on the clipboard is counted where it lies: the clipboard shares it.
// Another program's text is read as UTF-8 bytes, as it arrives, and decoded a piece at a
// time as the floor counts it, so a text refused for its length is never converted whole.
// A byte count is at least the count of UTF-16 units: a paste within the length that is
// never refused is let through without reading it.
bool pasteIsTooLong(const QLineEdit& field, QClipboard::Mode mode) {
    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData(mode) : nullptr;
    if (data == nullptr || !data->hasText())
        return false;
    const QString& current = field.text();
    const bool own =
        mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    const QString ownText = own ? data->text() : QString();
    const QByteArray bytes = own ? QByteArray() : data->data(QStringLiteral("text/plain"));
    const auto pasted = static_cast<std::size_t>(own ? ownText.size() : bytes.size());
    if (pasted + static_cast<std::size_t>(current.size()) <= FormLengthFloor::longestNeverRefused())
        return false;
    const qsizetype from =
        field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
    const qsizetype to = from + (field.hasSelectedText() ? field.selectionLength() : 0);
    FormLengthFloor floor;
    floor.add(viewOf(QStringView(current).left(from)));
    constexpr qsizetype piece = qsizetype{1} << 16;
    if (own) {
        const QStringView text(ownText);
        for (qsizetype at = 0; at < text.size() && !floor.decidesRefusal(); at += piece)
            floor.add(viewOf(text.mid(at, piece)));
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8);
        for (qsizetype at = 0; at < bytes.size() && !floor.decidesRefusal(); at += piece) {
            const QString decoded = decoder.decode(
                QByteArrayView(bytes.constData() + at, std::min(piece, bytes.size() - at)));
            floor.add(viewOf(decoded));
        }
    }
    floor.add(viewOf(QStringView(current).mid(to)));
    return floor.decidesRefusal();
}

void pasteEquation(QLineEdit& field) {
    try {
        if (pasteIsTooLong(field)) {
            showRefusal(field.window(), messages::equationTooLong);
            return;
        }
        field.paste();
    } catch (const std::bad_alloc&) {
        showRefusal(field.window(), messages::outOfMemory);
    }
}

void guardEquationPastes(QLineEdit& field) {
    field.setProperty(guardedPaste, true);
    field.installEventFilter(new PasteKeys(field));
}

QMenu* makeLineEditMenu(QLineEdit& field) {
    auto* menu = new QMenu(&field);
    menu->setObjectName(QStringLiteral("LineEditMenu"));
    const bool editable = !field.isReadOnly() && field.isEnabled();
    const bool selected = field.hasSelectedText();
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
    if (field.property(guardedPaste).toBool())
        addEntry(*menu, menuTexts::paste, QKeySequence::Paste, editable && clipboardHasText(),
                 field, [&field] { pasteEquation(field); });
    else
        addEntry(*menu, menuTexts::paste, QKeySequence::Paste, editable && clipboardHasText(),
                 field, &QLineEdit::paste);
    addEntry(*menu, menuTexts::remove, QKeySequence::Delete, editable && selected, field,
             [&field] { field.del(); });
    menu->addSeparator();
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
