#pragma once
// What the main window's standard controls do beyond Windows' own: each tells a screen reader
// its name from the window's description, every edit has the Nynorsk menu and selects all on
// Ctrl+A, and a push button shows the default border only while it has the focus.

#include <windows.h>

#include "form/window.h"

namespace tvime::win32 {

/// Gives `control` the behaviour of its kind; `description` outlives the control.
void addBehaviour(HWND control, const form::Control& description);

/// Shows a right-click menu of `owner` at a point of the screen and gives the command chosen,
/// or 0; while it is open, sendOpenMenu tells its entries.
UINT trackMenu(HMENU menu, HWND owner, POINT at);

/// Sends the entries of the menu open now to `receiver`, as menuSendEntriesMessage asks.
void sendOpenMenu(HWND receiver, HWND sender);

/// Shows an edit's right-click menu at `screenPoint` (-1, -1: beside the caret) and carries
/// out the entry chosen.
void showEditMenu(HWND edit, LPARAM screenPoint);

} // namespace tvime::win32
