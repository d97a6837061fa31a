// Strings are kept as UTF-8; scripts count and index them by characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace avm1::text {

size_t length(std::string_view s);
// Up to count characters from character index start.
std::string substring(std::string_view s, size_t start, size_t count);
// The code of the character at index, or -1 when there is none.
int32_t codeAt(std::string_view s, size_t index);
std::string fromCode(uint32_t code);
// Byte offset of character index (s.size() when past the end).
size_t byteOffset(std::string_view s, size_t index);
// Character index of a byte offset.
size_t charIndex(std::string_view s, size_t offset);
std::string toLower(std::string_view s);
// Code points and back; bytes that are not UTF-8 are taken as Latin-1.
std::u32string decode(std::string_view s);
std::string encode(std::u32string_view s);
std::string toUpper(std::string_view s);

}  // namespace avm1::text
