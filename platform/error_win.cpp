#include <windows.h>

#include "error.h"
#include "win/system_message.h"

namespace platform {

void ThrowSystemError(std::wstring_view operation, std::wstring_view subject, unsigned long code) {
    std::wstring message(operation);
    if (!subject.empty()) {
        message.append(L" \u201C").append(subject).append(L"\u201D");
    }
    message.append(L" failed: ").append(win::systemMessage(code));
    throw PlatformError(std::move(message));
}

void ThrowLastError(std::wstring_view operation, std::wstring_view subject) {
    ThrowSystemError(operation, subject, GetLastError());
}

PlatformError::PlatformError(std::wstring message) : message_(std::move(message)) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, message_.data(),
                                           static_cast<int>(message_.size()), nullptr, 0, nullptr,
                                           nullptr);
    if (length > 0) {
        utf8_.resize(static_cast<size_t>(length));
        WideCharToMultiByte(CP_UTF8, 0, message_.data(), static_cast<int>(message_.size()),
                            utf8_.data(), length, nullptr, nullptr);
    }
}

void ReportAndExit(const std::exception& error) {
    std::wstring text;
    if (const auto* platform_error = dynamic_cast<const PlatformError*>(&error)) {
        text = platform_error->message();
    } else {
        const char* what = error.what();
        const int length = MultiByteToWideChar(CP_ACP, 0, what, -1, nullptr, 0);
        std::wstring reason(static_cast<size_t>(length > 0 ? length : 1), L'\0');
        MultiByteToWideChar(CP_ACP, 0, what, -1, reason.data(), length);
        reason.resize(reason.size() - 1);
        text = L"Internal failure: " + reason;
    }
    MessageBoxW(nullptr, text.c_str(), L"mivo: run-time error",
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
    ExitProcess(1);
}

}  // namespace platform
