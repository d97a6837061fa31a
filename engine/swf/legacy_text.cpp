#include "swf/legacy_text.h"

#include <algorithm>

namespace swf {

std::string_view legacyToUtf8(const LegacyText* legacy, std::string_view bytes,
                              std::string& scratch) {
    if (!legacy) return bytes;
    bool ascii = std::all_of(bytes.begin(), bytes.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return bytes;
    scratch = legacy->toUtf8(bytes);
    return scratch;
}

uint16_t legacyCodeToUnicode(const LegacyText* legacy, uint16_t code) {
    if (!legacy || code < 0x80) return code;
    std::string bytes;
    if (code > 0xFF) bytes += char(code >> 8);
    bytes += char(code & 0xFF);
    const std::string utf8 = legacy->toUtf8(bytes);
    // Exactly one character of two or three UTF-8 bytes (U+0080 to U+FFFF),
    // not the replacement character.
    const auto b = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    uint32_t c = 0;
    if (utf8.size() == 2 && (b(0) & 0xE0) == 0xC0 && (b(1) & 0xC0) == 0x80)
        c = (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
    else if (utf8.size() == 3 && (b(0) & 0xF0) == 0xE0 && (b(1) & 0xC0) == 0x80 &&
             (b(2) & 0xC0) == 0x80)
        c = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
    return c >= 0x80 && c != 0xFFFD ? uint16_t(c) : code;
}

}  // namespace swf
