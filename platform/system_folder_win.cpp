#include <windows.h>

#include "error.h"
#include "system_folder.h"

namespace platform {

std::wstring SystemFolder() {
    char buffer[128];
    const UINT length = GetSystemDirectoryA(buffer, sizeof buffer);
    if (length == 0) {
        ThrowLastError(L"Looking up the system folder", L"");
    }
    // A longer path does not fit: the call then returns the size it would need.
    if (length >= sizeof buffer) {
        ThrowSystemError(L"Looking up the system folder", L"", ERROR_INSUFFICIENT_BUFFER);
    }
    const int wide_length =
        MultiByteToWideChar(CP_ACP, 0, buffer, static_cast<int>(length), nullptr, 0);
    std::wstring folder(static_cast<size_t>(wide_length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, buffer, static_cast<int>(length), folder.data(), wide_length);
    return folder;
}

}  // namespace platform
