#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/pane_selection.h"

namespace {

using tvime::Text;
using tvime::form::PaneMotion;
using tvime::form::PanePlace;
using tvime::form::PaneSelection;

// Every character as wide as the next, except the middle dot, twice as wide:
// Up and Down must keep the distance from the edge, not the column.
class Monospace : public tvime::form::PaneMeasure {
  public:
    // Keeps only a reference, so the lines must outlive the measure. The tests pass a temporary
    // measure over a local list, which does.
    explicit Monospace(const tvime::LineList& lines) : lines_(lines) {}
    // Adds up the widths left of the column, and a column past the end gives the width of the
    // line. In "5··2=" column 2 lies at 1 + 2 = 3 and column 3 at 5.
    int xOf(std::size_t line, std::size_t column) const override {
        int x = 0;
        for (std::size_t i = 0; i < column && i < lines_[line].size(); ++i)
            x += lines_[line][i] == u'\u00B7' ? 2 : 1;
        return x;
    }
    // Rounds down to the last column whose left edge is not beyond x. At x = 4 in "5··2=" the
    // edges 3 and 5 surround it, so the answer is column 2. Stops at the line's end, and an empty
    // line gives 0.
    std::size_t columnAt(std::size_t line, int x) const override {
        std::size_t column = 0;
        while (column < lines_[line].size() && xOf(line, column + 1) <= x)
            ++column;
        return column;
    }

  private:
    const tvime::LineList& lines_;
};

tvime::LineList report() {
    tvime::LineList lines;
    for (const char16_t* line :
         {u"Tvime:", u"x+2=5", u"", u"5\u00B7\u00B72=", u"IIIII-II=", u"x=3.000"})
        lines.append(line);
    return lines;
}

struct Step {
    PaneMotion motion;
    // As with Shift held: the other end of the selection stays where it is and only the caret
    // moves.
    bool extend;
};

struct Case {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    PanePlace start;
    std::vector<Step> steps;
    PanePlace caret;
    Text selected;
};

class PaneMotions : public testing::TestWithParam<Case> {};

TEST_P(PaneMotions, PutTheCaretAndSelectAsTheKeysSay) {
    const Case& row = GetParam();
    const tvime::LineList lines = report();
    PaneSelection selection(lines);
    selection.press(row.start, false);
    for (const Step& step : row.steps)
        selection.move(step.motion, step.extend, 2, Monospace(lines));
    EXPECT_EQ(selection.caret(), row.caret);
    EXPECT_EQ(selection.selectedText(), row.selected);
}

using M = PaneMotion;
// Up and Down measure afresh from the present column, so passing the empty line loses the distance
// and comes out at column 0. A plain Left on a selection goes to its start and not one step from
// the caret: from column 1, two extending steps reach 3, and Left gives 1, not 2. End then Home,
// both extending, keep the fixed end at 2 and so select "x+".
INSTANTIATE_TEST_SUITE_P(
    Keys, PaneMotions,
    testing::Values(
        Case{"right_steps_over_the_line_break", {0, 6}, {{M::nextCharacter, false}}, {1, 0}, u""},
        Case{"left_steps_back_over_it", {1, 0}, {{M::previousCharacter, false}}, {0, 6}, u""},
        Case{"shift_down_selects_a_whole_line", {0, 0}, {{M::nextLine, true}}, {1, 0}, u"Tvime:\n"},
        Case{"shift_down_twice_then_up",
             {0, 0},
             {{M::nextLine, true}, {M::nextLine, true}, {M::previousLine, true}},
             {1, 0},
             u"Tvime:\n"},
        Case{"up_keeps_the_distance_not_the_column",
             {4, 4},
             {{M::previousLine, false}},
             {3, 2},
             u""},
        Case{"down_through_an_empty_line_comes_out_at_the_edge",
             {1, 3},
             {{M::nextLine, false}, {M::nextLine, false}},
             {3, 0},
             u""},
        Case{
            "down_from_the_last_line_goes_to_its_end", {5, 1}, {{M::nextLine, false}}, {5, 7}, u""},
        Case{"up_from_the_first_line_goes_to_its_start",
             {0, 3},
             {{M::previousLine, false}},
             {0, 0},
             u""},
        Case{"page_down_moves_a_page", {0, 2}, {{M::nextPage, true}}, {2, 0}, u"ime:\nx+2=5\n"},
        Case{"a_number_is_one_word", {5, 2}, {{M::nextWord, true}}, {5, 7}, u"3.000"},
        Case{"tally_marks_are_one_word", {4, 0}, {{M::nextWord, true}}, {4, 5}, u"IIIII"},
        Case{"previous_word_from_the_line_start", {1, 0}, {{M::previousWord, false}}, {0, 6}, u""},
        Case{"shift_end_then_home",
             {1, 2},
             {{M::endOfLine, true}, {M::startOfLine, true}},
             {1, 0},
             u"x+"},
        Case{"ctrl_shift_end_selects_to_the_end",
             {4, 5},
             {{M::endOfDocument, true}},
             {5, 7},
             u"-II=\nx=3.000"},
        Case{"left_collapses_a_selection_to_its_start",
             {1, 1},
             {{M::nextCharacter, true}, {M::nextCharacter, true}, {M::previousCharacter, false}},
             {1, 1},
             u""},
        Case{"right_collapses_a_selection_to_its_end",
             {1, 3},
             {{M::previousCharacter, true}, {M::nextCharacter, false}},
             {1, 3},
             u""}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PaneSelection, DoubleClickSelectsTheWordAndSelectAllTheReport) {
    const tvime::LineList lines = report();
    PaneSelection selection(lines);
    selection.selectWordAt({5, 4});
    EXPECT_EQ(selection.selectedText(), u"3.000");
    selection.selectWordAt({3, 1});
    EXPECT_EQ(selection.selectedText(), u"\u00B7\u00B7");
    selection.selectAll();
    EXPECT_EQ(selection.selectedText(), lines.joined(u'\n'));
    // A click past the end of a line lands at its end; Shift+click extends.
    selection.press({1, 99}, false);
    // Column 99 is brought back to 5, the length of "x+2=5"; the extending press below then
    // selects backwards from there, and the text still reads forwards.
    EXPECT_EQ(selection.caret(), (PanePlace{1, 5}));
    selection.press({0, 2}, true);
    EXPECT_EQ(selection.selectedText(), u"ime:\nx+2=5");
    selection.reset();
    EXPECT_FALSE(selection.hasSelection());
}

// Motions are tried with extending on, so a caret that moved at all would show in the selection as
// well.
TEST(PaneSelection, AnEmptyPaneHasNowhereToGo) {
    const tvime::LineList lines;
    PaneSelection selection(lines);
    for (const PaneMotion motion : {M::nextCharacter, M::previousLine, M::endOfDocument})
        selection.move(motion, true, 10, Monospace(lines));
    selection.selectAll();
    selection.selectWordAt({3, 3});
    EXPECT_EQ(selection.caret(), PanePlace{});
    EXPECT_EQ(selection.selectedText(), u"");
}

} // namespace
