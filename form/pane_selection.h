#pragma once
// The report pane's caret and selection, the same in every front end: places in
// report coordinates (line, column), motions by character, word, line, page and
// document with and without Shift, a double-click's word, select all, and the
// text of a selection. The front ends draw; this decides where the caret goes.

#include <cstddef>
#include <utility>

#include "solver/solve.h"

namespace tvime::form {

/// A place between two characters of the report: a line and a column in it.
struct PanePlace {
    std::size_t line = 0;
    std::size_t column = 0;
    auto operator<=>(const PanePlace&) const = default;
};

enum class PaneMotion {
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

/// How far from the left edge a column is drawn, and which column lies nearest
/// to a distance: Up and Down keep the caret at the same distance.
class PaneMeasure {
  public:
    virtual ~PaneMeasure() = default;
    virtual int xOf(std::size_t line, std::size_t column) const = 0;
    virtual std::size_t columnAt(std::size_t line, int x) const = 0;
};

/// The start and end of the word around a column of a line.
struct WordBounds {
    std::size_t begin = 0;
    std::size_t end = 0;
};

/// Letters and digits make words, and so does a point between two digits, so that a number
/// such as 3.000 is one word; a run of the same other character (tally marks, blanks) is one
/// word too. The word that holds the character at `column` (the last one past the end).
WordBounds wordAround(TextView line, std::size_t column);

class PaneSelection {
  public:
    explicit PaneSelection(const LineList& lines) : lines_(&lines) {}

    /// After the lines changed as a whole: the caret at the start, nothing selected.
    void reset() { anchor_ = caret_ = {}; }

    PanePlace caret() const { return caret_; }
    PanePlace anchor() const { return anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    /// The selection from its first place to its last.
    std::pair<PanePlace, PanePlace> ordered() const;

    /// Moves the caret; `extend` (Shift) keeps the anchor, so the selection grows or
    /// shrinks; without it the selection goes. A page is `pageLines` lines.
    void move(PaneMotion motion, bool extend, std::size_t pageLines, const PaneMeasure& measure);
    /// A click at `place`: the caret goes there; with `extend` (Shift) the anchor stays.
    void press(PanePlace place, bool extend);
    /// A drag to `place`: the caret follows, the anchor stays.
    void dragTo(PanePlace place) { caret_ = clamped(place); }
    /// A double-click on the character at `place`: its word is selected.
    void selectWordAt(PanePlace place);
    void selectAll();
    /// The selected text, its lines joined by line breaks.
    Text selectedText() const;

  private:
    PanePlace clamped(PanePlace place) const;
    PanePlace endOfDocument() const;
    PanePlace moved(PaneMotion motion, bool extend, std::size_t pageLines,
                    const PaneMeasure& measure) const;
    PanePlace lineAbove(std::size_t lines, const PaneMeasure& measure) const;
    PanePlace lineBelow(std::size_t lines, const PaneMeasure& measure) const;
    PanePlace nextWord() const;
    PanePlace previousWord() const;

    const LineList* lines_;
    PanePlace anchor_;
    PanePlace caret_;
};

} // namespace tvime::form
