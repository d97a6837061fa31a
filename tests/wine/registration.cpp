#include "registration.h"

#include <windows.h>

namespace e2e {

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::optional<std::wstring> ClassesDefault(const std::wstring& key) {
    wchar_t value[1024]{};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr,
                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(value);
}

bool ClassesKeyExists(const std::wstring& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

std::vector<std::wstring> ClassesServedBy(const std::wstring& dll_path) {
    std::vector<std::wstring> classes;
    HKEY clsid_root = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_READ, &clsid_root) != ERROR_SUCCESS) {
        return classes;
    }
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(clsid_root, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        auto server = ClassesDefault(L"CLSID\\" + std::wstring(name) + L"\\InprocServer32");
        if (server && SameText(*server, dll_path)) classes.emplace_back(name);
    }
    RegCloseKey(clsid_root);
    return classes;
}

bool RemoveClassesKey(const std::wstring& key) {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        std::wstring path = L"Software\\Classes\\" + key;
        LSTATUS status = RegDeleteTreeW(root, path.c_str());
        if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
            RegDeleteKeyW(root, path.c_str());
        }
    }
    return !ClassesKeyExists(key);
}

bool ProgIdNames(const std::wstring& progid, const std::wstring& clsid) {
    auto named = ClassesDefault(progid + L"\\CLSID");
    return named && SameText(*named, clsid);
}

}  // namespace e2e
