#pragma once
// The report pane: a read-only text box addressed as a list of lines. It keeps
// the lines in one buffer and draws only those in view, so a report of a
// million lines is shown in one go instead of being laid out line by line.

#include <cstddef>
#include <optional>
#include <vector>

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QString>

#include "form/pane_selection.h"
#include "solver/solve.h"

class QFontMetricsF;
class QMenu;

namespace tvime {

class ReportLines : public QAbstractScrollArea {
  public:
    /// Blank space between the frame and the text, in pixels.
    static constexpr int textMargin = 4;

    explicit ReportLines(QWidget* parent = nullptr);

    /// Number of lines shown; an emptied pane has none.
    std::size_t lineCount() const { return lines_.size(); }

    /// Shows exactly `lines`, replacing everything, in one go. Out of memory, it throws
    /// std::bad_alloc and the pane keeps the lines it showed.
    void fill(const LineList& lines);
    void fill(LineList&& lines);
    /// Every line shown, in order.
    const LineList& lines() const { return lines_; }
    /// All lines joined by line breaks.
    QString plainText() const;

    bool hasSelection() const;
    /// The selected text, its lines joined by line breaks.
    QString selectedText() const;
    void selectAll();
    /// Puts the selected text on the clipboard.
    void copy() const;

    /// Line and column of the caret, the end of the selection that moves.
    std::size_t caretLine() const { return selection_.caret().line; }
    std::size_t caretColumn() const { return selection_.caret().column; }
    /// Line and column of the selection's end that stays.
    std::size_t anchorLine() const { return selection_.anchor().line; }
    std::size_t anchorColumn() const { return selection_.anchor().column; }

    /// A new right-click menu with "Kopier" and "Merk alt", each enabled only
    /// when it would do something. The caller owns it.
    QMenu* makeContextMenu();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    using Place = form::PanePlace;
    class Measure;

    void replaceAll(LineList&& lines);
    int widthOf(TextView line, const QFontMetricsF& metrics) const;
    int widestOf(const LineList& lines) const;
    void measureAll();
    void updateScrollBars();
    int lineHeight() const;
    int visibleLineCount() const;
    int xOfColumn(const QString& line, std::size_t column) const;
    Place placeAt(QPoint point) const;
    std::size_t columnAtX(std::size_t line, int x) const;
    int caretX() const;
    void paintLine(QPainter& painter, std::size_t index, int top,
                   const std::pair<Place, Place>& selection);
    void paintCaretAndFocus(QPainter& painter);

    bool moveByKey(const QKeyEvent* event);
    void ensureCaretVisible();
    void scrollTowards(QPoint point);
    void setClipboardSelection() const;

    LineList lines_;
    int contentWidth_ = 0;
    // Advance of each UTF-16 code unit in the current font, measured on first use.
    mutable std::vector<float> advances_;
    form::PaneSelection selection_{lines_};
    bool selecting_ = false;
    // While a drag is held outside the pane, this keeps it scrolling.
    QBasicTimer autoScroll_;
    QPoint dragPoint_;
};

} // namespace tvime
