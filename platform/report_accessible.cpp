/*
 * Presents a report pane to a screen reader as one string, the pane's lines with a break between
 * neighbours. Qt gets the interface from a factory that the pane's constructor installs. Offsets
 * coming in are turned into a line by lineAt() and lineStart(), which both read the line list's
 * running totals of characters; the caret and the selection go the other way through offsetOf().
 * textAtOffset() finds the unit around an offset, and the units before and after it are found by
 * asking it twice. No text or offset is kept between calls, so an answer reflects the pane as it
 * is at that moment.
 */
#include "platform/report_accessible.h"

#include <algorithm>

#include "platform/qt_text.h"
#include "platform/report_lines.h"

namespace tvime {

namespace {

// The pane's class has no meta-object of its own, so it is told by its type.
QAccessibleInterface* reportFactory(const QString&, QObject* object) {
    if (auto* pane = dynamic_cast<ReportLines*>(object))
        return new ReportAccessible(pane);
    // Null lets Qt go on to its other factories for this object.
    return nullptr;
}

// Counting the point as part of a word keeps a number such as 3.14 whole; blanks, signs and
// brackets end a word.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'.';
}

} // namespace

void installReportAccessibility() {
    // The static local runs the installation on the first call only, so every pane's constructor
    // can call this.
    static const bool installed = [] {
        QAccessible::installFactory(reportFactory);
        return true;
    }();
    (void)installed;
}

ReportAccessible::ReportAccessible(ReportLines* pane)
    : QAccessibleWidget(pane, QAccessible::EditableText) {}

const ReportLines& ReportAccessible::pane() const {
    // The cast holds because the constructor accepts nothing but a ReportLines; it must not be
    // used once the widget is gone.
    return *static_cast<const ReportLines*>(widget());
}

void* ReportAccessible::interface_cast(QAccessible::InterfaceType type) {
    // With two base classes the text interface lies at another address than the object's first
    // base, so the pointer is converted before it becomes a void*.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State ReportAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The role given in the constructor is editable text; this flag is what tells the reader that
    // it cannot be changed.
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString ReportAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Value)
        return pane().plainText();
    return QAccessibleWidget::text(kind);
}

// Line i starts after the characters of the lines before it and one break each.
int ReportAccessible::lineStart(std::size_t line) const {
    const auto& ends = pane().lines().lineEnds();
    const std::size_t before = line == 0 ? 0 : ends[line - 1];
    return static_cast<int>(before + line);
}

int ReportAccessible::offsetOf(std::size_t line, std::size_t column) const {
    // Without lines there are no ends to look up, so every place maps to 0.
    if (pane().lineCount() == 0)
        return 0;
    return lineStart(line) + static_cast<int>(column);
}

std::size_t ReportAccessible::lineAt(int offset) const {
    const auto& ends = pane().lines().lineEnds();
    // The first line whose end, counted with the breaks before it, lies at or past the offset.
    std::size_t low = 0;
    std::size_t high = ends.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (static_cast<int>(ends[middle] + middle) < offset)
            low = middle + 1;
        else
            high = middle;
    }
    // An offset past the text gives the last line. An empty pane gives 0, which is not a valid
    // index, so callers check the line count themselves.
    return std::min(low, ends.empty() ? 0 : ends.size() - 1);
}

int ReportAccessible::characterCount() const {
    const std::size_t lines = pane().lineCount();
    // There is one break fewer than there are lines: "ab" and "cde" count 5 + 1 = 6.
    return static_cast<int>(pane().lines().characterCount() + (lines == 0 ? 0 : lines - 1));
}

