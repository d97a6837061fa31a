#include "registry_entries.h"

#include <olectl.h>

#include <algorithm>
#include <vector>

namespace comserver {
namespace {

constexpr wchar_t kClassesRoot[] = L"Software\\Classes";

// A registry key handle closed on scope exit.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (handle_) RegCloseKey(handle_);
    }
    HKEY* out() { return &handle_; }
    HKEY get() const { return handle_; }

private:
    HKEY handle_ = nullptr;
};

std::wstring fullPath(const std::wstring& key) {
    return std::wstring(kClassesRoot) + L"\\" + key;
}

LSTATUS writeEntry(const Entry& e) {
    Key key;
    LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, fullPath(e.key).c_str(), 0, nullptr, 0,
                                     KEY_SET_VALUE, nullptr, key.out(), nullptr);
    if (status != ERROR_SUCCESS || e.keyOnly) return status;
    const DWORD bytes = DWORD((e.value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), e.valueName.empty() ? nullptr : e.valueName.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(e.value.c_str()), bytes);
}

bool isEmptyKey(const std::wstring& path) {
    Key key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, fullPath(path).c_str(), 0, KEY_QUERY_VALUE, key.out()) !=
        ERROR_SUCCESS)
        return false;
    DWORD subkeys = 0, values = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    return subkeys == 0 && values == 0;
}

size_t depth(const std::wstring& path) {
    return size_t(std::count(path.begin(), path.end(), L'\\'));
}

}  // namespace

std::vector<Entry> classEntries(const ClassNames& names, const std::wstring& serverPath) {
    const std::wstring clsidKey = L"CLSID\\" + std::wstring(names.clsid);
    const std::wstring progId(names.progId), versionless(names.versionIndependentProgId);
    const std::wstring friendly(names.friendlyName), clsid(names.clsid);
    return {
        {clsidKey, L"", friendly},
        {clsidKey + L"\\InprocServer32", L"", serverPath},
        {clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
        {clsidKey + L"\\ProgID", L"", progId},
        {clsidKey + L"\\VersionIndependentProgID", L"", versionless},
        {versionless, L"", friendly},
        {versionless + L"\\CLSID", L"", clsid},
        {versionless + L"\\CurVer", L"", progId},
        {progId, L"", friendly},
        {progId + L"\\CLSID", L"", clsid},
    };
}

HRESULT writeEntries(std::span<const Entry> entries) {
    for (const Entry& e : entries) {
        if (writeEntry(e) != ERROR_SUCCESS) {
            removeEntries(entries);
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

HRESULT removeEntries(std::span<const Entry> entries) {
    std::vector<std::wstring> keys;
    for (const Entry& e : entries) {
        if (std::find(keys.begin(), keys.end(), e.key) == keys.end()) keys.push_back(e.key);
        if (e.keyOnly) continue;
        Key key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, fullPath(e.key).c_str(), 0, KEY_SET_VALUE,
                          key.out()) == ERROR_SUCCESS)
            RegDeleteValueW(key.get(), e.valueName.empty() ? nullptr : e.valueName.c_str());
    }
    std::stable_sort(keys.begin(), keys.end(), [](const std::wstring& a, const std::wstring& b) {
        return depth(a) > depth(b);
    });
    for (const std::wstring& path : keys)
        if (isEmptyKey(path)) RegDeleteKeyW(HKEY_LOCAL_MACHINE, fullPath(path).c_str());
    return S_OK;
}

std::wstring modulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);  // truncated: try a larger buffer
    }
}

}  // namespace comserver
