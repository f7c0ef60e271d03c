/*
 * Shows a list of lines in a scrolling viewport, painting only those in view and letting the user
 * select and copy but not edit. The vertical scroll bar counts lines and the horizontal one
 * pixels; painting and hit testing both start from their values. Keys and mouse events are turned
 * into places or motions for selection_, after which the viewport is repainted. A change of lines,
 * font or size must end in updateScrollBars(), and the first two also need the content width
 * measured before it.
 */
#include "platform/report_lines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include "platform/context_menus.h"
#include "platform/qt_text.h"
#include "platform/report_accessible.h"

namespace tvime {

namespace {

// Qt takes line numbers and lengths as int; a larger count is held at INT_MAX instead of turning
// negative.
int clampToInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, static_cast<std::size_t>(INT_MAX)));
}

// How often a drag held outside the pane scrolls it one more step.
constexpr int autoScrollInterval = 50;

using form::PaneMotion;

// One caret motion with its two standard shortcuts, the plain one and the one that extends the
// selection. Qt supplies the actual keys for each platform.
struct KeyMotion {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    PaneMotion motion;
};

// The keys that move the caret; with Shift they move it and extend the selection.
constexpr KeyMotion keyMotions[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, PaneMotion::nextCharacter},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
     PaneMotion::previousCharacter},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, PaneMotion::nextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, PaneMotion::previousWord},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, PaneMotion::nextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, PaneMotion::previousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, PaneMotion::nextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, PaneMotion::previousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, PaneMotion::startOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, PaneMotion::endOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
     PaneMotion::startOfDocument},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
     PaneMotion::endOfDocument},
};

} // namespace

// Distances from the left edge in the pane's font, for the caret's moves up and down.
class ReportLines::Measure : public form::PaneMeasure {
  public:
    explicit Measure(const ReportLines& pane) : pane_(pane) {}
    int xOf(std::size_t line, std::size_t column) const override {
        return pane_.xOfColumn(toQString(pane_.lines_[line]), column);
    }
    std::size_t columnAt(std::size_t line, int x) const override {
        return pane_.columnAtX(line, x);
    }

  private:
    const ReportLines& pane_;
};

ReportLines::ReportLines(QWidget* parent) : QAbstractScrollArea(parent) {
    installReportAccessibility();
    // With both bars permanently shown, a new range does not change the viewport's size, from
    // which the ranges are themselves computed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    // The viewport is filled with the base colour before each paint, so paintEvent() draws text
    // without erasing first.
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    updateScrollBars();
}

void ReportLines::fill(const LineList& lines) {
    // The copy is made before anything in the pane changes, so running out of memory here leaves
    // the old content in place.
    replaceAll(LineList(lines));
}

void ReportLines::fill(LineList&& lines) {
    replaceAll(std::move(lines));
}

QString ReportLines::plainText() const {
    return toQString(lines_.joined(u'\n'));
}

bool ReportLines::hasSelection() const {
    return selection_.hasSelection();
}

QString ReportLines::selectedText() const {
    return toQString(selection_.selectedText());
}

void ReportLines::selectAll() {
    selection_.selectAll();
    viewport()->update();
}

