/*
 * Counts, cuts and converts UTF-8 text by characters. The functions that take an index walk from
 * the start of the string, stepping over a first byte and the continuation bytes after it, so
 * their cost grows with the index. decode gives an array of code points for work that needs direct
 * indexing, and encode turns it back.
 */
#include "avm1/text.h"

#include <cctype>

namespace avm1::text {

namespace {

bool isContinuation(unsigned char c) {
    // Continuation bytes have 10 as their top bits: 0xA9 & 0xC0 is 0x80.
    return (c & 0xC0) == 0x80;
}

// Length in bytes of the character starting at s[i], never past the end.
size_t charSize(std::string_view s, size_t i) {
    // Counts the bytes that really follow instead of trusting the first byte, and is at least 1,
    // so every walk moves on even in malformed text.
    size_t n = 1;
    while (i + n < s.size() && isContinuation(static_cast<unsigned char>(s[i + n]))) ++n;
    return n;
}

}  // namespace

size_t length(std::string_view s) {
    size_t count = 0;
    for (unsigned char c : s) count += !isContinuation(c);
    return count;
}

size_t byteOffset(std::string_view s, size_t index) {
    size_t i = 0;
    while (index > 0 && i < s.size()) {
        i += charSize(s, i);
        --index;
    }
    return i;
}

size_t charIndex(std::string_view s, size_t offset) {
    // An offset inside a character counts that character as passed, since its first byte lies
    // before the offset.
    return length(s.substr(0, offset));
}

std::string substring(std::string_view s, size_t start, size_t count) {
    size_t from = byteOffset(s, start);
    size_t to = from;
    while (count > 0 && to < s.size()) {
        to += charSize(s, to);
        --count;
    }
    return std::string(s.substr(from, to - from));
}

int32_t codeAt(std::string_view s, size_t index) {
    size_t i = byteOffset(s, index);
    if (i >= s.size()) return -1;
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = charSize(s, i);
    // A lone byte stands for its own value, so a single 0xE9 gives 233.
    if (c < 0x80 || n == 1) return c;
    // The mask keeps the first byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For E2 82
    // AC, 2 becomes 0x82 and then 0x20AC.
    uint32_t code = c & (0x3F >> (n - 1));
    for (size_t k = 1; k < n; ++k) code = code << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return static_cast<int32_t>(code);
}

std::string fromCode(uint32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // Shifts bind tighter than the or: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        code = code > 0x10FFFF ? 0xFFFD : code;
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::u32string decode(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A continuation byte in first place gets 0, which makes it invalid below.
        size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool valid = n > 0 && i + n <= s.size();
        for (size_t k = 1; valid && k < n; ++k)
            valid = isContinuation(static_cast<unsigned char>(s[i + k]));
        if (!valid) {
            // Only one byte is used up, so reading resumes at the very next: C3 41 gives 0xC3 and
            // then the letter A.
            out.push_back(c);
            ++i;
            continue;
        }
        uint32_t code = n == 1 ? c : c & (0x3F >> (n - 1));
        for (size_t k = 1; k < n; ++k)
            code = code << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(code);
        i += n;
    }
    return out;
}

std::string encode(std::u32string_view s) {
    std::string out;
    // Bytes that decode took singly come back as two, so a round trip turns a stray 0xE9 into C3
    // A9.
    for (char32_t c : s) out += fromCode(c);
    return out;
}

std::string toLower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string toUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace avm1::text
