#pragma once
// Drives a running Tvime.exe from another process by window messages, as the
// window tests and the screenshot tool do: starts it, finds its windows and
// controls, clicks, types and reads the report pane back.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "win32/control_ids.h"

namespace tvime::win32::driver {

/// How long to wait for a window or a solve before giving up; a wait that runs
/// out is a failure of what was waited for, not a measurement.
inline constexpr DWORD patienceMilliseconds = 60000;
inline constexpr DWORD pollMilliseconds = 20;

/// Waits until `ready` holds, handling this thread's messages meanwhile.
template <typename Ready> bool waitFor(Ready ready, DWORD limit = patienceMilliseconds) {
    const ULONGLONG until = GetTickCount64() + limit;
    for (;;) {
        if (ready())
            return true;
        if (GetTickCount64() > until)
            return false;
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(pollMilliseconds);
    }
}

/// The folder of this program's executable, with its trailing separator.
inline std::wstring ownFolder() {
    wchar_t path[MAX_PATH * 4]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

/// A window's text, asked of the window itself: GetWindowText reads only the
/// caption kept by the system for windows of other processes, never an edit's text.
inline std::wstring textOf(HWND window) {
    const auto length = static_cast<std::size_t>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

/// Sets a window's text through the window itself, as SetWindowText cannot across processes.
inline void setText(HWND window, const std::wstring& text) {
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

inline std::wstring classOf(HWND window) {
    wchar_t name[128]{};
    GetClassNameW(window, name, 128);
    return name;
}

/// A window's rectangle in the client coordinates of `reference`.
inline RECT placeIn(HWND window, HWND reference) {
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

inline SIZE clientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

/// Top-level windows of a class that belong to a process, in z-order.
inline std::vector<HWND> windowsOf(DWORD process, const std::wstring& windowClass) {
    struct Search {
        DWORD process;
        std::wstring windowClass;
        std::vector<HWND> found;
    } search{process, windowClass, {}};
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.process && IsWindowVisible(window) && classOf(window) == s.windowClass)
                s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

/// The visible children of a window, in z-order (the order Tab walks them).
inline std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

/// Receives the report pane's text, which it sends as WM_COPYDATA.
class TextReceiver {
  public:
    TextReceiver() {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TvimeTextReceiver";
        RegisterClassExW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TextReceiver() { DestroyWindow(window_); }
    TextReceiver(const TextReceiver&) = delete;
    TextReceiver& operator=(const TextReceiver&) = delete;

    /// The pane's text of that kind (all lines or the selection), lines joined by LF; the pane
    /// sends a long text in several pieces, all before its answer returns.
    std::wstring ask(HWND pane, LPARAM kind) { return ask(pane, paneSendTextMessage, kind); }
    /// What `window` sends back of that kind when `message` asks it.
    std::wstring ask(HWND window, UINT message, LPARAM kind) {
        received_.erase(kind);
        SendMessageW(window, message, reinterpret_cast<WPARAM>(window_), kind);
        return received_[kind];
    }

  private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COPYDATA) {
            auto* self = reinterpret_cast<TextReceiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (self != nullptr)
                self->received_[static_cast<LPARAM>(data->dwData)].append(
                    static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
            return TRUE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    std::map<LPARAM, std::wstring> received_;
};

/// A Tvime.exe started by this process, ended when this object goes.
class RunningTvime {
  public:
    explicit RunningTvime(const std::wstring& program) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + program + L"\"";
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &process_))
            return;
        waitFor([this] {
            const auto found = windowsOf(process_.dwProcessId, mainWindowClass);
            main_ = found.empty() ? nullptr : found.front();
            return main_ != nullptr;
        });
    }
    ~RunningTvime() {
        if (process_.hProcess == nullptr)
            return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    RunningTvime(const RunningTvime&) = delete;
    RunningTvime& operator=(const RunningTvime&) = delete;

    HWND main() const { return main_; }
    DWORD processId() const { return process_.dwProcessId; }
    /// The control that has the keyboard focus in Tvime.exe, or nullptr.
    HWND focus() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(process_.dwThreadId, &info) ? info.hwndFocus : nullptr;
    }
    /// Presses and releases a key where the focus is, as the keyboard does, and waits until
    /// the window has handled it.
    void pressKey(WPARAM key, wchar_t character = 0) const {
        const HWND target = focus();
        PostMessageW(target, WM_KEYDOWN, key, 1);
        if (character != 0)
            PostMessageW(target, WM_CHAR, character, 1);
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        flush();
    }
    /// Types the text where the focus is, character by character.
    void typeAtFocus(const std::wstring& text) const {
        for (wchar_t c : text)
            PostMessageW(focus(), WM_CHAR, c, 1);
        flush();
    }
    /// A left click at a point of a control's client area.
    void click(HWND control, int x = 2, int y = 2, WPARAM keys = 0) const {
        PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        PostMessageW(control, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
        flush();
    }
    HANDLE process() const { return process_.hProcess; }
    HWND control(int id) const { return GetDlgItem(main_, id); }
    HWND pane() const { return control(richEditBase + 1); }

    bool solving() const { return SendMessageW(main_, solvingQueryMessage, 0, 0) != 0; }
    /// Waits until every message posted so far has been handled.
    bool flush() const {
        const WPARAM marker = ++lastMarker_;
        PostMessageW(main_, markerMessage, marker, 0);
        return waitFor([&] {
            return static_cast<WPARAM>(SendMessageW(main_, markerQueryMessage, 0, 0)) == marker;
        });
    }
    /// Waits until every message posted so far has been handled and no solve runs.
    bool settle() const {
        return flush() && waitFor([this] { return !solving(); });
    }
    /// The message box titled `title` that the main window owns, or nullptr.
    HWND messageBox(const wchar_t* title) const {
        for (HWND box : windowsOf(process_.dwProcessId, L"#32770"))
            if (textOf(box) == title && GetWindow(box, GW_OWNER) == main_)
                return box;
        return nullptr;
    }
    /// Types the text into the entry line key by key, as characters arrive from the keyboard.
    void type(const std::wstring& text) const {
        for (wchar_t c : text)
            PostMessageW(control(editId(1)), WM_CHAR, c, 1);
    }
    /// Presses Enter in the entry line.
    void pressEnter() const {
        PostMessageW(control(editId(1)), WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(control(editId(1)), WM_KEYUP, VK_RETURN, 0xC0000001);
    }

  private:
    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
    mutable WPARAM lastMarker_ = 0;
};

} // namespace tvime::win32::driver