void ReportLines::copy() const {
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

// Every change of the whole content starts again at the top with nothing selected. The new
// lines are measured before they replace the old, so a pane that runs out of memory on the
// way (std::bad_alloc) still shows the lines it had.
void ReportLines::replaceAll(LineList&& lines) {
    const int width = widestOf(lines);
    lines_ = std::move(lines);
    contentWidth_ = width;
    // The caret and anchor were places in the old lines and might lie beyond the new ones, so they
    // are reset once the new list is in.
    selection_.reset();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    // This also asks for a repaint, which is needed when both bars already stood at 0 and no
    // scrolling took place.
    updateScrollBars();
}

// Single-line edits copy the list once; the window fills the pane whole instead.
// The scrolled width follows the widest line, summed from cached character
// advances so that a million lines are measured without laying them out.
int ReportLines::widthOf(TextView line, const QFontMetricsF& metrics) const {
    // The table has one entry for every possible char16_t, so any code unit can index it. A
    // negative entry means not yet measured, since zero is a valid advance.
    if (advances_.empty())
        advances_.assign(0x10000, -1.0F);
    double width = 0;
    for (char16_t c : line) {
        float& advance = advances_[c];
        if (advance < 0)
            advance = static_cast<float>(metrics.horizontalAdvance(QChar(c)));
        width += advance;
    }
    // The sum is rounded up so that the last pixel can be reached: three advances of 7.5 give
    // 22.5, then 23, and with three margins of 4 the width is 35.
    return static_cast<int>(std::ceil(width)) + 3 * textMargin;
}

int ReportLines::widestOf(const LineList& lines) const {
    const QFontMetricsF metrics(font());
    int widest = 0;
    for (std::size_t index = 0; index < lines.size(); ++index)
        widest = std::max(widest, widthOf(lines[index], metrics));
    return widest;
}

void ReportLines::measureAll() {
    // After a font change the cached advances must be cleared before this is called, or the old
    // font's widths are summed again.
    contentWidth_ = widestOf(lines_);
}

void ReportLines::updateScrollBars() {
    const int visible = visibleLineCount();
    const int lineTotal = clampToInt(lines_.size());
    // The highest value puts the last line at the bottom: 100 lines with 20 visible give a range
    // of 0 to 80. Content that fits gives 0, and Qt pulls a value beyond the new range back into
    // it.
    verticalScrollBar()->setRange(0, std::max(0, lineTotal - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    const int width = viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth_ - width));
    horizontalScrollBar()->setPageStep(std::max(1, width));
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    viewport()->update();
}

// Lines keep a pixel of air above and below, as small fonts measure them without any.
int ReportLines::lineHeight() const {
    return std::max(fontMetrics().lineSpacing(), fontMetrics().height() + 2);
}

int ReportLines::visibleLineCount() const {
    // Only whole lines count: a viewport 100 pixels high with lines of 16 gives 96 / 16 = 6. The
    // minimum of 1 keeps a page step from becoming zero in a very low pane.
    return std::max(1, (viewport()->height() - textMargin) / lineHeight());
}

int ReportLines::xOfColumn(const QString& line, std::size_t column) const {
    // The text is measured as a run in whole pixels, so kerning counts here, unlike in widthOf(),
    // which adds up single advances.
    return fontMetrics().horizontalAdvance(line, clampToInt(column));
}

// The place in the text nearest to a point of the viewport.
ReportLines::Place ReportLines::placeAt(QPoint point) const {
    if (lines_.empty())
        return {};
    const long long row = static_cast<long long>(verticalScrollBar()->value()) +
                          std::max(0, point.y() - textMargin) / lineHeight();
    const std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(row), lines_.size() - 1);
    return {index, columnAtX(index, point.x() - textMargin + horizontalScrollBar()->value())};
}

// The column of a line nearest to `x`, measured from the start of the line.
std::size_t ReportLines::columnAtX(std::size_t index, int x) const {
    const QString line = toQString(lines_[index]);
    std::size_t low = 0;
    std::size_t high = static_cast<std::size_t>(line.size());
    // The search finds how many characters end at or before x, measuring only a few prefixes even
    // of a long line. It relies on the width not shrinking as the column grows.
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (xOfColumn(line, middle + 1) <= x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Past the middle of a character the place is after it.
    if (low < static_cast<std::size_t>(line.size()) &&
        x - xOfColumn(line, low) > (xOfColumn(line, low + 1) - xOfColumn(line, low)) / 2)
        ++low;
    return low;
}

int ReportLines::caretX() const {
    const Place caret = selection_.caret();
    // An empty pane has a caret but no line to measure, so the caret stands at the left edge.
    if (caret.line >= lines_.size())
        return 0;
    return xOfColumn(toQString(lines_[caret.line]), caret.column);
}

void ReportLines::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const auto selection = selection_.ordered();
    const int height = lineHeight();
    int top = textMargin;
    // The loop runs until a line would start below the viewport, so a line cut off by the bottom
    // edge is painted too, though visibleLineCount() leaves it out.
    for (auto index = static_cast<std::size_t>(verticalScrollBar()->value());
         index < lines_.size() && top < viewport()->height(); ++index, top += height)
        paintLine(painter, index, top, selection);
    paintCaretAndFocus(painter);
}

