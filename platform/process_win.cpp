#include <windows.h>

#include "error.h"
#include "process.h"
#include "win/unique_handle.h"

namespace platform {

void RunAndWait(const std::wstring& command_line, int show_window) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show_window);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a copy.
    std::wstring writable = command_line;
    if (!CreateProcessW(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ThrowLastError(L"Starting", command_line);
    }
    const win::UniqueHandle thread(process.hThread);
    const win::UniqueHandle child(process.hProcess);
    const DWORD waited = WaitForSingleObject(child.get(), INFINITE);
    const DWORD error = GetLastError();
    if (waited != WAIT_OBJECT_0) {
        ThrowSystemError(L"Waiting for", command_line, error);
    }
}

}  // namespace platform
