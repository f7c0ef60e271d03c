// The Win32 report pane in-process: selection by keys with Shift held,
// Ctrl+A and Ctrl+C, and a report far larger than the view.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "form/window.h"
#include "notation/line_list.h"
#include "support/case_name.h"
#include "win32/control_ids.h"
#include "win32/report_pane.h"

namespace tvime::win32 {
namespace {

// One press for press(): a virtual key code and the modifiers to show as held while the pane
// handles it.
struct Key {
    WPARAM key;
    bool shift;
    bool control;
};

constexpr Key shift(WPARAM key) {
    return {key, true, false};
}
constexpr Key plain(WPARAM key) {
    return {key, false, false};
}
constexpr Key shiftControl(WPARAM key) {
    return {key, true, true};
}

// The keys are played in order from a freshly filled pane, whose caret stands before the first
// character. The expected text has "\n" between lines.
struct KeyCase {
    const char* name;
    std::vector<Key> keys;
    std::u16string selected;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the struct
// would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const KeyCase& row) {
    return out << row.name;
}

// The cases depend on these lengths: the first line has 6 characters and the second 5, so moving
// down from the end has to shorten the column, and the third line is empty.
const std::vector<std::u16string> report = {u"Tvime:", u"x+2=5", u"", u"Utfall:", u"x=3.000"};

class ReportPaneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        ReportPane::registerClass(instance);
        parent_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr,
                                  nullptr, instance, nullptr);
        pane_ = ReportPane::create(parent_, richEditBase + 1, {8, 8, 843, 641},
                                   static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use pane_
        // without checking it. TearDown still runs.
        ASSERT_NE(pane_, nullptr);
        LineList lines;
        for (const auto& line : report)
            lines.append(line);
        pane_->fill(std::move(lines));
    }
    // DestroyWindow takes the child windows along with their parent, and the fixture never deletes
    // pane_ itself.
    void TearDown() override { DestroyWindow(parent_); }

    // Keys reach the pane as the message loop hands them on, with the modifier
    // keys held in this thread's keyboard state.
    void press(const Key& key) {
        BYTE state[256]{};
        GetKeyboardState(state);
        // The high bit of a key's byte, 0x80, means the key is down.
        state[VK_SHIFT] = key.shift ? 0x80 : 0;
        state[VK_CONTROL] = key.control ? 0x80 : 0;
        SetKeyboardState(state);
        // SendMessageW returns once the pane has handled the key, so the modifiers set above hold
        // for just that time.
        SendMessageW(pane_->window(), WM_KEYDOWN, key.key, 1);
        // Releasing both modifiers keeps them from leaking into the next press or the next test.
        state[VK_SHIFT] = 0;
        state[VK_CONTROL] = 0;
        SetKeyboardState(state);
    }

    HWND parent_ = nullptr;
    ReportPane* pane_ = nullptr;
};

class SelectionByKeys : public ReportPaneTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SelectionByKeys, SelectsTheExpectedText) {
    for (const Key& key : GetParam().keys)
        press(key);
    EXPECT_EQ(pane_->selectedText(u"\n"), GetParam().selected);
}

// In the last case, for example, Down and two Rights put the caret after "x+" in "x+2=5", and two
// Shift+Rights then take "2=". The two word cases fix where a word ends: before the colon in
// "Utfall:", but not at the decimal point in "3.000".
INSTANTIATE_TEST_SUITE_P(
    ReportPane, SelectionByKeys,
    ::testing::Values(
        KeyCase{"shift_right_takes_characters",
                {shift(VK_RIGHT), shift(VK_RIGHT), shift(VK_RIGHT)},
                u"Tvi"},
        KeyCase{"shift_end_takes_the_line", {shift(VK_END)}, u"Tvime:"},
        KeyCase{"shift_down_takes_the_line_and_its_break", {shift(VK_DOWN)}, u"Tvime:\n"},
        KeyCase{
            "shift_right_at_a_line_end_takes_the_break", {plain(VK_END), shift(VK_RIGHT)}, u"\n"},
        KeyCase{"shift_left_at_a_line_start_goes_to_the_line_above",
                {plain(VK_DOWN), shift(VK_LEFT)},
                u"\n"},
        KeyCase{"shift_up_on_the_first_line_stays", {shift(VK_UP)}, u""},
        KeyCase{"shift_down_keeps_the_column_within_a_shorter_line",
                {plain(VK_END), shift(VK_DOWN), shift(VK_DOWN)},
                u"\nx+2=5\n"},
        KeyCase{"control_shift_end_takes_everything",
                {shiftControl(VK_END)},
                u"Tvime:\nx+2=5\n\nUtfall:\nx=3.000"},
        KeyCase{"shift_page_down_stops_at_the_last_line",
                {shift(VK_NEXT)},
                u"Tvime:\nx+2=5\n\nUtfall:\n"},
        KeyCase{"a_plain_arrow_drops_the_selection",
                {shift(VK_RIGHT), shift(VK_RIGHT), plain(VK_RIGHT)},
                u""},
        KeyCase{"shift_home_stretches_back_from_the_caret",
                {plain(VK_DOWN), plain(VK_END), shift(VK_HOME)},
                u"x+2=5"},
        KeyCase{"control_shift_right_takes_a_word",
                {plain(VK_DOWN), plain(VK_DOWN), plain(VK_DOWN), shiftControl(VK_RIGHT)},
                u"Utfall"},
        KeyCase{"control_shift_left_takes_the_number_before_the_caret",
                {plain(VK_NEXT), plain(VK_END), shiftControl(VK_LEFT)},
                u"3.000"},
        KeyCase{
            "plain_moves_then_shift_selects_from_there",
            {plain(VK_DOWN), plain(VK_RIGHT), plain(VK_RIGHT), shift(VK_RIGHT), shift(VK_RIGHT)},
            u"2="}),
    test::caseName);

