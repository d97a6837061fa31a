// Expected bytes written as groups of bits, one group per field, so that a
// table row reads like the structure it checks: bits("00101 0001 1") packs
// the digits most significant first and pads the last byte with zeros.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace swfw::test {

inline std::vector<uint8_t> bits(std::string_view groups) {
    std::vector<uint8_t> out;
    unsigned used = 0;
    for (char c : groups) {
        if (c != '0' && c != '1') continue;
        if (used % 8 == 0) out.push_back(0);
        if (c == '1') out.back() |= static_cast<uint8_t>(0x80u >> (used % 8));
        ++used;
    }
    return out;
}

// Concatenates byte strings (bit groups, plain bytes).
inline std::vector<uint8_t> cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace swfw::test
