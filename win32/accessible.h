#pragma once
// What a screen reader learns of a control: the standard accessible object Windows makes for
// it, with the control's own name and, where given, its own role and text.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace tvime::win32 {

struct AccessibleFacts {
    /// What the control does, in Nynorsk.
    std::wstring name;
    /// One of the ROLE_SYSTEM_ values, or 0 for the role Windows gives the control.
    long role = 0;
    /// The control's text as a screen reader reads it; empty for the standard value.
    std::function<std::wstring()> value;
    bool readOnly = false;
    /// A check box's state, asked when a screen reader asks; empty for other controls.
    std::function<bool()> checked;
    /// What the control's default action does (a click); empty for the standard one.
    std::function<void()> act;
};

/// The answer to WM_GETOBJECT for the control's client area, or nothing for the other objects
/// it is asked for, which the control's own handling answers.
std::optional<LRESULT> answerGetObject(HWND control, WPARAM wParam, LPARAM lParam,
                                       const AccessibleFacts& facts);

} // namespace tvime::win32
