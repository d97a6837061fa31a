#include <windows.h>

#include "error.h"
#include "resources.h"

namespace platform {

std::span<const std::byte> LoadResourceBytes(std::uint16_t id, const std::wstring& type_name) {
    const std::wstring what = L"resource " + std::to_wstring(id) + L" of type " + type_name;
    // Resource type names are stored in upper case and FindResourceW folds the
    // name it is given, which makes the lookup case-blind.
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type_name.c_str());
    if (found == nullptr) {
        ThrowLastError(L"Finding", what);
    }
    HGLOBAL loaded = LoadResource(nullptr, found);
    if (loaded == nullptr) {
        ThrowLastError(L"Loading", what);
    }
    const void* data = LockResource(loaded);
    const DWORD size = SizeofResource(nullptr, found);
    if (data == nullptr && size != 0) {
        ThrowLastError(L"Loading", what);
    }
    return {static_cast<const std::byte*>(data), size};
}

}  // namespace platform
