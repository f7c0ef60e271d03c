#pragma once
// The report's lines as the window tests compare them: engine lines to Qt strings and back.

#include <QString>
#include <QStringList>

#include "notation/line_list.h"
#include "platform/qt_text.h"

/// Every line of `lines` as a Qt string.
inline QStringList toStringList(const tvime::LineList& lines) {
    QStringList list;
    for (std::size_t i = 0; i < lines.size(); ++i)
        list.append(tvime::toQString(lines[i]));
    return list;
}

/// A line list holding `lines`, for filling a pane.
inline tvime::LineList lineList(const QStringList& lines) {
    tvime::LineList list;
    for (const QString& line : lines)
        list.append(tvime::fromQString(line));
    return list;
}
