#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// One menu item as the program's own process sees it.
struct MenuItem {
    int depth = 0;  // 0 for the menu bar, 1 for the items of a menu on it
    UINT id = 0;
    UINT type = 0;   // MFT_* flags
    UINT state = 0;  // MFS_* flags
    bool has_submenu = false;
    std::wstring caption;
};

// Reads the menu of `window` (another process's) through the hook DLL at
// `hook_dll`; nothing when the hook could not be installed or did not answer.
std::optional<std::vector<MenuItem>> ReadMenu(HWND window, const std::wstring& hook_dll,
                                              std::string& error);

}  // namespace e2e
