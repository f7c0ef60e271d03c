#include "platform/report_lines.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/qt_text.h"

namespace tvime {

namespace {

int clampToInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, static_cast<std::size_t>(INT_MAX)));
}

} // namespace

ReportLines::ReportLines(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    updateScrollBars();
}

void ReportLines::clearLines() {
    replaceAll(LineList());
}

void ReportLines::appendLine(TextView line) {
    lines_.append(line);
    widenFor(line);
    updateScrollBars();
}

Text ReportLines::line(std::size_t index) const {
    return index < lines_.size() ? Text(lines_[index]) : Text();
}

void ReportLines::replaceLine(std::size_t index, TextView line) {
    if (index < lines_.size())
        rebuildWithout(index, &line);
}

void ReportLines::deleteLine(std::size_t index) {
    if (index < lines_.size())
        rebuildWithout(index, nullptr);
}

void ReportLines::fill(const LineList& lines) {
    replaceAll(LineList(lines));
}

void ReportLines::fill(LineList&& lines) {
    replaceAll(std::move(lines));
}

QString ReportLines::plainText() const {
    return toQString(lines_.joined(u'\n'));
}

bool ReportLines::hasSelection() const {
    return anchor_ != caret_;
}

QString ReportLines::selectedText() const {
    if (!hasSelection())
        return {};
    const Selection selection = orderedSelection();
    Text text;
    for (std::size_t index = selection.from.line; index <= selection.to.line; ++index) {
        const TextView line = lines_[index];
        const std::size_t begin = index == selection.from.line ? selection.from.column : 0;
        const std::size_t end = index == selection.to.line ? selection.to.column : line.size();
        if (index != selection.from.line)
            text.push_back(u'\n');
        text.append(line.substr(begin, end - begin));
    }
    return toQString(text);
}

void ReportLines::selectAll() {
    anchor_ = Place{};
    caret_ = lines_.empty() ? Place{} : Place{lines_.size() - 1, lines_[lines_.size() - 1].size()};
    viewport()->update();
}

void ReportLines::copy() const {
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

// Every change of the whole content starts again at the top with nothing selected.
void ReportLines::replaceAll(LineList&& lines) {
    lines_ = std::move(lines);
    anchor_ = caret_ = Place{};
    measureAll();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
}

// Single-line edits copy the list once; the window fills the pane whole instead.
void ReportLines::rebuildWithout(std::size_t skipped, const TextView* replacement) {
    LineList rebuilt;
    rebuilt.reserve(lines_.characterCount(), lines_.size());
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        if (index != skipped)
            rebuilt.append(lines_[index]);
        else if (replacement != nullptr)
            rebuilt.append(*replacement);
    }
    const int top = verticalScrollBar()->value();
    replaceAll(std::move(rebuilt));
    verticalScrollBar()->setValue(top);
}

// The scrolled width follows the widest line, summed from cached character
// advances so that a million lines are measured without laying them out.
void ReportLines::widenFor(TextView line) {
    if (advances_.empty())
        advances_.assign(0x10000, -1.0F);
    const QFontMetricsF metrics(font());
    double width = 0;
    for (char16_t c : line) {
        float& advance = advances_[c];
        if (advance < 0)
            advance = static_cast<float>(metrics.horizontalAdvance(QChar(c)));
        width += advance;
    }
    contentWidth_ = std::max(contentWidth_, static_cast<int>(std::ceil(width)) + 3 * textMargin);
}

void ReportLines::measureAll() {
    contentWidth_ = 0;
    for (std::size_t index = 0; index < lines_.size(); ++index)
        widenFor(lines_[index]);
}

void ReportLines::updateScrollBars() {
    const int visible = visibleLineCount();
    const int lineTotal = clampToInt(lines_.size());
    verticalScrollBar()->setRange(0, std::max(0, lineTotal - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    const int width = viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth_ - width));
    horizontalScrollBar()->setPageStep(std::max(1, width));
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    viewport()->update();
}

ReportLines::Selection ReportLines::orderedSelection() const {
    return anchor_ < caret_ ? Selection{anchor_, caret_} : Selection{caret_, anchor_};
}

// Lines keep a pixel of air above and below, as small fonts measure them without any.
int ReportLines::lineHeight() const {
    return std::max(fontMetrics().lineSpacing(), fontMetrics().height() + 2);
}

int ReportLines::visibleLineCount() const {
    return std::max(1, (viewport()->height() - textMargin) / lineHeight());
}

int ReportLines::xOfColumn(const QString& line, std::size_t column) const {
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
    const QString line = toQString(lines_[index]);
    const int x = point.x() - textMargin + horizontalScrollBar()->value();
    std::size_t low = 0;
    std::size_t high = static_cast<std::size_t>(line.size());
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
    return {index, low};
}

void ReportLines::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const Selection selection = orderedSelection();
    const int height = lineHeight();
    int top = textMargin;
    for (auto index = static_cast<std::size_t>(verticalScrollBar()->value());
         index < lines_.size() && top < viewport()->height(); ++index, top += height)
        paintLine(painter, index, top, selection);
}

// Selected text is drawn twice: once plain, once in the highlight's colours clipped to it.
void ReportLines::paintLine(QPainter& painter, std::size_t index, int top,
                            const Selection& selection) {
    const QString text = toQString(lines_[index]);
    const int left = textMargin - horizontalScrollBar()->value();
    const int baseline = top + (lineHeight() - fontMetrics().height()) / 2 + fontMetrics().ascent();
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(left, baseline, text);
    if (!hasSelection() || index < selection.from.line || index > selection.to.line)
        return;

    const std::size_t begin = index == selection.from.line ? selection.from.column : 0;
    const std::size_t end =
        index == selection.to.line ? selection.to.column : static_cast<std::size_t>(text.size());
    int right = left + xOfColumn(text, end);
    if (index < selection.to.line)
        right += fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const QRect highlight(left + xOfColumn(text, begin), top, right - left - xOfColumn(text, begin),
                          lineHeight());
    if (highlight.width() <= 0)
        return;
    painter.fillRect(highlight, palette().brush(QPalette::Highlight));
    painter.save();
    painter.setClipRect(highlight);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(left, baseline, text);
    painter.restore();
}

void ReportLines::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportLines::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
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
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ReportLines::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    caret_ = placeAt(event->position().toPoint());
    if (!event->modifiers().testFlag(Qt::ShiftModifier))
        anchor_ = caret_;
    selecting_ = true;
    viewport()->update();
}

// Dragging past an edge of the pane scrolls it one step towards that edge.
void ReportLines::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_)
        return;
    const QPoint point = event->position().toPoint();
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (point.x() < 0)
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (point.x() > viewport()->width())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    caret_ = placeAt(point);
    viewport()->update();
}

void ReportLines::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !selecting_) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    selecting_ = false;
    QClipboard* clipboard = QApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void ReportLines::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace tvime
