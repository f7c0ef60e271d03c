#pragma once
// The report pane on Win32: a read-only list of lines kept in one buffer and
// drawn by hand, only the rows in view, so a report of a million lines shows
// at once. It selects with the mouse and with Shift and the arrow keys, copies
// with Ctrl+C and from its right-click menu, and tells a screen reader its text.

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "form/pane_selection.h"
#include "solver/solve.h"

namespace tvime::win32 {

class ReportPane {
  public:
    /// Blank space between the frame and the text, in pixels.
    static constexpr int textMargin = 4;

    /// Registers the pane's window class once per process.
    static void registerClass(HINSTANCE instance);
    /// Creates a pane as a child of `parent`; the window owns the pane object.
    static ReportPane* create(HWND parent, int id, RECT place, HFONT font);
    /// The pane behind a window of the pane's class, or nullptr.
    static ReportPane* of(HWND window);

    HWND window() const { return window_; }
    std::size_t lineCount() const { return lines_.size(); }
    const LineList& lines() const { return lines_; }

    /// Shows exactly `lines`, replacing everything, scrolled to the top with nothing selected.
    void fill(LineList&& lines);
    bool hasSelection() const { return selection_.hasSelection(); }
    /// The selected text, its lines joined by `lineBreak`.
    Text selectedText(TextView lineBreak) const;
    void selectAll();
    /// Puts the selected text on the clipboard, lines ended the Windows way.
    void copy() const;
    /// What a screen reader calls the pane.
    void setAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }

    /// Deleted by its window when that is destroyed.
    ~ReportPane();

  private:
    using Place = form::PanePlace;
    class Measure;

    ReportPane(HWND window, HFONT font);
    ReportPane(const ReportPane&) = delete;
    ReportPane& operator=(const ReportPane&) = delete;
    static ReportPane* make(HWND window, const CREATESTRUCTW& creation);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void paint();
    void paintLine(HDC dc, std::size_t index, int top, Place from, Place to) const;
    void measureFont();
    int advanceOf(char16_t c) const;
    int widthOf(TextView line, std::size_t columns) const;
    void measureAll();

    int visibleLineCount() const;
    void updateScrollBars();
    void scrollVertically(long long lines);
    void scrollToLine(long long line);
    void scrollHorizontally(int pixels);
    void onScroll(int bar, WPARAM request);
    void keepCaretInView();

    Place placeAt(int x, int y) const;
    std::size_t columnNearest(TextView line, long long x) const;
    void onKeyDown(WPARAM key);
    void onChar(WPARAM character);
    void onMouse(UINT message, WPARAM flags, LPARAM point);
    void sendText(HWND receiver, LPARAM kind) const;
    void showMenu(LPARAM screenPoint);

    HWND window_;
    HFONT font_;
    // Where the advances are measured: a screen-compatible DC holding the pane's font.
    HDC measureDc_ = nullptr;
    LineList lines_;
    // The first line in view and how far the view is scrolled to the right, in pixels.
    std::size_t top_ = 0;
    int left_ = 0;
    int lineHeight_;
    int contentWidth_ = 0;
    // Advance of each UTF-16 code unit in the pane's font, measured on first use.
    mutable std::vector<int> advances_;
    // Where the caret and the anchor are, and how keys and clicks move them; it reads lines_.
    form::PaneSelection selection_{lines_};
    bool selecting_ = false;
    std::wstring accessibleName_;
};

} // namespace tvime::win32
