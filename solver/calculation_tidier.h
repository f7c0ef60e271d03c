#pragma once
// Tidies the working of a calculation as it is written, when the report will show it
// tidied: a long working then never stands whole in the list in canonical notation.

#include <cstddef>
#include <utility>
#include <vector>

#include "notation/text.h"
#include "notation/working_lines.h"
#include "solver/display_cleanup.h"

namespace tvime {

class CalculationTidier final : public WorkingTidier {
  public:
    /// Every line from `from` on becomes the line the report's clean-up would make of it,
    /// written over its canonical form; the list after the lines closes up behind them.
    void tidyLines(Text& working, std::size_t from) override;
    std::size_t removed() const override { return removed_; }

    /// The stretches of the list now in ordinary notation, in order.
    std::vector<LineStretch> takeStretches() { return std::move(stretches_); }

  private:
    DisplayCleaner cleaner_;
    std::size_t removed_ = 0;
    std::vector<LineStretch> stretches_;
};

} // namespace tvime
