/*
 * Shows a list of text lines in a child window that draws, scrolls and selects for itself. Window
 * messages enter through handle, which passes them to the painting, scrolling, keyboard, mouse and
 * clipboard methods. These share lines_, selection_ and the view's offsets top_ and left_; the
 * scrolling methods set the offsets roughly and updateScrollBars brings them into range and asks
 * for a redraw. Widths come from a cache for each font, so a new font needs measureFont, then
 * measureAll, then updateScrollBars, in that order.
 */
#include "win32/report_pane.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include <oleacc.h>

#include "form/window.h"
#include "win32/accessible.h"
#include "win32/control_ids.h"
#include "win32/controls.h"
#include "win32/wide_text.h"
#include "win32/window_parts.h"

namespace tvime::win32 {

namespace {

// Rows scrolled for one notch of the wheel, that is for a delta of WHEEL_DELTA.
constexpr int wheelLines = 3;

// Saturates instead of wrapping round: 3,000,000,000 becomes INT_MAX, so a huge size never turns
// into a negative one.
int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int clientWidth(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.right;
}

int clientHeight(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom;
}

// The high bit of the state means the key is down, which makes the SHORT negative. The state
// belongs to the message being handled, not to the moment of the call.
bool keyDown(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

void ReportPane::registerClass(HINSTANCE instance) {
    // Without CS_DBLCLKS Windows would send a second plain button press in place of
    // WM_LBUTTONDBLCLK, and no word would be selected.
    registerWindowClass(
        instance,
        {.name = reportPaneClass,
         .procedure = carryingWindowProc<ReportPane, &ReportPane::make, &ReportPane::handle>,
         .style = CS_DBLCLKS,
         .cursor = IDC_IBEAM,
         .buttonFace = false});
}

ReportPane* ReportPane::create(HWND parent, int id, RECT place, HFONT font) {
    return of(createChild(parent, id, reportPaneClass, L"", WS_TABSTOP | WS_HSCROLL | WS_VSCROLL,
                          WS_EX_CLIENTEDGE, place, font));
}

ReportPane* ReportPane::of(HWND window) {
    if (window == nullptr)
        return nullptr;
    // The class is checked before the user data is read, because a window of another class may
    // keep something else there and the cast would then give a false pointer.
    wchar_t name[64]{};
    GetClassNameW(window, name, 64);
    if (std::wcscmp(name, reportPaneClass) != 0)
        return nullptr;
    return reinterpret_cast<ReportPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

ReportPane::ReportPane(HWND window, HFONT font)
    : window_(window), font_(font), lineHeight_(form::paneLinePitch) {
    // Has to run before any width is asked for: advances_ is empty until measureFont sizes it, and
    // advanceOf indexes it without a check.
    measureFont();
}

// The font arrives as the creation parameter.
ReportPane* ReportPane::make(HWND window, const CREATESTRUCTW& creation) {
    return new ReportPane(window, static_cast<HFONT>(creation.lpCreateParams));
}

// Only the measuring DC is released; the font was handed in from outside and is left alone.
ReportPane::~ReportPane() {
    if (measureDc_ != nullptr)
        DeleteDC(measureDc_);
}

LRESULT ReportPane::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        updateScrollBars();
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased. paint covers the whole client area, so erasing first
        // would only add flicker.
        return 1;
    case WM_SIZE:
        // A taller or wider pane may now reach past the end of the text, so the offsets are
        // brought back into range as well as the bars.
        updateScrollBars();
        return 0;
    case WM_VSCROLL:
        onScroll(SB_VERT, wParam);
        return 0;
    case WM_HSCROLL:
        onScroll(SB_HORZ, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        // A positive delta means the wheel turned away from the user, which scrolls up, hence the
        // minus: a delta of 120 gives -120 * 3 / 120 = -3 lines.
        scrollVertically(-static_cast<long long>(GET_WHEEL_DELTA_WPARAM(wParam)) * wheelLines /
                         WHEEL_DELTA);
        return 0;
    case WM_GETDLGCODE:
        // The message loop runs IsDialogMessageW, which would otherwise use the arrow keys to move
        // the focus. Tab is not asked for, so it still leaves the pane.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        onKeyDown(wParam);
        return 0;
    case WM_CHAR:
        onChar(wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        onMouse(message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Ends a drag also when another window takes the capture, so that later mouse moves do not
        // go on stretching the selection.
        selecting_ = false;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The caret is drawn only while the pane has the focus, so both changes need a repaint.
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_COPY:
        copy();
        return 0;
    case WM_CONTEXTMENU:
        showMenu(lParam);
        return 0;
    case WM_GETOBJECT: {
        // The text is read when asked for, so a long report costs nothing until then.
        AccessibleFacts facts;
        facts.name = accessibleName_;
        facts.role = ROLE_SYSTEM_TEXT;
        // Captures the window handle, not the pane, because the function may be called after this
        // message. Once the window is gone, of finds no pane and the value is empty.
        facts.value = [window = window_] {
            const ReportPane* pane = of(window);
            return pane == nullptr ? std::wstring() : toWide(pane->lines_.joined(u'\n'));
        };
        facts.readOnly = true;
        const auto answer = answerGetObject(window_, wParam, lParam, facts);
        if (answer)
            return *answer;
        return DefWindowProcW(window_, message, wParam, lParam);
    }
    case WM_SETFONT:
        // The cached widths belong to the old font. measureFont drops them, measureAll then sums
        // the new ones into contentWidth_, and updateScrollBars needs both that and the new line
        // height.
        font_ = reinterpret_cast<HFONT>(wParam);
        measureFont();
        measureAll();
        updateScrollBars();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case paneLineCountMessage:
        return static_cast<LRESULT>(lines_.size());
    case paneSendTextMessage:
        sendText(reinterpret_cast<HWND>(wParam), lParam);
        return 1;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void ReportPane::fill(LineList&& lines) {
    lines_ = std::move(lines);
    // The old caret may lie beyond the end of the new lines, and paint and keepCaretInView use it
    // as an index into lines_.
    selection_.reset();
    top_ = 0;
    left_ = 0;
    measureAll();
    updateScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
}

Text ReportPane::selectedText(TextView lineBreak) const {
    if (!hasSelection())
        return {};
    const auto [from, to] = selection_.ordered();
    Text text;
    for (std::size_t index = from.line; index <= to.line; ++index) {
        const TextView line = lines_[index];
        const std::size_t begin = index == from.line ? from.column : 0;
        const std::size_t end = index == to.line ? to.column : line.size();
        if (index != from.line)
            text.append(lineBreak);
        text.append(line.substr(begin, end - begin));
    }
    return text;
}

void ReportPane::selectAll() {
    selection_.selectAll();
    InvalidateRect(window_, nullptr, FALSE);
}

void ReportPane::copy() const {
    // The selection is tested first, so copying with nothing selected leaves the clipboard as it
    // was. Every path after a successful open must reach CloseClipboard, or other programs stay
    // locked out.
    if (!hasSelection() || !OpenClipboard(window_))
        return;
    const Text text = selectedText(u"\r\n");
    EmptyClipboard();
    // One unit more for the terminating null that CF_UNICODETEXT requires and c_str supplies:
    // three characters take 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        void* target = GlobalLock(memory);
        std::memcpy(target, text.c_str(), bytes);
        GlobalUnlock(memory);
        // On success the system owns the memory and it must not be freed here; only a refused
        // block is still ours.
        if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
            GlobalFree(memory);
    }
    CloseClipboard();
}

// The whole client area is drawn off-screen and shown in one copy, so
// scrolling does not flicker.
void ReportPane::paint() {
    PAINTSTRUCT paintStruct{};
    const HDC screen = BeginPaint(window_, &paintStruct);
    RECT client{};
    GetClientRect(window_, &client);
    const HDC dc = CreateCompatibleDC(screen);
    // A pane squeezed to nothing has a width or height of 0, so the bitmap is kept at one pixel or
    // more each way.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, std::max<LONG>(1, client.right),
                                                  std::max<LONG>(1, client.bottom));
    // The DC's own objects are kept and put back at the end, since a bitmap still selected into a
    // DC cannot be deleted.
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ oldFont = SelectObject(dc, font_);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);

    const auto [from, to] = selection_.ordered();
    const Place caret = selection_.caret();
    int top = textMargin;
    // Goes on while a row's top is inside the pane, so a row cut off by the lower edge is drawn
    // too, although visibleLineCount does not count it.
    for (std::size_t index = top_; index < lines_.size() && top < client.bottom;
         ++index, top += lineHeight_)
        paintLine(dc, index, top, from, to);

    if (GetFocus() == window_ && caret.line >= top_ && caret.line < top_ + visibleLineCount() &&
        !lines_.empty()) {
        const int x = textMargin - left_ + widthOf(lines_[caret.line], caret.column);
        const int y = textMargin + static_cast<int>(caret.line - top_) * lineHeight_;
        // Inverting the pixels keeps the caret visible on the plain background as well as on the
        // highlight.
        PatBlt(dc, x, y, 1, lineHeight_, DSTINVERT);
    }

    BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(window_, &paintStruct);
}

// Only the characters that reach into the view are drawn, so a line of a
// million characters costs no more than a short one. Selected text is drawn
// again in the highlight's colours, clipped to the highlight.
void ReportPane::paintLine(HDC dc, std::size_t index, int top, Place from, Place to) const {
    const TextView line = lines_[index];
    const int viewWidth = clientWidth(window_);
    std::size_t first = 0;
    int x = textMargin - left_;
    // Skips characters wholly left of the view. With left_ at 20 and advances of 8, x starts at
    // -16; the first character ends at -8 and is skipped, the second ends at 0 and is kept, so
    // drawing starts at x = -8.
    while (first < line.size() && x + advanceOf(line[first]) < 0) {
        x += advanceOf(line[first]);
        ++first;
    }
    std::size_t last = first;
    // Here end is where the next character would start, so a character cut by the right edge is
    // still included.
    for (int end = x; last < line.size() && end < viewWidth; ++last)
        end += advanceOf(line[last]);

    // Both passes draw the same characters from the same x, so the highlighted text falls exactly
    // on the plain text beneath it.
    const auto drawVisible = [&] {
        ExtTextOutW(dc, x, top, 0, nullptr, reinterpret_cast<const wchar_t*>(line.data() + first),
                    static_cast<UINT>(last - first), nullptr);
    };
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    drawVisible();
    if (from == to || index < from.line || index > to.line)
        return;

    const std::size_t begin = index == from.line ? from.column : 0;
    const std::size_t end = index == to.line ? to.column : line.size();
    const int lineLeft = textMargin - left_;
    RECT highlight{lineLeft + widthOf(line, begin), top, lineLeft + widthOf(line, end),
                   top + lineHeight_};
    // A selected line break shows as one space of highlight, which also makes an empty line inside
    // the selection visible.
    if (index < to.line)
        highlight.right += advanceOf(u' ');
    // Happens when the selection ends at column 0 of this line: nothing on it is selected.
    if (highlight.right <= highlight.left)
        return;
    FillRect(dc, &highlight, GetSysColorBrush(COLOR_HIGHLIGHT));
    // The clip and the text colour must not carry over to the next line, so the DC's state is
    // saved here and restored after drawing.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, highlight.left, highlight.top, highlight.right, highlight.bottom);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    drawVisible();
    RestoreDC(dc, saved);
}

// The lines stand at the window's line pitch, as in the other front ends; a larger font
// takes the height it needs.
void ReportPane::measureFont() {
    if (measureDc_ == nullptr)
        measureDc_ = CreateCompatibleDC(nullptr);
    // The DC keeps the font selected, so advanceOf can measure later without selecting it again.
    SelectObject(measureDc_, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(measureDc_, &metrics);
    lineHeight_ = std::max<int>(form::paneLinePitch, metrics.tmHeight);
    // One entry for each possible char16_t, so any code unit is a valid index; -1 marks a width
    // not yet measured. Refilling the table also discards the widths of the previous font.
    advances_.assign(0x10000, -1);
}

// Measures single UTF-16 units, so a character stored as a surrogate pair counts as the sum of its
// two halves.
int ReportPane::advanceOf(char16_t c) const {
    int& advance = advances_[c];
    if (advance < 0) {
        INT width = 0;
        GetCharWidth32W(measureDc_, c, c, &width);
        advance = width;
    }
    return advance;
}

// Sums in 64 bits and clamps at the end, so a very long line cannot overflow. A column past the
// end counts as the end of the line.
int ReportPane::widthOf(TextView line, std::size_t columns) const {
    long long width = 0;
    for (std::size_t i = 0; i < columns && i < line.size(); ++i)
        width += advanceOf(line[i]);
    return clampToInt(width);
}

// The scrolled width follows the widest line, summed from cached advances.
void ReportPane::measureAll() {
    // Walks every character of the report, so it runs only when the lines or the font change, not
    // when scrolling.
    int widest = 0;
    for (std::size_t index = 0; index < lines_.size(); ++index)
        widest = std::max(widest, widthOf(lines_[index], lines_[index].size()));
    // One margin stands left of the text and two are spare on the right. With the caret at the end
    // of the widest line, keepCaretInView asks for a left_ of widest + 8 - width, which the limit
    // of widest + 12 - width in updateScrollBars allows.
    contentWidth_ = widest + 3 * textMargin;
}

int ReportPane::visibleLineCount() const {
    // Counts whole rows only: a height of 204 with rows of 20 gives (204 - 4) / 20 = 10. The
    // minimum of 1 keeps a page move from being zero in a tiny pane.
    return std::max(1, (clientHeight(window_) - textMargin) / lineHeight_);
}

void ReportPane::updateScrollBars() {
    const std::size_t visible = static_cast<std::size_t>(visibleLineCount());
    // With 100 lines and 30 rows the last top line is 70. The comparison keeps the unsigned
    // subtraction from wrapping when everything fits.
    const std::size_t lastTop = lines_.size() > visible ? lines_.size() - visible : 0;
    top_ = std::min(top_, lastTop);
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    // SIF_DISABLENOSCROLL greys a bar that is not needed instead of hiding it, so the client area
    // keeps its size.
    vertical.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    // The range includes its end, so it stops at the last line's index; an empty report gives -1,
    // as the subtraction is signed. Windows limits the position to nMax - nPage + 1, here 99 - 30
    // + 1 = 70, the same as lastTop.
    vertical.nMax = clampToInt(static_cast<long long>(lines_.size()) - 1);
    vertical.nPage = static_cast<UINT>(visible);
    vertical.nPos = clampToInt(static_cast<long long>(top_));
    SetScrollInfo(window_, SB_VERT, &vertical, TRUE);

    const int width = clientWidth(window_);
    // The inner max keeps the upper limit from falling below 0 when the text is narrower than the
    // pane, which std::clamp does not permit.
    left_ = std::clamp(left_, 0, std::max(0, contentWidth_ - width));
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    horizontal.nMax = std::max(0, contentWidth_ - 1);
    horizontal.nPage = static_cast<UINT>(std::max(1, width));
    horizontal.nPos = left_;
    SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
    // Repaints on behalf of the scrolling methods, which all end here.
    InvalidateRect(window_, nullptr, FALSE);
}

void ReportPane::scrollToLine(long long line) {
    // Negative targets are cut to 0 before the conversion to unsigned, which would make them huge;
    // targets too far down are cut by updateScrollBars.
    top_ = static_cast<std::size_t>(std::max<long long>(0, line));
    updateScrollBars();
}

void ReportPane::scrollVertically(long long lines) {
    scrollToLine(static_cast<long long>(top_) + lines);
}

void ReportPane::scrollHorizontally(int pixels) {
    left_ = clampToInt(static_cast<long long>(left_) + pixels);
    updateScrollBars();
}

void ReportPane::onScroll(int bar, WPARAM request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // Read from the bar because the scroll message itself carries only 16 bits of thumb position,
    // too few for a report of more than 65,535 lines.
    GetScrollInfo(window_, bar, &info);
    const long long page = std::max<long long>(1, info.nPage);
    // The vertical bar counts lines and the horizontal one pixels, so a sideways step is the width
    // of two zeros.
    const long long step = bar == SB_VERT ? 1 : std::max(1, advanceOf(u'0') * 2);
    long long position = info.nPos;
    switch (LOWORD(request)) {
    case SB_LINEUP:
        position -= step;
        break;
    case SB_LINEDOWN:
        position += step;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        // Lies beyond the last allowed position; updateScrollBars cuts it to the end of the text.
        position = info.nMax;
        break;
    default:
        return;
    }
    // scrollToLine takes a position but scrollHorizontally a distance, hence the subtraction of
    // left_.
    if (bar == SB_VERT)
        scrollToLine(position);
    else
        scrollHorizontally(clampToInt(position - left_));
}

void ReportPane::keepCaretInView() {
    const std::size_t visible = static_cast<std::size_t>(visibleLineCount());
    const Place caret = selection_.caret();
    if (caret.line < top_)
        top_ = caret.line;
    else if (caret.line >= top_ + visible)
        top_ = caret.line - visible + 1;
    if (!lines_.empty()) {
        const int x = widthOf(lines_[caret.line], caret.column);
        // The caret may move this far from left_ before the view follows; both margins are left
        // out so that it does not touch the frame.
        const int room = std::max(1, clientWidth(window_) - 2 * textMargin);
        if (x < left_)
            left_ = x;
        else if (x > left_ + room)
            left_ = x - room;
    }
    updateScrollBars();
}

// The place in the text nearest to a point of the client area; past the
// middle of a character the place is after it.
ReportPane::Place ReportPane::placeAt(int x, int y) const {
    if (lines_.empty())
        return {};
    const long long row =
        static_cast<long long>(top_) +
        (y < textMargin ? -1 + (y - textMargin + 1) / lineHeight_ : (y - textMargin) / lineHeight_);
    // Points above or below the text fall on the first or last line; the empty report has already
    // been dealt with, so the upper limit is valid.
    const std::size_t index =
        static_cast<std::size_t>(std::clamp<long long>(row, 0, lines_.size() - 1));
    return {index, columnNearest(lines_[index], static_cast<long long>(x) - textMargin + left_)};
}

// The column of a line nearest to a distance from its start; past the middle of a character
// the column is after it.
std::size_t ReportPane::columnNearest(TextView line, long long x) const {
    // With advances of 8, x = 11 stops at column 1, as 8 + 4 reaches it, while x = 13 goes on to
    // column 2. A negative x gives column 0, and one past the text gives the line's length.
    long long reached = 0;
    std::size_t column = 0;
    for (; column < line.size(); ++column) {
        const int advance = advanceOf(line[column]);
        if (reached + advance / 2 >= x)
            break;
        reached += advance;
    }
    return column;
}

// Distances from a line's start in the pane's font, so Up and Down keep the caret's place.
class ReportPane::Measure final : public form::PaneMeasure {
  public:
    // Holds only a reference, so it must not outlive the pane; onKeyDown makes one for a single
    // move.
    explicit Measure(const ReportPane& pane) : pane_(pane) {}
    int xOf(std::size_t line, std::size_t column) const override {
        return pane_.widthOf(pane_.lines_[line], column);
    }
    std::size_t columnAt(std::size_t line, int x) const override {
        return pane_.columnNearest(pane_.lines_[line], x);
    }

  private:
    const ReportPane& pane_;
};

// The arrow keys (with Ctrl: by words), Home, End (with Ctrl: the whole report) and the page
// keys move the caret; with Shift held they stretch the selection from where it began.
void ReportPane::onKeyDown(WPARAM key) {
    if (lines_.empty())
        return;
    using form::PaneMotion;
    const bool control = keyDown(VK_CONTROL);
    PaneMotion motion{};
    switch (key) {
    case VK_LEFT:
        motion = control ? PaneMotion::previousWord : PaneMotion::previousCharacter;
        break;
    case VK_RIGHT:
        motion = control ? PaneMotion::nextWord : PaneMotion::nextCharacter;
        break;
    case VK_UP:
        motion = PaneMotion::previousLine;
        break;
    case VK_DOWN:
        motion = PaneMotion::nextLine;
        break;
    case VK_PRIOR:
        motion = PaneMotion::previousPage;
        break;
    case VK_NEXT:
        motion = PaneMotion::nextPage;
        break;
    case VK_HOME:
        motion = control ? PaneMotion::startOfDocument : PaneMotion::startOfLine;
        break;
    case VK_END:
        motion = control ? PaneMotion::endOfDocument : PaneMotion::endOfLine;
        break;
    default:
        return;
    }
    // A page is the number of whole rows in view, so Page Up and Page Down follow the pane's
    // current height.
    selection_.move(motion, keyDown(VK_SHIFT), static_cast<std::size_t>(visibleLineCount()),
                    Measure(*this));
    // Also repaints, through updateScrollBars, so a caret that moved inside the view is redrawn
    // too.
    keepCaretInView();
}

// Ctrl+A and Ctrl+C arrive as the control characters 1 and 3.
void ReportPane::onChar(WPARAM character) {
    if (character == 1)
        selectAll();
    else if (character == 3)
        copy();
}

void ReportPane::onMouse(UINT message, WPARAM flags, LPARAM point) {
    // Signed coordinates are needed, because during a drag the pointer may be left of or above the
    // pane.
    const int x = GET_X_LPARAM(point);
    const int y = GET_Y_LPARAM(point);
    switch (message) {
    case WM_LBUTTONDOWN:
        // Windows does not move the focus to a child window on a click; the window has to take it.
        SetFocus(window_);
        // With the capture, moves and the release reach the pane even when the pointer has left
        // it.
        SetCapture(window_);
        selecting_ = true;
        selection_.press(placeAt(x, y), (flags & MK_SHIFT) != 0);
        break;
    case WM_LBUTTONDBLCLK:
        // A double-click selects the word under the pointer.
        SetFocus(window_);
        // selecting_ stays false here, so a slight movement before the button is released does not
        // change the selected word.
        selection_.selectWordAt(placeAt(x, y));
        break;
    case WM_MOUSEMOVE:
        if (!selecting_)
            return;
        // Dragging past an edge of the pane scrolls it one step towards that edge.
        if (y < 0)
            scrollVertically(-1);
        else if (y > clientHeight(window_))
            scrollVertically(1);
        if (x < 0)
            scrollHorizontally(-advanceOf(u'0') * 2);
        else if (x > clientWidth(window_))
            scrollHorizontally(advanceOf(u'0') * 2);
        // Comes after the scrolling, as placeAt reckons with top_ and left_ and must find the text
        // now under the pointer.
        selection_.dragTo(placeAt(x, y));
        break;
    case WM_LBUTTONUP:
        if (!selecting_)
            return;
        selection_.dragTo(placeAt(x, y));
        selecting_ = false;
        // Sends WM_CAPTURECHANGED back to handle, which clears selecting_ once more; the drag's
        // last place must therefore be taken before this.
        ReleaseCapture();
        break;
    default:
        return;
    }
    InvalidateRect(window_, nullptr, FALSE);
}

// "Kopier", enabled while something is selected, and "Merk alt".
void ReportPane::showMenu(LPARAM screenPoint) {
    // Commands start at 1, because trackMenu gives 0 when nothing is chosen.
    constexpr UINT copyCommand = 1;
    constexpr UINT selectAllCommand = 2;
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING | (hasSelection() ? MF_ENABLED : MF_GRAYED), copyCommand,
                toWide(menuTexts::copy).c_str());
    AppendMenuW(menu, MF_STRING | (lines_.empty() ? MF_GRAYED : MF_ENABLED), selectAllCommand,
                toWide(menuTexts::selectAll).c_str());
    POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: at the pane's top left corner.
        at = {textMargin, textMargin};
        ClientToScreen(window_, &at);
    }
    SetFocus(window_);
    const UINT chosen = trackMenu(menu, window_, at);
    DestroyMenu(menu);
    if (chosen == copyCommand)
        copy();
    else if (chosen == selectAllCommand)
        selectAll();
}

void ReportPane::sendText(HWND receiver, LPARAM kind) const {
    if (receiver == nullptr)
        return;
    // Lines are joined by a bare line feed here, as for the screen reader, while the clipboard
    // gets carriage return and line feed.
    const Text text = kind == paneSelection ? selectedText(u"\n") : lines_.joined(u'\n');
    std::size_t at = 0;
    // The test comes last so that an empty text still sends one message, with no bytes, and the
    // receiver gets an answer.
    do {
        // Cuts the text into pieces of at most paneTextPiece units; one unit more than two full
        // pieces makes three messages, the last holding a single unit.
        const std::size_t size = std::min(paneTextPiece, text.size() - at);
        COPYDATASTRUCT data{};
        data.dwData = static_cast<ULONG_PTR>(kind);
        data.cbData = static_cast<DWORD>(size * sizeof(char16_t));
        data.lpData = const_cast<char16_t*>(text.data() + at);
        // SendMessageW returns only when the receiver has handled the piece, so pointing into the
        // local text is enough; the receiver must copy what it wants to keep.
        SendMessageW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(window_),
                     reinterpret_cast<LPARAM>(&data));
        at += size;
    } while (at < text.size());
}

} // namespace tvime::win32
