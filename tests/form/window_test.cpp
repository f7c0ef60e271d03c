/*
 * Checks the main window's description as data, with no window opened. The tables of controls and
 * labels must agree with each other in names, captions and rows, and the controls' start values
 * must give the same options as a default option table. The last part checks how the window's
 * height is fitted to a screen by shortening the report pane.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "form/window.h"

namespace {

using namespace tvime::form;

TEST(WindowDescription, NamesAreUniqueAndEveryFieldHasItsCaptionOnItsRow) {
    // One set for controls and labels together, so a label cannot take the name of a control
    // either.
    std::set<std::string_view> names;
    for (const Control& control : mainControls)
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
    for (const Label& label : mainLabels) {
        EXPECT_TRUE(names.insert(label.name).second) << label.name;
        if (label.captions.empty())
            continue;
        // The pointer must be checked with a stop, as the lines below read through it. The label
        // has to start left of its field, with tops at most 4 apart.
        const Control* field = findControl(label.captions);
        ASSERT_NE(field, nullptr) << label.name;
        EXPECT_EQ(field->kind, Kind::edit);
        EXPECT_LT(label.left, field->place.left);
        EXPECT_LE(std::abs(label.top - field->place.top), 4) << label.name;
    }
    // The other direction: the loop above goes from label to field, so an edit field in the panel
    // with no label would pass it unnoticed.
    for (const Control& control : mainControls) {
        if (control.kind == Kind::edit && inPanel(control.place)) {
            EXPECT_NE(captionOf(control.name), nullptr) << control.name;
        }
    }
}

TEST(WindowDescription, NoTwoControlsShareAnAccessibleName) {
    std::set<tvime::TextView> spoken;
    for (const Control& control : mainControls) {
        EXPECT_FALSE(control.accessibleName.empty()) << control.name;
        EXPECT_TRUE(spoken.insert(control.accessibleName).second) << control.name;
    }
}

TEST(WindowDescription, EverySettingIsFedByOneControlWithItsStartValue) {
    const tvime::OptionTable defaults;
    // The two functions stand in for a live window: they answer with the caption and tick that the
    // description gives each control. What comes out is therefore the start state, which must
    // match the defaults field by field.
    const auto options = readOptions([](const Control& control) { return control.caption; },
                                     [](const Control& control) { return control.checked; });
    EXPECT_EQ(options.edit2, defaults.edit2);
    EXPECT_EQ(options.edit3, defaults.edit3);
    EXPECT_EQ(options.edit6, defaults.edit6);
    EXPECT_EQ(options.edit7, defaults.edit7);
    EXPECT_EQ(options.edit18, defaults.edit18);
    EXPECT_EQ(options.edit19, defaults.edit19);
    EXPECT_EQ(options.edit20, defaults.edit20);
    EXPECT_EQ(options.checkBox1, defaults.checkBox1);
    EXPECT_EQ(options.checkBox3, defaults.checkBox3);
    EXPECT_EQ(options.checkBox5, defaults.checkBox5);
    EXPECT_EQ(options.checkBox7, defaults.checkBox7);
    EXPECT_EQ(options.checkBox10, defaults.checkBox10);
    EXPECT_EQ(options.checkBox11, defaults.checkBox11);
    EXPECT_EQ(options.checkBox12, defaults.checkBox12);

    // A vector searched from the start, because pointers to members can be compared for equality
    // but have no order, which a set would need.
    std::vector<tvime::Text tvime::OptionTable::*> fed;
    for (const Control& control : mainControls) {
        if (control.feeds == nullptr)
            continue;
        EXPECT_EQ(std::count(fed.begin(), fed.end(), control.feeds), 0) << control.name;
        fed.push_back(control.feeds);
    }
    // As many as the fields compared above, seven edits and seven check boxes. A control that
    // newly feeds a setting changes this number and needs its own comparison there.
    EXPECT_EQ(fed.size(), 14u);
}

struct FitCase {
    const char* name;
    bool unfolded;
    int available;
    int clientHeight;
    // In each row this and the client height add up to the full height, 706 folded and 863
    // unfolded: 698 + 165 = 863.
    int paneShrink;
};

class FitHeight : public testing::TestWithParam<FitCase> {};

// A window that fits keeps its full height, also when it fits exactly. Otherwise the pane gives up
// the difference, 863 - 650 = 213, but no more than 499. Past that limit the height stays above
// what is available: with 300 available, unfolded, it is 863 - 499 = 364.
TEST_P(FitHeight, GivesThePaneUpDownToTenLines) {
    const FitCase& row = GetParam();
    const Fit fit = fitHeight(row.unfolded, row.available);
    EXPECT_EQ(fit.clientHeight, row.clientHeight);
    EXPECT_EQ(fit.paneShrink, row.paneShrink);
}

// 1366 x 768 less a 40 px task bar and a 30 px caption leaves 698; 1280 x 720 leaves 650.
INSTANTIATE_TEST_SUITE_P(
    Screens, FitHeight,
    testing::Values(FitCase{"folded_on_a_large_screen", false, 1170, 706, 0},
                    FitCase{"unfolded_on_a_large_screen", true, 1170, 863, 0},
                    FitCase{"unfolded_exactly_fitting", true, 863, 863, 0},
                    FitCase{"folded_on_1366_by_768", false, 698, 698, 8},
                    FitCase{"unfolded_on_1366_by_768", true, 698, 698, 165},
                    FitCase{"unfolded_on_1280_by_720", true, 650, 650, 213},
                    FitCase{"pane_keeps_ten_lines", true, 300, 364, 499},
                    FitCase{"folded_pane_keeps_ten_lines", false, 0, 207, 499}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

} // namespace
