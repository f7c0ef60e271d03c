#pragma once
// Tidies the lines of each calculation (and of a division, each trial's) as they are
// written, when the report will show them tidied: the list then never holds a long working
// whole in canonical notation. The bounds of the working still count the characters taken
// out.

#include <cstddef>
#include <utility>
#include <vector>

#include "notation/display_cleanup.h"
#include "notation/text.h"
#include "notation/working_lines.h"

namespace tvime {

class WorkingTidier {
  public:
    WorkingTidier();
    ~WorkingTidier();
    WorkingTidier(const WorkingTidier&) = delete;
    WorkingTidier& operator=(const WorkingTidier&) = delete;

    /// Every "#"-ended line of `working` from `from` on, after the lines tidied before,
    /// becomes the line the report's clean-up would make of it, written over its canonical
    /// form; the list after the lines closes up behind them.
    void tidyLines(Text& working, std::size_t from);
    /// Lines written already tidied, at the end of what it has tidied so far: they stand for
    /// canonical lines `removed` characters longer.
    void addTidied(LineStretch lines, std::size_t removed);
    /// The characters taken out so far.
    std::size_t removed() const { return removed_; }

    /// The stretches of the list now in ordinary notation, in order.
    std::vector<LineStretch> takeStretches() { return std::move(stretches_); }

  private:
    /// Adds lines now tidied, joined to the stretch before when they follow it.
    void addStretch(LineStretch lines);

    /// One a thread, kept from solve to solve so that its buffers need not grow again.
    DisplayCleaner& cleaner_;
    std::size_t removed_ = 0;
    std::vector<LineStretch> stretches_;
};

} // namespace tvime
