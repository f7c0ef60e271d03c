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
#include "platform/report_accessible.h"
#include "platform/qt_text.h"

namespace tvime {

namespace {

int clampToInt(std::size_t value) {
    return static_cast<int>(std::min<std::size_t>(value, static_cast<std::size_t>(INT_MAX)));
}

// How often a drag held outside the pane scrolls it one more step.
constexpr int autoScrollInterval = 50;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Letters and digits make words, and so does a point between two digits, so
// that a number such as 3.000 is one word.
bool isWordCharacter(TextView line, std::size_t index) {
    const char16_t c = line[index];
    if (QChar(c).isLetterOrNumber())
        return true;
    return c == u'.' && index > 0 && index + 1 < line.size() && isDigit(line[index - 1]) &&
           isDigit(line[index + 1]);
}

// Two characters belong to one word when both are word characters, or when
// they are the same other character: a run of tally marks or of blanks.
bool sameWord(TextView line, std::size_t a, std::size_t b) {
    const bool aInWord = isWordCharacter(line, a);
    const bool bInWord = isWordCharacter(line, b);
    if (aInWord || bInWord)
        return aInWord && bInWord;
    return line[a] == line[b];
}

struct WordBounds {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The word that holds the character at `column` (the last one past the end).
WordBounds wordAround(TextView line, std::size_t column) {
    if (line.empty())
        return {};
    const std::size_t at = std::min(column, line.size() - 1);
    WordBounds word{at, at + 1};
    while (word.begin > 0 && sameWord(line, word.begin - 1, at))
        --word.begin;
    while (word.end < line.size() && sameWord(line, word.end, at))
        ++word.end;
    return word;
}

bool isBlank(TextView line, std::size_t index) {
    return QChar(line[index]).isSpace();
}

enum class Motion {
    nextCharacter,
    previousCharacter,
    nextWord,
    previousWord,
    nextLine,
    previousLine,
    nextPage,
    previousPage,
    startOfLine,
    endOfLine,
    startOfDocument,
    endOfDocument,
};

struct KeyMotion {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    Motion motion;
};

// The keys that move the caret; with Shift they move it and extend the selection.
constexpr KeyMotion keyMotions[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Motion::nextCharacter},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Motion::previousCharacter},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Motion::nextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Motion::previousWord},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Motion::nextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Motion::previousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Motion::nextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Motion::previousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Motion::startOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Motion::endOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
     Motion::startOfDocument},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Motion::endOfDocument},
};

} // namespace

ReportLines::ReportLines(QWidget* parent) : QAbstractScrollArea(parent) {
    installReportAccessibility();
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
    return {index, columnAtX(index, point.x() - textMargin + horizontalScrollBar()->value())};
}

// The column of a line nearest to `x`, measured from the start of the line.
std::size_t ReportLines::columnAtX(std::size_t index, int x) const {
    const QString line = toQString(lines_[index]);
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
    return low;
}