// Selected text is drawn twice: once plain, once in the highlight's colours clipped to it.
void ReportLines::paintLine(QPainter& painter, std::size_t index, int top,
                            const std::pair<Place, Place>& selection) {
    const auto& [from, to] = selection;
    const QString text = toQString(lines_[index]);
    // Scrolling to the right makes this negative, and the start of the text falls outside the
    // viewport.
    const int left = textMargin - horizontalScrollBar()->value();
    const int baseline = top + (lineHeight() - fontMetrics().height()) / 2 + fontMetrics().ascent();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(left, baseline, text);
    if (!hasSelection() || index < from.line || index > to.line)
        return;

    const std::size_t begin = index == from.line ? from.column : 0;
    const std::size_t end = index == to.line ? to.column : static_cast<std::size_t>(text.size());
    int right = left + xOfColumn(text, end);
    // A selected line break shows as the width of a space, which also makes an empty line in the
    // selection visible.
    if (index < to.line)
        right += fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const QRect highlight(left + xOfColumn(text, begin), top, right - left - xOfColumn(text, begin),
                          lineHeight());
    if (highlight.width() <= 0)
        return;
    painter.fillRect(highlight, palette().brush(QPalette::Highlight));
    // The same painter goes on to the next lines, so the clip must be undone, or they would be cut
    // to this highlight.
    painter.save();
    painter.setClipRect(highlight);
    painter.setPen(palette().color(QPalette::HighlightedText));
    // The whole text is drawn again from the same origin, not just the selected part, so that its
    // characters land exactly on those already drawn.
    painter.drawText(left, baseline, text);
    painter.restore();
}

// With the keyboard focus the pane shows a highlighted edge and its caret.
void ReportLines::paintCaretAndFocus(QPainter& painter) {
    if (!hasFocus())
        return;
    painter.setPen(palette().color(QPalette::Highlight));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // reduced to keep it inside the viewport.
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    const long long row = static_cast<long long>(selection_.caret().line) -
                          static_cast<long long>(verticalScrollBar()->value());
    // A row equal to the visible count is allowed, as it is the line cut off by the bottom edge.
    if (row < 0 || row > visibleLineCount())
        return;
    const int top = textMargin + static_cast<int>(row) * lineHeight();
    const int x = textMargin - horizontalScrollBar()->value() + caretX();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(x, top, x, top + lineHeight() - 1);
}

void ReportLines::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportLines::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The order matters: the cached advances belong to the old font, the width is measured
        // from new ones, and the scroll range then follows the width.
        advances_.clear();
        measureAll();
        updateScrollBars();
    }
}

void ReportLines::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (!moveByKey(event)) {
        // Other keys go to the base class, which settles for itself whether the event is accepted,
        // so the accept() below is skipped.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A caret key moves the caret; with Shift the anchor stays and the selection
// grows or shrinks, without it the selection goes.
bool ReportLines::moveByKey(const QKeyEvent* event) {
    for (const KeyMotion& candidate : keyMotions) {
        const bool extend = event->matches(candidate.select);
        if (!extend && !event->matches(candidate.move))
            continue;
        // The number of whole visible lines is the length of a page motion. The temporary Measure
        // lives until the call returns.
        selection_.move(candidate.motion, extend, static_cast<std::size_t>(visibleLineCount()),
                        Measure(*this));
        ensureCaretVisible();
        if (extend)
            setClipboardSelection();
        viewport()->update();
        return true;
    }
    return false;
}

// Scrolls just far enough for the caret's line and column to be in view.
void ReportLines::ensureCaretVisible() {
    QScrollBar* vertical = verticalScrollBar();
    const int line = clampToInt(selection_.caret().line);
    const int visible = visibleLineCount();
    if (line < vertical->value())
        vertical->setValue(line);
    else if (line >= vertical->value() + visible)
        vertical->setValue(line - visible + 1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = caretX();
    // A margin is left free on both sides. With room for 292 pixels, a caret at 500 scrolls the
    // pane to 208.
    const int room = std::max(1, viewport()->width() - 2 * textMargin);
    if (x < horizontal->value())
        horizontal->setValue(x);
    else if (x > horizontal->value() + room)
        horizontal->setValue(x - room);
}

void ReportLines::setClipboardSelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    // Only some platforms, such as X11, have this second clipboard, which holds the current
    // selection; the ordinary one is left to copy().
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void ReportLines::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    selection_.press(placeAt(event->position().toPoint()),
                     event->modifiers().testFlag(Qt::ShiftModifier));
    // This flag marks a drag in progress; the move, timer and release handlers act on the
    // selection only while it is set.
    selecting_ = true;
    viewport()->update();
}

// Dragging past an edge of the pane scrolls it towards that edge, and keeps
// scrolling while the button is held there.
void ReportLines::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_)
        return;
    // The point is kept because a pointer held still sends no more move events, and the timer
    // needs to know where it is.
    dragPoint_ = event->position().toPoint();
    if (viewport()->rect().contains(dragPoint_)) {
        autoScroll_.stop();
    } else {
        scrollTowards(dragPoint_);
        // A running timer is left alone, as restarting it on every movement would keep putting off
        // its next step.
        if (!autoScroll_.isActive())
            autoScroll_.start(autoScrollInterval, this);
    }
    // This comes after the scrolling because placeAt() reads the scroll bars, so the selection
    // reaches the line that has just come into view.
    selection_.dragTo(placeAt(dragPoint_));
    viewport()->update();
}

