#pragma once
// The names by which Tvime.exe's windows and controls are found from outside:
// window classes, control identifiers and the report pane's own messages. The
// window and its tests share this file.

#include <windows.h>

#include <cstddef>
#include <string_view>

namespace tvime::win32 {

inline constexpr wchar_t mainWindowClass[] = L"TForm1";
inline constexpr wchar_t aboutWindowClass[] = L"TForm2";
inline constexpr wchar_t reportPaneClass[] = L"TvimeReportPane";
inline constexpr wchar_t aboutPanelClass[] = L"TvimePanel";

// A control's identifier is its kind's base plus its number: Edit6 is 1006,
// Button20 is 2020, CheckBox13 is 3013, Label4 is 4004, RichEdit1 is 5001.
inline constexpr int editBase = 1000;
inline constexpr int buttonBase = 2000;
inline constexpr int checkBoxBase = 3000;
inline constexpr int labelBase = 4000;
inline constexpr int richEditBase = 5000;
inline constexpr int panelBase = 6000;

constexpr int editId(int number) {
    return editBase + number;
}
constexpr int buttonId(int number) {
    return buttonBase + number;
}
constexpr int checkBoxId(int number) {
    return checkBoxBase + number;
}
constexpr int labelId(int number) {
    return labelBase + number;
}

/// The identifier of the control or label of that given name ("Edit6" is 1006), or 0.
constexpr int idOf(std::string_view name) {
    constexpr struct {
        std::string_view prefix;
        int base;
    } kinds[] = {{"Edit", editBase},   {"Button", buttonBase},     {"CheckBox", checkBoxBase},
                 {"Label", labelBase}, {"RichEdit", richEditBase}, {"Panel", panelBase}};
    for (const auto& kind : kinds) {
        if (!name.starts_with(kind.prefix) || name.size() == kind.prefix.size())
            continue;
        int number = 0;
        for (const char digit : name.substr(kind.prefix.size())) {
            if (digit < '0' || digit > '9')
                return 0;
            number = number * 10 + (digit - '0');
        }
        return kind.base + number;
    }
    return 0;
}
static_assert(idOf("Edit6") == 1006 && idOf("CheckBox13") == 3013 && idOf("RichEdit1") == 5001);
static_assert(idOf("Button") == 0 && idOf("Label4x") == 0 && idOf("Window1") == 0);

/// The report pane's line count.
inline constexpr UINT paneLineCountMessage = WM_APP + 1;
/// Asks the report pane for its text: wParam is the window that receives it
/// as WM_COPYDATA (UTF-16, lines joined by LF, dwData one of the kinds below),
/// in pieces of at most paneTextPiece characters to be joined in order, all
/// sent before the answer returns; lParam is the kind. Works across processes.
inline constexpr std::size_t paneTextPiece = 1 << 18;
inline constexpr UINT paneSendTextMessage = WM_APP + 2;
inline constexpr LPARAM paneAllLines = 1;
inline constexpr LPARAM paneSelection = 2;

/// True while a solve runs on its worker thread (sent to the main window).
inline constexpr UINT solvingQueryMessage = WM_APP + 3;
/// Posted to the main window with a number in wParam, which it keeps; sent,
/// the query answers the last number kept. A program that posted messages
/// posts a marker after them and waits for it: then all of them are handled.
inline constexpr UINT markerMessage = WM_APP + 4;
inline constexpr UINT markerQueryMessage = WM_APP + 5;
/// Asks the main window for the entries of the right-click menu open in it: wParam is the
/// window that receives them as one WM_COPYDATA (UTF-16, entries joined by LF, separators left
/// out, dwData openMenuEntries), sent before the answer returns; nothing while no menu is open.
inline constexpr UINT menuSendEntriesMessage = WM_APP + 6;
inline constexpr LPARAM openMenuEntries = 3;
/// How many solves the main window has started (sent to the main window).
inline constexpr UINT solveCountQueryMessage = WM_APP + 7;
/// Makes the main window's next solve run out of memory (std::bad_alloc in place of the
/// engine's solve), so that a test sees how the window takes it (sent to the main window).
inline constexpr UINT failNextSolveMessage = WM_APP + 8;

} // namespace tvime::win32
