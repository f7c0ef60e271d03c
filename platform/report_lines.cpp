#include "platform/report_lines.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qt_text.h"

namespace tvime {

namespace {

// A cursor that selects the text of `block`, without its line break.
QTextCursor selectBlockText(const QTextBlock& block) {
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

ReportLines::ReportLines(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
}

void ReportLines::clearLines() {
    clear();
    count_ = 0;
}

void ReportLines::appendLine(TextView line) {
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the empty document's only block; each later one opens a block.
    if (count_ > 0)
        cursor.insertBlock();
    cursor.insertText(toQString(line));
    ++count_;
}

Text ReportLines::line(std::size_t index) const {
    if (index >= count_)
        return {};
    return fromQString(document()->findBlockByNumber(static_cast<int>(index)).text());
}

void ReportLines::replaceLine(std::size_t index, TextView line) {
    if (index >= count_)
        return;
    QTextCursor cursor = selectBlockText(document()->findBlockByNumber(static_cast<int>(index)));
    cursor.insertText(toQString(line));
}

void ReportLines::deleteLine(std::size_t index) {
    if (index >= count_)
        return;
    if (count_ == 1) {
        clearLines();
        return;
    }
    const QTextBlock block = document()->findBlockByNumber(static_cast<int>(index));
    QTextCursor cursor(block);
    // The last line takes the line break before it; any other line the one after it.
    if (index + 1 == count_) {
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    --count_;
}

void ReportLines::fill(const LineList& lines) {
    setPlainText(toQString(lines.joined(u'\n')));
    count_ = lines.size();
}

LineList ReportLines::lines() const {
    LineList all;
    all.reserve(static_cast<std::size_t>(document()->characterCount()), count_);
    QTextBlock block = document()->firstBlock();
    for (std::size_t i = 0; i < count_ && block.isValid(); ++i, block = block.next())
        all.append(fromQString(block.text()));
    return all;
}

} // namespace tvime
