#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// Shared by the hook DLL and the driver.
inline constexpr wchar_t kMenuDumpMessage[] = L"MivoTestDumpMenu";
inline constexpr char kMenuHookExport[] = "MivoMenuHook";

// Where the hook writes the menu: the temp folder, which the driver and the
// program share since they run as one user in one prefix.
inline std::wstring MenuDumpPath() {
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"mivo-test-menu.txt";
}

}  // namespace e2e