int ReportLines::caretX() const {
    if (caret_.line >= lines_.size())
        return 0;
    return xOfColumn(toQString(lines_[caret_.line]), caret_.column);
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
    paintCaretAndFocus(painter);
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

// With the keyboard focus the pane shows a highlighted edge and its caret.
void ReportLines::paintCaretAndFocus(QPainter& painter) {
    if (!hasFocus())
        return;
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    const long long row =
        static_cast<long long>(caret_.line) - static_cast<long long>(verticalScrollBar()->value());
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
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A caret key moves the caret; with Shift the anchor stays and the selection
// grows or shrinks, without it the selection goes.
bool ReportLines::moveByKey(const QKeyEvent* event) {
    bool extend = false;
    const std::optional<Place> moved = movedCaret(event, extend);
    if (!moved)
        return false;
    caret_ = *moved;
    if (!extend)
        anchor_ = caret_;
    ensureCaretVisible();
    if (extend)
        setClipboardSelection();
    viewport()->update();
    return true;
}

// Where a caret key puts the caret; nothing for other keys.
std::optional<ReportLines::Place> ReportLines::movedCaret(const QKeyEvent* event,
                                                          bool& extend) const {
    const KeyMotion* found = nullptr;
    for (const KeyMotion& candidate : keyMotions) {
        if (event->matches(candidate.move) || event->matches(candidate.select)) {
            found = &candidate;
            extend = event->matches(candidate.select);
            break;
        }
    }
    if (found == nullptr)
        return std::nullopt;
    if (lines_.empty())
        return Place{};
    const Selection selection = orderedSelection();
    const TextView line = lines_[caret_.line];
    const std::size_t page = static_cast<std::size_t>(visibleLineCount());
    switch (found->motion) {
    case Motion::nextCharacter:
        if (!extend && hasSelection())
            return selection.to;
        if (caret_.column < line.size())
            return Place{caret_.line, caret_.column + 1};
        return caret_.line + 1 < lines_.size() ? Place{caret_.line + 1, 0} : caret_;
    case Motion::previousCharacter:
        if (!extend && hasSelection())
            return selection.from;
        if (caret_.column > 0)
            return Place{caret_.line, caret_.column - 1};
        return caret_.line > 0 ? Place{caret_.line - 1, lines_[caret_.line - 1].size()} : caret_;
    case Motion::nextWord:
        return nextWord(caret_);
    case Motion::previousWord:
        return previousWord(caret_);
    case Motion::nextLine:
        return lineBelow(caret_, 1);
    case Motion::previousLine:
        return lineAbove(caret_, 1);
    case Motion::nextPage:
        return lineBelow(caret_, page);
    case Motion::previousPage:
        return lineAbove(caret_, page);
    case Motion::startOfLine:
        return Place{caret_.line, 0};
    case Motion::endOfLine:
        return Place{caret_.line, line.size()};
    case Motion::startOfDocument:
        return Place{};
    case Motion::endOfDocument:
        return Place{lines_.size() - 1, lines_[lines_.size() - 1].size()};
    }
    return caret_;
}

// Up and down keep the caret at the same distance from the left edge.
ReportLines::Place ReportLines::lineAbove(Place place, std::size_t lines) const {
    if (place.line == 0)
        return {0, 0};
    const std::size_t target = place.line > lines ? place.line - lines : 0;
    return {target, columnAtX(target, caretX())};
}

ReportLines::Place ReportLines::lineBelow(Place place, std::size_t lines) const {
    const std::size_t last = lines_.size() - 1;
    if (place.line == last)
        return {last, lines_[last].size()};
    const std::size_t target = std::min(last, place.line + lines);
    return {target, columnAtX(target, caretX())};
}

// The start of the next word, or the next line's start from a line's end.
ReportLines::Place ReportLines::nextWord(Place place) const {
    const TextView line = lines_[place.line];
    if (place.column >= line.size())
        return place.line + 1 < lines_.size() ? Place{place.line + 1, 0} : place;
    std::size_t column = wordAround(line, place.column).end;
    while (column < line.size() && isBlank(line, column))
        ++column;
    return {place.line, column};
}

// The start of this word or the one before, or the previous line's end from a line's start.
ReportLines::Place ReportLines::previousWord(Place place) const {
    if (place.column == 0)
        return place.line > 0 ? Place{place.line - 1, lines_[place.line - 1].size()} : place;
    const TextView line = lines_[place.line];
    std::size_t column = std::min(place.column, line.size()) - 1;
    while (column > 0 && isBlank(line, column))
        --column;
    return {place.line, wordAround(line, column).begin};
}

void ReportLines::selectWordAt(Place place) {
    if (lines_.empty())
        return;
    const WordBounds word = wordAround(lines_[place.line], place.column);
    anchor_ = {place.line, word.begin};
    caret_ = {place.line, word.end};
    setClipboardSelection();
    viewport()->update();
}

// Scrolls just far enough for the caret's line and column to be in view.
void ReportLines::ensureCaretVisible() {
    QScrollBar* vertical = verticalScrollBar();
    const int line = clampToInt(caret_.line);
    const int visible = visibleLineCount();
    if (line < vertical->value())
        vertical->setValue(line);
    else if (line >= vertical->value() + visible)
        vertical->setValue(line - visible + 1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = caretX();
    const int room = std::max(1, viewport()->width() - 2 * textMargin);
    if (x < horizontal->value())
        horizontal->setValue(x);
    else if (x > horizontal->value() + room)
        horizontal->setValue(x - room);
}

void ReportLines::setClipboardSelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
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

// Dragging past an edge of the pane scrolls it towards that edge, and keeps
// scrolling while the button is held there.
void ReportLines::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_)
        return;
    dragPoint_ = event->position().toPoint();
    if (viewport()->rect().contains(dragPoint_)) {
        autoScroll_.stop();
    } else {
        scrollTowards(dragPoint_);
        if (!autoScroll_.isActive())
            autoScroll_.start(autoScrollInterval, this);
    }
    caret_ = placeAt(dragPoint_);
    viewport()->update();
}

void ReportLines::scrollTowards(QPoint point) {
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
    if (event->timerId() != autoScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    if (!selecting_) {
        autoScroll_.stop();
        return;
    }
    scrollTowards(dragPoint_);
    caret_ = placeAt(dragPoint_);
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
    if (event->button() != Qt::LeftButton || lines_.empty()) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    Place place = placeAt(point);
    // The character under the pointer, not the nearest gap between two.
    const int x = point.x() - textMargin + horizontalScrollBar()->value();
    const QString line = toQString(lines_[place.line]);
    if (place.column > 0 && xOfColumn(line, place.column) > x)
        --place.column;
    selecting_ = false;
    selectWordAt(place);
}

QMenu* ReportLines::makeContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ReportMenu"));
    QAction* copyAction = menu->addAction(toQString(menuTexts::copy));
    copyAction->setShortcut(QKeySequence::Copy);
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
    const QPointer<QMenu> menu = makeContextMenu();
    menu->exec(event->globalPos());
    delete menu;
    event->accept();
}

void ReportLines::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void ReportLines::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void ReportLines::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace tvime