TEST_F(ReportPaneTest, ControlAAndControlCCopyTheWholeReportWithWindowsLineEnds) {
    // With Ctrl held, a letter arrives as its place in the alphabet: 1 is A and, below, 3 is C.
    SendMessageW(pane_->window(), WM_CHAR, 1, 1);
    EXPECT_EQ(pane_->selectedText(u"\n"), u"Tvime:\nx+2=5\n\nUtfall:\nx=3.000");
    SendMessageW(pane_->window(), WM_CHAR, 3, 1);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    // The handle still belongs to the clipboard, so the text is copied out before the unlock and
    // the close, and the handle is not freed.
    const std::wstring copied = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(copied, L"Tvime:\r\nx+2=5\r\n\r\nUtfall:\r\nx=3.000");
}

// Up and Down keep the caret as far from the left edge as it was, not at the same column.
TEST_F(ReportPaneTest, DownKeepsTheDistanceFromTheLeftEdge) {
    LineList lines;
    // In a proportional font two W are wider than two i, so the same distance from the edge falls
    // at a higher column in the second line.
    lines.append(u"WWWW");
    lines.append(u"iiiiiiiiiiiiiiii");
    pane_->fill(std::move(lines));
    press(plain(VK_RIGHT));
    press(plain(VK_RIGHT));
    press(shift(VK_DOWN));
    const std::u16string selected = pane_->selectedText(u"\n");
    // From column 2 the selection holds the other two W and the break, 3 characters. What remains
    // is the caret's column in the line of i, which has to exceed 2.
    ASSERT_EQ(selected.substr(0, 3), u"WW\n");
    EXPECT_GT(selected.size() - 3, 2U) << "the caret kept the column instead of the distance";
    press(shift(VK_UP));
    EXPECT_EQ(pane_->selectedText(u"\n"), u"") << "and Up comes back to where it was";
}

TEST_F(ReportPaneTest, ADoubleClickSelectsTheNumberUnderThePointer) {
    // The width of "x=" is measured in the font given to the pane, so the click lands just inside
    // the number whatever that font is.
    const HDC dc = GetDC(pane_->window());
    const HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE before{};
    GetTextExtentPoint32W(dc, L"x=", 2, &before);
    SelectObject(dc, old);
    ReleaseDC(pane_->window(), dc);
    const int x = ReportPane::textMargin + before.cx + 2;
    // The number stands on line index 4, and half a pitch more aims at the middle of that line.
    const int y = ReportPane::textMargin + 4 * form::paneLinePitch + form::paneLinePitch / 2;
    // Windows delivers a double click as down, up, double-click, up; the pane gets the same
    // sequence.
    SendMessageW(pane_->window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(pane_->window(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    SendMessageW(pane_->window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(pane_->window(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    EXPECT_EQ(pane_->selectedText(u"\n"), u"3.000");
}

TEST_F(ReportPaneTest, FillingAgainStartsAtTheTopWithNothingSelected) {
    // Everything is selected first, so that the new fill has both a selection to drop and a caret
    // to bring back.
    press(shiftControl(VK_END));
    LineList lines;
    lines.append(u"ny");
    pane_->fill(std::move(lines));
    EXPECT_FALSE(pane_->hasSelection());
    press(shift(VK_END));
    EXPECT_EQ(pane_->selectedText(u"\n"), u"ny");
}

// Half a million lines are held in one buffer; paging to the end reaches the last of them.
TEST_F(ReportPaneTest, AHugeReportIsShownWhole) {
    constexpr std::size_t count = 500000;
    LineList lines;
    // The count is even, so the last index, 499999, is odd and the last line is the longer of the
    // two texts. That is the one expected below.
    for (std::size_t i = 0; i < count; ++i)
        lines.append(i % 2 == 0 ? u"IIIII-II=" : u"(5\u00B7(A/0))-(2\u00B7(A/0))=");
    pane_->fill(std::move(lines));
    EXPECT_EQ(SendMessageW(pane_->window(), paneLineCountMessage, 0, 0),
              static_cast<LRESULT>(count));
    UpdateWindow(pane_->window());
    // Ctrl+Shift+End brings the caret to the last line, a plain Home drops the huge selection, and
    // Shift+End then selects that line alone.
    press(shiftControl(VK_END));
    press(plain(VK_HOME));
    press(shift(VK_END));
    EXPECT_EQ(pane_->selectedText(u"\n"), u"(5\u00B7(A/0))-(2\u00B7(A/0))=");
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(pane_->window(), SB_VERT, &info);
    // The scroll range counts from 0 and includes its end, so nMax is the last line's index.
    EXPECT_EQ(info.nMax, static_cast<int>(count - 1));
    // At the bottom, position and page add up to the line count: a page of 40 lines, say, would
    // stand at 499960.
    EXPECT_EQ(info.nPos + static_cast<int>(info.nPage), static_cast<int>(count));
}

} // namespace
} // namespace tvime::win32
