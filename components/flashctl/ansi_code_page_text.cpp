#include "ansi_code_page_text.h"

#include <windows.h>

#include <climits>

namespace flashctl {

std::string AnsiCodePageText::toUtf8(std::string_view bytes) const {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX / 4)) return {};
    const int size = int(bytes.size());
    // Bytes the code page cannot map become its default character.
    const int wide = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (wide <= 0) return {};
    std::wstring text(size_t(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), wide);
    const int utf8 =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (utf8 <= 0) return {};
    std::string out(size_t(utf8), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, out.data(), utf8, nullptr, nullptr);
    return out;
}

}  // namespace flashctl
