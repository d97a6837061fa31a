#include "check.h"

#include <windows.h>

#include <cstdio>

namespace e2e {

bool Checker::Expect(bool ok, std::string_view what) {
    ++checks_;
    if (!ok) {
        ++failures_;
        std::printf("  FAIL %s: %.*s\n", case_name_.c_str(), static_cast<int>(what.size()),
                    what.data());
        std::fflush(stdout);
    }
    return ok;
}

bool Checker::Expect(bool ok, std::wstring_view what) {
    return Expect(ok, Utf8(what));
}

void Checker::Note(std::string_view text) const {
    std::printf("  note %s: %.*s\n", case_name_.c_str(), static_cast<int>(text.size()),
                text.data());
    std::fflush(stdout);
}

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

}  // namespace e2e