QString ReportAccessible::text(int startOffset, int endOffset) const {
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    // The lower bound is the clamped start, so a reversed range becomes empty instead of negative.
    endOffset = std::clamp(endOffset, startOffset, count);
    QString out;
    out.reserve(endOffset - startOffset);
    // Only lines touching the range are converted. For "ab" and "cde", text(1, 4) takes "b", the
    // break at 2 and "c". The last line ends at the count, so no break is added after it.
    for (std::size_t line = lineAt(startOffset); line < pane().lineCount(); ++line) {
        const int begin = lineStart(line);
        if (begin >= endOffset)
            break;
        const TextView content = pane().lines()[line];
        const int end = begin + static_cast<int>(content.size());
        const int from = std::max(startOffset, begin);
        const int to = std::min(endOffset, end);
        if (to > from)
            out.append(toQString(content.substr(static_cast<std::size_t>(from - begin),
                                                static_cast<std::size_t>(to - from))));
        // The line break after a line sits at the offset where the line ends.
        if (end >= startOffset && end < endOffset)
            out.append(u'\n');
    }
    return out;
}

QString ReportAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                       int* startOffset, int* endOffset) const {
    const int count = characterCount();
    *startOffset = *endOffset = -1;
    // The offset just past the last character is accepted, since the caret can stand there. A
    // refusal leaves both offsets at -1, which the two neighbour searches rely on.
    if (offset < 0 || offset > count || pane().lineCount() == 0)
        return {};
    if (boundary == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = count;
        return text(0, count);
    }
    const std::size_t line = lineAt(offset);
    const int begin = lineStart(line);
    const TextView content = pane().lines()[line];
    const int length = static_cast<int>(content.size());
    if (boundary == QAccessible::CharBoundary) {
        if (offset >= count)
            return {};
        *startOffset = offset;
        *endOffset = offset + 1;
        return text(offset, offset + 1);
    }
    if (boundary == QAccessible::WordBoundary) {
        const QString lineText = toQString(content);
        // On the line's break this clamps to the line's length, and the word found is then empty.
        int from = std::clamp(offset - begin, 0, length);
        int to = from;
        if (from < length && isWordCharacter(lineText[from])) {
            while (from > 0 && isWordCharacter(lineText[from - 1]))
                --from;
            while (to < length && isWordCharacter(lineText[to]))
                ++to;
        } else {
            // A character outside any word is a unit of its own, so in "x1+y" offset 1 gives "x1"
            // and offset 2 gives "+".
            to = std::min(from + 1, length);
        }
        *startOffset = begin + from;
        *endOffset = begin + to;
        return lineText.mid(from, to - from);
    }
    // Lines, sentences and paragraphs are the report's lines.
    *startOffset = begin;
    *endOffset = begin + length;
    return toQString(content);
}

// The unit before the one at `offset`: the one that holds the offset just before it starts.
QString ReportAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundary, &start, &end);
    // This covers both a refused offset, -1, and the first unit, 0, which has nothing before it.
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // For whole lines, start - 1 is the break of the previous line, which lineAt() counts to that
    // line.
    return textAtOffset(start - 1, boundary, startOffset, endOffset);
}

// The unit after the one at `offset`; a line's break belongs to it, so the next
// line starts one further on.
QString ReportAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                          int* startOffset, int* endOffset) const {
    int start = 0;
    int end = 0;
    textAtOffset(offset, boundary, &start, &end);
    const int next = boundary == QAccessible::CharBoundary || boundary == QAccessible::WordBoundary
                         ? end
                         : end + 1;
    if (end < 0 || next >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(next, boundary, startOffset, endOffset);
}

int ReportAccessible::cursorPosition() const {
    return offsetOf(pane().caretLine(), pane().caretColumn());
}

int ReportAccessible::selectionCount() const {
    return pane().hasSelection() ? 1 : 0;
}

void ReportAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !pane().hasSelection())
        return;
    // After a backward selection the caret lies before the anchor, so the two are put in order.
    const int anchor = offsetOf(pane().anchorLine(), pane().anchorColumn());
    const int caret = cursorPosition();
    *startOffset = std::min(anchor, caret);
    *endOffset = std::max(anchor, caret);
}

QString ReportAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

} // namespace tvime
