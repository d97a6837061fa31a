#pragma once

#include <windows.h>

#include <string>

namespace platform {

// The object that owns window `hwnd`. The pointer passed as the creation
// parameter of CreateWindowExW is stored when WM_NCCREATE arrives; messages
// that come before it find no owner (nullptr).
template <class Owner>
Owner* WindowOwner(HWND hwnd, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// What a top-level window looks like when it is created.
struct WindowDesign {
    const wchar_t* class_name;
    const wchar_t* caption;
    WNDPROC procedure;
    int icon_group_id;  // in the executable's resources
    HBRUSH background;
    HMENU menu;
    int client_width_twips;
    int client_height_twips;
};

// Registers the window class and creates a hidden, ordinary resizable window
// with minimize and maximize boxes, centred on the screen, whose client area
// has the designed size at the screen's actual resolution. `owner` is the
// object WindowOwner finds. The window receives WM_CREATE before this returns.
HWND CreateCentredWindow(const WindowDesign& design, void* owner);

// A new, empty menu bar, and a submenu appended to `bar` under `caption`.
HMENU CreateMenuBar();
HMENU AppendSubmenu(HMENU bar, const wchar_t* caption);

// Appends a command item `caption` with command id `id` to `menu`.
void AppendCommand(HMENU menu, int id, const wchar_t* caption);

void SetCaption(HWND hwnd, const std::wstring& caption);

// The client area's size in pixels.
SIZE ClientSize(HWND hwnd);

// Dispatches the thread's messages until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace platform