void ReportLines::scrollTowards(QPoint point) {
    // The two directions are tested separately, so a point beyond a corner scrolls both ways. The
    // bars stop by themselves at the ends of their ranges.
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (point.x() < 0)
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.x() > viewport()->width())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void ReportLines::timerEvent(QTimerEvent* event) {
    // The base classes may run timers of their own on this object, so ticks with another id are
    // passed on.
    if (event->timerId() != autoScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    if (!selecting_) {
        autoScroll_.stop();
        return;
    }
    scrollTowards(dragPoint_);
    selection_.dragTo(placeAt(dragPoint_));
    viewport()->update();
}

void ReportLines::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    selecting_ = false;
    autoScroll_.stop();
    setClipboardSelection();
}

// A double-click selects the word under the pointer.
void ReportLines::mouseDoubleClickEvent(QMouseEvent* event) {
    // An empty pane has no line to look in for a word, and indexing it below would be out of
    // range.
    if (event->button() != Qt::LeftButton || lines_.empty()) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    Place place = placeAt(point);
    // The character under the pointer, not the nearest gap between two.
    const int x = point.x() - textMargin + horizontalScrollBar()->value();
    const QString line = toQString(lines_[place.line]);
    // With characters 8 pixels wide, x = 13 is nearest to the gap at column 2, but the character
    // under it spans 8 to 16. As 16 > 13, the column steps back to 1.
    if (place.column > 0 && xOfColumn(line, place.column) > x)
        --place.column;
    // With the drag flag off, moving the mouse before the second release leaves the selected word
    // as it is.
    selecting_ = false;
    selection_.selectWordAt(place);
    setClipboardSelection();
    viewport()->update();
}

QMenu* ReportLines::makeContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ReportMenu"));
    QAction* copyAction = menu->addAction(toQString(menuTexts::copy));
    copyAction->setShortcut(QKeySequence::Copy);
    // The shortcut is limited to the menu, where it is shown beside the entry; in the pane itself
    // keyPressEvent() handles the key.
    copyAction->setShortcutContext(Qt::WidgetShortcut);
    copyAction->setEnabled(hasSelection());
    connect(copyAction, &QAction::triggered, this, [this] { copy(); });
    QAction* selectAllAction = menu->addAction(toQString(menuTexts::selectAll));
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setShortcutContext(Qt::WidgetShortcut);
    selectAllAction->setEnabled(!lines_.empty());
    connect(selectAllAction, &QAction::triggered, this, [this] { selectAll(); });
    return menu;
}

void ReportLines::contextMenuEvent(QContextMenuEvent* event) {
    // exec() runs an event loop in which the pane may be destroyed, and its child menu with it.
    // The QPointer then becomes null, and deleting null does nothing.
    const QPointer<QMenu> menu = makeContextMenu();
    menu->exec(event->globalPos());
    delete menu;
    event->accept();
}

void ReportLines::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The edge and the caret are drawn only with focus, so gaining it needs a repaint, as does
    // losing it.
    viewport()->update();
}

void ReportLines::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ReportLines::scrollContentsBy(int, int) {
    // The whole viewport is repainted instead of moving its pixels, since the focus edge must stay
    // put while the text scrolls.
    viewport()->update();
}

} // namespace tvime
