#include "win/system_message.h"

#include <windows.h>

namespace win {

std::wstring systemMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    // Some systems (Wine among them) have no text for this common one.
    if (text.empty() && code == static_cast<unsigned long>(REGDB_E_CLASSNOTREG))
        text = L"Class not registered";
    wchar_t hex[16];
    wsprintfW(hex, L"0x%08lX", code);
    return text.empty() ? std::wstring(L"error ") + hex : text + L" (" + hex + L")";
}

}  // namespace win
