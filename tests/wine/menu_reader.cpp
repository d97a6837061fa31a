#include "menu_reader.h"

#include <sstream>

#include "file_state.h"
#include "menu_dump.h"
#include "wait.h"

namespace e2e {

namespace {

std::vector<MenuItem> ParseDump(const std::wstring& text) {
    std::vector<MenuItem> items;
    std::wistringstream lines(text);
    std::wstring line;
    while (std::getline(lines, line)) {
        std::wistringstream fields(line);
        MenuItem item;
        int submenu = 0;
        wchar_t tab = 0;
        fields >> item.depth >> item.id >> item.type >> item.state >> submenu;
        if (!fields.get(tab) || tab != L'\t') {
            item.depth = -1;  // never expected, so the comparison shows the line
            item.caption = L"unreadable line: " + line;
        } else {
            std::getline(fields, item.caption);
        }
        item.has_submenu = submenu != 0;
        items.push_back(item);
    }
    return items;
}

}  // namespace

std::optional<std::vector<MenuItem>> ReadMenu(HWND window, const std::wstring& hook_dll,
                                              std::string& error) {
    HMODULE module = LoadLibraryW(hook_dll.c_str());
    if (module == nullptr) {
        error = "cannot load the menu hook DLL";
        return std::nullopt;
    }
    auto hook = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, kMenuHookExport)));
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    HHOOK installed = hook ? SetWindowsHookExW(WH_GETMESSAGE, hook, module, thread) : nullptr;
    std::optional<std::vector<MenuItem>> items;
    if (installed == nullptr) {
        error = "cannot install the menu hook";
    } else {
        std::wstring path = MenuDumpPath();
        DeleteFileW(path.c_str());
        PostMessageW(window, RegisterWindowMessageW(kMenuDumpMessage), 0, 0);
        if (WaitUntil([&] { return Exists(path); }, kEventLimitMs)) {
            auto bytes = ReadBytes(path).value_or(Bytes{});
            std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()),
                              bytes.size() / sizeof(wchar_t));
            items = ParseDump(text);
        } else {
            error = "the menu hook did not answer";
        }
        UnhookWindowsHookEx(installed);
    }
    FreeLibrary(module);
    return items;
}

}  // namespace e2e
