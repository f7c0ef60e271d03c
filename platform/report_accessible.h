#pragma once
// What a screen reader reads of the report pane: its lines as one read-only
// text, joined by line breaks, offered line by line, word by word and character
// by character. The pane stays virtual: every answer is cut from its line list.

#include <QAccessibleWidget>

namespace tvime {

class ReportLines;

/// Installs the factory that gives every report pane its text interface; call
/// once, before the first window is shown.
void installReportAccessibility();

class ReportAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ReportAccessible(ReportLines* pane);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    // The text, as QAccessibleTextInterface asks for it; offsets count UTF-16
    // code units of the joined text.
    int characterCount() const override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;
    int cursorPosition() const override;
    int selectionCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;

    // The pane is read-only: the caret and the selection follow the keyboard
    // and the mouse, not the screen reader.
    void setCursorPosition(int) override {}
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    const ReportLines& pane() const;
    /// The line that holds `offset`, and where it starts in the joined text.
    std::size_t lineAt(int offset) const;
    int lineStart(std::size_t line) const;
    int offsetOf(std::size_t line, std::size_t column) const;
};

} // namespace tvime
