#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace platform {

// A platform operation that failed: what was attempted, on what, and why.
// Every failure of the program travels as this one type to the run-time error
// report, so the report can name the operation and the system's own reason.
class PlatformError {
public:
    explicit PlatformError(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& message() const { return message_; }

private:
    std::wstring message_;
};

// Throws a PlatformError for `operation` on `subject`, explained by the
// calling thread's last system error code.
[[noreturn]] void ThrowLastError(std::wstring_view operation, std::wstring_view subject);

// Throws a PlatformError for `operation` on `subject`, explained by `code`
// (a system error code or an HRESULT).
[[noreturn]] void ThrowSystemError(std::wstring_view operation, std::wstring_view subject,
                                   unsigned long code);

// The run-time error report: one modal message box naming the error, then the
// process ends at once with a failure status.
[[noreturn]] void ReportAndExit(const PlatformError& error);

// The same report for a failure that is not the platform's own (running out
// of memory, say): no failure may escape into Windows' dispatching code.
[[noreturn]] void ReportAndExit(const std::exception& error);

}  // namespace platform
