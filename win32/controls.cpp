#include "win32/controls.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <new>

#include <string>

#include "solver/solve.h"
#include "win32/accessible.h"
#include "win32/control_ids.h"
#include "win32/wide_text.h"

namespace tvime::win32 {

namespace {

constexpr UINT_PTR behaviourId = 1;
// The right-click menu open now; menus open one at a time, on the window's thread.
HMENU openMenu = nullptr;
// "Merk alt" has no message of its own: it is EM_SETSEL over the whole text.
constexpr UINT selectAllCommand = EM_SETSEL;

UINT enabledIf(bool enabled) {
    return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED);
}

void addEntry(HMENU menu, UINT command, TextView text, bool enabled) {
    AppendMenuW(menu, enabledIf(enabled), command, toWide(text).c_str());
}

// The text of the clipboard, up to its first line break (a single-line edit takes no more),
// read where it lies: GlobalSize bounds it, so no terminating NUL is relied upon.
TextView firstLineOf(const char16_t* text, std::size_t units) {
    const TextView whole(text, units);
    return whole.substr(0, std::min({whole.find(u'\0'), whole.find(u'\r'), whole.find(u'\n')}));
}

// True when pasting the clipboard's text into the entry line `edit` over its selection would
// give a text whose length alone decides that its solve is refused; the clipboard's text is
// counted in place, never copied. A text within the length that is never refused is let
// through without reading it.
bool pasteIsTooLong(HWND edit) {
    if (!OpenClipboard(edit))
        return false;
    bool tooLong = false;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
        const auto length = static_cast<std::size_t>(GetWindowTextLengthW(edit));
        if (units + length > FormLengthFloor::longestNeverRefused()) {
            if (const auto* text = static_cast<const char16_t*>(GlobalLock(data))) {
                DWORD from = 0;
                DWORD to = 0;
                SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                             reinterpret_cast<LPARAM>(&to));
                Text typed;
                if (length > 0) {
                    typed.assign(length + 1, u'\0');
                    typed.resize(static_cast<std::size_t>(
                        GetWindowTextW(edit, reinterpret_cast<wchar_t*>(typed.data()),
                                       static_cast<int>(typed.size()))));
                }
                const TextView kept(typed);
                FormLengthFloor floor;
                floor.add(kept.substr(0, std::min<std::size_t>(from, kept.size())));
                floor.add(firstLineOf(text, units));
                floor.add(kept.substr(std::min<std::size_t>(to, kept.size())));
                tooLong = floor.decidesRefusal();
                GlobalUnlock(data);
            }
        }
    }
    CloseClipboard();
    return tooLong;
}

// A paste into the entry line whose length alone decides the refusal shows that refusal
// instead and leaves the line as it was; so does one that runs out of memory.
bool refusePaste(HWND edit) {
    TextView message;
    try {
        if (!pasteIsTooLong(edit))
            return false;
        message = messages::equationTooLong;
    } catch (const std::bad_alloc&) {
        message = messages::outOfMemory;
    }
    MessageBoxW(GetAncestor(edit, GA_ROOT), toWide(message).c_str(),
                toWide(messages::refusalTitle).c_str(), MB_OK);
    return true;
}

bool editable(HWND edit) {
    return (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) == 0;
}

