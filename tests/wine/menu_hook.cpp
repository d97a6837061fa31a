// A hook DLL that reads the program's menu from inside the program. Under Wine
// a menu cannot be read from another process (menus live in the owning
// process), so the test driver installs this as a WH_GETMESSAGE hook on the
// program's thread and posts the window the registered message below; the
// hook then writes every item of the window's menu to a file in the temp
// folder, which the driver reads.

#include <windows.h>

#include <string>

#include "menu_dump.h"

namespace {

void AppendItems(HMENU menu, int depth, std::wstring& out) {
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        wchar_t caption[512]{};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        item.dwTypeData = caption;
        item.cch = 511;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item)) {
            out += L"error\n";
            continue;
        }
        out += std::to_wstring(depth) + L"\t" + std::to_wstring(item.wID) + L"\t" +
               std::to_wstring(item.fType) + L"\t" + std::to_wstring(item.fState) + L"\t" +
               (item.hSubMenu ? L"1" : L"0") + L"\t" + caption + L"\n";
        if (item.hSubMenu) AppendItems(item.hSubMenu, depth + 1, out);
    }
}

void DumpMenu(HWND window) {
    std::wstring text;
    HMENU menu = GetMenu(window);
    if (menu == nullptr) {
        text = L"no menu\n";
    } else {
        AppendItems(menu, 0, text);
    }
    std::wstring path = e2e::MenuDumpPath();
    std::wstring partial = path + L".partial";
    HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written,
              nullptr);
    CloseHandle(file);
    // Renamed only once complete, so the driver never reads half a list.
    MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    MivoMenuHook(int code, WPARAM removed, LPARAM param);

LRESULT CALLBACK MivoMenuHook(int code, WPARAM removed, LPARAM param) {
    static const UINT dump_request = RegisterWindowMessageW(e2e::kMenuDumpMessage);
    if (code == HC_ACTION && removed == PM_REMOVE) {
        const auto* message = reinterpret_cast<const MSG*>(param);
        if (message->message == dump_request) DumpMenu(message->hwnd);
    }
    return CallNextHookEx(nullptr, code, removed, param);
}
