#pragma once
// The report pane: a read-only text box addressed as a list of lines.
// Filling it from a whole list is one operation, so a report of a million
// lines is laid out once instead of line by line.

#include <cstddef>

#include <QPlainTextEdit>

#include "notation/line_list.h"
#include "notation/text.h"

namespace tvime {

class ReportLines : public QPlainTextEdit {
  public:
    explicit ReportLines(QWidget* parent = nullptr);

    /// Number of lines shown; an emptied pane has none.
    std::size_t lineCount() const { return count_; }

    void clearLines();
    void appendLine(TextView line);
    /// Line `index` (0 is the first); empty beyond the last line.
    Text line(std::size_t index) const;
    /// Replaces line `index`; beyond the last line nothing changes.
    void replaceLine(std::size_t index, TextView line);
    /// Deletes line `index`; beyond the last line nothing changes.
    void deleteLine(std::size_t index);

    /// Shows exactly `lines`, replacing everything, in one go.
    void fill(const LineList& lines);
    /// Every line shown, in order.
    LineList lines() const;

  private:
    std::size_t count_ = 0;
};

} // namespace tvime