LRESULT CALLBACK behaviourProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    const auto& description = *reinterpret_cast<const form::Control*>(data);
    switch (message) {
    case WM_GETOBJECT: {
        AccessibleFacts facts;
        facts.name = toWide(description.accessibleName);
        // Roles and actions stated here, as not every system's standard objects know them.
        switch (description.kind) {
        case form::Kind::edit:
            facts.role = ROLE_SYSTEM_TEXT;
            break;
        case form::Kind::button:
        case form::Kind::padButton:
            facts.role = ROLE_SYSTEM_PUSHBUTTON;
            break;
        case form::Kind::checkBox:
            facts.role = ROLE_SYSTEM_CHECKBUTTON;
            facts.checked = [window] {
                return SendMessageW(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
            };
            break;
        case form::Kind::reportPane:
            break;
        }
        if (description.kind != form::Kind::edit)
            // Posted: the screen reader's call returns before the click's work is done.
            facts.act = [window] { PostMessageW(window, BM_CLICK, 0, 0); };
        if (const auto answer = answerGetObject(window, wParam, lParam, facts))
            return *answer;
        break;
    }
    case WM_CONTEXTMENU:
        if (description.kind == form::Kind::edit) {
            showEditMenu(window, lParam);
            return 0;
        }
        break;
    case WM_CHAR:
        // Ctrl+A arrives as the character 1.
        if (description.kind == form::Kind::edit && wParam == 1) {
            SendMessageW(window, EM_SETSEL, 0, -1);
            return 0;
        }
        // Ctrl+V (the character 22) pastes through WM_PASTE, where the entry line checks it.
        if (description.name == "Edit1" && wParam == 22) {
            if (editable(window))
                SendMessageW(window, WM_PASTE, 0, 0);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // So does Shift+Insert, which the edit control would otherwise paste by itself.
        if (description.name == "Edit1" && wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 &&
            GetKeyState(VK_CONTROL) >= 0) {
            if (editable(window))
                SendMessageW(window, WM_PASTE, 0, 0);
            return 0;
        }
        break;
    case WM_PASTE:
        if (description.name == "Edit1" && refusePaste(window))
            return 0;
        break;
    case WM_KILLFOCUS:
        // The window is no dialog, so no dialog manager takes the default border back.
        if (description.kind == form::Kind::button || description.kind == form::Kind::padButton) {
            const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            SendMessageW(window, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            return result;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, behaviourProc, behaviourId);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void addBehaviour(HWND control, const form::Control& description) {
    SetWindowSubclass(control, behaviourProc, behaviourId,
                      reinterpret_cast<DWORD_PTR>(&description));
}

UINT trackMenu(HMENU menu, HWND owner, POINT at) {
    openMenu = menu;
    const auto chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    openMenu = nullptr;
    return chosen;
}

void sendOpenMenu(HWND receiver, HWND sender) {
    if (openMenu == nullptr || receiver == nullptr)
        return;
    std::wstring entries;
    const int count = GetMenuItemCount(openMenu);
    for (int at = 0; at < count; ++at) {
        wchar_t text[64]{};
        if (GetMenuStringW(openMenu, static_cast<UINT>(at), text, 64, MF_BYPOSITION) > 0)
            entries += (entries.empty() ? L"" : L"\n") + std::wstring(text);
    }
    COPYDATASTRUCT data{};
    data.dwData = static_cast<ULONG_PTR>(openMenuEntries);
    data.cbData = static_cast<DWORD>(entries.size() * sizeof(wchar_t));
    data.lpData = entries.data();
    SendMessageW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                 reinterpret_cast<LPARAM>(&data));
}

// Each entry is enabled only when it would do something, as in the Qt window.
void showEditMenu(HWND edit, LPARAM screenPoint) {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    const bool selected = from != to;
    const bool editable =
        IsWindowEnabled(edit) != FALSE && (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) == 0;
    const auto length = static_cast<DWORD>(GetWindowTextLengthW(edit));
    const HMENU menu = CreatePopupMenu();
    addEntry(menu, WM_UNDO, menuTexts::undo, editable && SendMessageW(edit, EM_CANUNDO, 0, 0));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addEntry(menu, WM_CUT, menuTexts::cut, editable && selected);
    addEntry(menu, WM_COPY, menuTexts::copy, selected);
    addEntry(menu, WM_PASTE, menuTexts::paste,
             editable && IsClipboardFormatAvailable(CF_UNICODETEXT));
    addEntry(menu, WM_CLEAR, menuTexts::remove, editable && selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addEntry(menu, selectAllCommand, menuTexts::selectAll,
             length > 0 && !(std::min(from, to) == 0 && std::max(from, to) == length));

    POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: under the caret.
        const LRESULT caret = SendMessageW(edit, EM_POSFROMCHAR, to, 0);
        RECT client{};
        GetClientRect(edit, &client);
        at = {caret == -1 ? 0 : static_cast<short>(LOWORD(caret)), client.bottom};
        ClientToScreen(edit, &at);
    }
    SetFocus(edit);
    const UINT chosen = trackMenu(menu, edit, at);
    DestroyMenu(menu);
    if (chosen == selectAllCommand)
        SendMessageW(edit, EM_SETSEL, 0, -1);
    else if (chosen != 0)
        SendMessageW(edit, chosen, 0, 0);
}

} // namespace tvime::win32
