#include "error.h"
#include "twips.h"
#include "window.h"

namespace platform {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExtendedStyle = 0;

// Dots per inch of the screen horizontally and vertically.
SIZE ScreenDotsPerInch() {
    HDC screen = GetDC(nullptr);
    const SIZE dpi{GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
    ReleaseDC(nullptr, screen);
    return dpi;
}

void RegisterClassFor(const WindowDesign& design) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = design.procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(design.icon_group_id));
    window_class.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(design.icon_group_id), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    window_class.hbrBackground = design.background;
    window_class.lpszClassName = design.class_name;
    if (RegisterClassExW(&window_class) == 0) {
        ThrowLastError(L"Registering the window class", design.class_name);
    }
}

}  // namespace

HWND CreateCentredWindow(const WindowDesign& design, void* owner) {
    RegisterClassFor(design);
    const SIZE dpi = ScreenDotsPerInch();
    RECT frame{0, 0, TwipsToPixels(design.client_width_twips, dpi.cx),
               TwipsToPixels(design.client_height_twips, dpi.cy)};
    if (!AdjustWindowRectEx(&frame, kStyle, design.menu != nullptr, kExtendedStyle)) {
        ThrowLastError(L"Sizing the window", design.class_name);
    }
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    HWND hwnd =
        CreateWindowExW(kExtendedStyle, design.class_name, design.caption, kStyle, left, top, width,
                        height, nullptr, design.menu, GetModuleHandleW(nullptr), owner);
    if (hwnd == nullptr) {
        ThrowLastError(L"Creating the window", design.class_name);
    }
    return hwnd;
}

HMENU CreateMenuBar() {
    HMENU bar = CreateMenu();
    if (bar == nullptr) {
        ThrowLastError(L"Creating the menu bar", L"");
    }
    return bar;
}

HMENU AppendSubmenu(HMENU bar, const wchar_t* caption) {
    HMENU submenu = CreatePopupMenu();
    if (submenu == nullptr ||
        !AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu), caption)) {
        ThrowLastError(L"Creating the menu", caption);
    }
    return submenu;
}

void AppendCommand(HMENU menu, int id, const wchar_t* caption) {
    if (!AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), caption)) {
        ThrowLastError(L"Creating the menu item", caption);
    }
}

void SetCaption(HWND hwnd, const std::wstring& caption) {
    if (!SetWindowTextW(hwnd, caption.c_str())) {
        ThrowLastError(L"Setting the caption", caption);
    }
}

SIZE ClientSize(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return {client.right - client.left, client.bottom - client.top};
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace platform
